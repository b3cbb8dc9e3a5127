#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Bank_File.h"
#include "sim/Sim_Config.h"

class Sim_Loopback;
class Sim_State;

// What a bank file asks of the simulated device that holds it: the model
// (named by a backup's file name, "<model> YYYY-MM-DD HHMM.syx") and the sound
// ROMs its programs' layers play. Either may be left untold by the file.
struct Bank_Needs {
  int model = -1;         // member code; -1: the file does not tell
  std::vector<int> roms;  // sorted, at most four; empty: no program tells
  int programs = 0;
  int multisetups = 0;
  int patterns = 0;
  bool told() const { return model >= 0 && !roms.empty(); }
};

// A bank file made the memory of a simulated device: the reading and the
// loading, apart from any window.
namespace Bank_Twin {
// What the file's items need. file_name: the file's name without folder.
Bank_Needs needs_of(const Bank_File& bank, const std::string& file_name);
// The device's configuration: the built-in synthesizer's with the model and
// ROMs given.
Sim_Config config_for(int model, const std::vector<int>& roms);
// Empties the user memory and stores every item of the file in it: user
// programs by their numbers, multisetups as stored ones, user patterns.
// Returns how many items were stored.
int load(const Bank_File& bank, Sim_State& state);
}  // namespace Bank_Twin

// The built-in simulated synthesizer, and the bank file it holds when a bank
// was opened as a device. The owner of the process objects keeps it; its
// store count tells whether anything was stored since the file was read or
// written.
class Bank_Device {
 public:
  explicit Bank_Device(std::unique_ptr<Sim_Loopback> synth);
  ~Bank_Device();
  Bank_Device(const Bank_Device&) = delete;
  Bank_Device& operator=(const Bank_Device&) = delete;

  // The running program's, or null.
  static Bank_Device* current();

  Sim_Loopback& synth() { return *synth_; }

  // Whether the built-in synthesizer holds a bank file now.
  bool is_open() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // "Bank: Proteus 2000 2026-12-22 1530.syx"
  std::string title() const;

  // Reads the file into the synthesizer's memory with model and ROMs (those
  // the file needs, or what the user chose). False, with error, when the
  // file cannot be read or holds no dump of the family.
  bool load(const std::string& path, const Bank_File& bank, int model, const std::vector<int>& roms,
            std::string& error);
  // The synthesizer goes back to its own memory: another device is opened.
  void close();
  // Anything stored on the device since the file was read or written.
  bool modified();
  // The file has been written with what the device holds at this moment.
  void saved_as(const std::string& path, long changes);
  long changes();

 private:
  std::unique_ptr<Sim_Loopback> synth_;
  std::string path_;
  long saved_changes_ = 0;
};
