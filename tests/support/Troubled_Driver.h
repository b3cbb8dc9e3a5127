#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/Midi_Driver.h"

// A MIDI system that lists no ports and says why (as a JACK server that
// does not answer, or has gone away, makes the RtMidi driver say).
class Troubled_Driver : public Midi_Driver {
 public:
  std::vector<std::string> input_names() override { return {}; }
  std::vector<std::string> output_names() override { return {}; }
  std::unique_ptr<Midi_In_Stream> open_input(int, std::string& error) override {
    error = "none";
    return nullptr;
  }
  std::unique_ptr<Midi_Out_Stream> open_output(int, std::string& error) override {
    error = "none";
    return nullptr;
  }
  std::vector<std::string> problems() override { return said; }
  std::vector<std::string> said;
};
