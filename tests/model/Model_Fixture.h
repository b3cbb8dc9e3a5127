#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "model/Dump_Bytes.h"
#include "model/Model_Host.h"
#include "model/Multisetup_Dump.h"
#include "model/PWid.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "support/Recording_UI.h"

// A program dump as the device sends it: header, packets of packet_size
// bytes with valid checksums, the name "Pad:Warm Strings" and parameter
// bytes that follow a pattern (so that a wrong offset reads a wrong value).
inline std::vector<uint8_t> make_program(int length, int packet_size = 255) {
  std::vector<uint8_t> b(static_cast<std::size_t>(length), 0);
  const uint8_t head[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x10, 0x01, 0x05, 0x00};
  std::copy(std::begin(head), std::end(head), b.begin());
  b[35] = 0xF7;
  int packet = 0;
  for (int start = 36; start < length; start += packet_size, ++packet) {
    int size = std::min(packet_size, length - start);
    const uint8_t ph[] = {0xF0,
                          0x18,
                          0x0F,
                          0x00,
                          0x55,
                          0x10,
                          0x02,
                          static_cast<uint8_t>(packet & 0x7F),
                          static_cast<uint8_t>(packet >> 7)};
    std::copy(std::begin(ph), std::end(ph), b.begin() + start);
    for (int i = 9; i < size - 2; ++i) b[start + i] = static_cast<uint8_t>((start + i) % 97);
    b[start + size - 1] = 0xF7;
  }
  const char* name = "Pad:Warm Strings";
  for (int i = 0; i < 16 && 45 + i < length; ++i) b[45 + i] = static_cast<uint8_t>(name[i]);
  for (int start = 36; start < length; start += packet_size) {
    int size = std::min(packet_size, length - start);
    if (size >= 11) b[start + size - 2] = Dump_Bytes::checksum(&b[start + 9], size - 11);
  }
  return b;
}

// A multisetup image with the given counts; the parameter bytes are zero.
inline std::vector<uint8_t> make_multisetup(int length, std::vector<int> k) {
  std::vector<uint8_t> b(static_cast<std::size_t>(length), 0);
  const uint8_t head[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x1C};
  std::copy(std::begin(head), std::end(head), b.begin());
  k.resize(7, 0);
  for (int i = 0; i < 7; ++i) {
    b[6 + 2 * i] = static_cast<uint8_t>(k[i] & 0x7F);
    b[7 + 2 * i] = static_cast<uint8_t>(k[i] >> 7);
  }
  b[length - 1] = 0xF7;
  return b;
}

// The counts of a typical device: MIDI settings from slot 20, master
// effects from 47, master arpeggiator from 63, channels from 84 + 3.
inline const std::vector<int> typical_counts = {20, 27, 16, 24, 0, 0, 12};

// Stands in for the device object: edits go into the edit buffer the way
// the device object writes them (all four layers in edit-all mode), and a
// changed value is "sent" once.
class Fake_Host : public Model_Host {
 public:
  int selected_program() const override { return program; }
  int selected_rom() const override { return rom; }
  void register_user_program_name(int number, const char* name) override {
    registered.emplace_back(number, std::string(name));
  }
  void send_parameter(int id, int value) override { sent.emplace_back(id, value); }
  void send_sysex(const unsigned char* bytes, int length) override {
    sysex.emplace_back(bytes, bytes + length);
  }
  void edit_parameter(int id, int value, int layer) override {
    if (!edit) return;
    int changed = 0;
    if (edit_all && id >= 1409)
      for (int l = 0; l < 4; ++l) changed |= edit->set_value(id, value, l);
    else
      changed = edit->set_value(id, value, layer);
    if (changed) sent.emplace_back(id, value);
  }
  bool edit_all_layers() const override { return edit_all; }
  const Multisetup_Dump* multisetup() const override { return setup.get(); }
  int current_channel() const override { return channel; }
  void remember_midi_mode(int mode, int fx) override {
    midi_mode = mode;
    fx_channel = fx;
  }
  void sync_log(const std::string& text) override { log.push_back(text); }
  Program_Dump* edit_buffer() override { return edit.get(); }
  void replace_program(std::unique_ptr<Program_Dump> e, std::unique_ptr<Program_Dump> r) override {
    edit = std::move(e);
    revert = std::move(r);
    ++replaced;
  }
  void upload(Program_Dump& dump) override {
    uploaded.assign(dump.bytes(), dump.bytes() + dump.length());
    ++uploads;
  }
  void on_program_loaded() override { ++loaded; }

  int program = 5;
  int rom = 0;
  int channel = 0;
  bool edit_all = false;
  int midi_mode = -5, fx_channel = -5;
  int replaced = 0, uploads = 0, loaded = 0;
  std::unique_ptr<Program_Dump> edit, revert;
  std::unique_ptr<Multisetup_Dump> setup;
  std::vector<std::pair<int, int>> sent;
  std::vector<std::vector<uint8_t>> sysex;
  std::vector<std::pair<int, std::string>> registered;
  std::vector<std::string> log;
  std::vector<uint8_t> uploaded;
};

// A parameter control without a toolkit: it remembers what it was given,
// and every control reports its pushes to one shared order log.
class Fake_Widget : public PWid {
 public:
  explicit Fake_Widget(std::vector<std::pair<int, int>>* order = nullptr) : order_(order) {}
  void set_id(int new_id, int new_layer) override {
    range.min = -8192;
    range.max = 8191;
    bind_to_table(new_id, new_layer);
  }
  void set_value(int v) override {
    value = v;
    ++pushes;
    if (order_) order_->emplace_back(id, layer);
  }
  int get_value() override { return value; }

  int value = 12345;
  int pushes = 0;

 private:
  std::vector<std::pair<int, int>>* order_;
};

// An owner of the process objects with a recording user interface, and a
// fake device object; leaves the process-wide registry empty afterwards.
class Model_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_screen(&rec);
    process.links().model_host = &host;
    widget_table.clear();
    set_last_widget(nullptr);
  }
  void TearDown() override {
    widget_table.clear();
    set_last_widget(nullptr);
    process.links().model_host = nullptr;
    attach_screen(nullptr);
  }
  // Makes the host's edit buffer from a fresh image of the given length.
  Program_Dump& load(int length = Program_Dump::standard_length, int packet_size = 255) {
    image = make_program(length, packet_size);
    host.edit = std::make_unique<Program_Dump>(length, image.data(), packet_size, false);
    return *host.edit;
  }

  Recording_UI rec;
  Fake_Host host;
  std::vector<uint8_t> image;
  Process process;
};
