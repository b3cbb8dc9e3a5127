#pragma once

#include <memory>
#include <string>

#include "model/Model_Host.h"

class PXK;

// What the program model asks of the device, answered by the device object
// that holds this link. A PXK installs its link as model_host for as long as
// it exists, so the images and program files always reach the current device
// and never a replaced one.
class PXK_Model_Host : public Model_Host {
 public:
  explicit PXK_Model_Host(PXK& device);
  ~PXK_Model_Host() override;
  PXK_Model_Host(const PXK_Model_Host&) = delete;
  PXK_Model_Host& operator=(const PXK_Model_Host&) = delete;

  int selected_program() const override;
  int selected_rom() const override;
  void register_user_program_name(int number, const char* name) override;
  void send_parameter(int id, int value) override;
  void send_sysex(const unsigned char* bytes, int length) override;
  void edit_parameter(int id, int value, int layer) override;
  bool edit_all_layers() const override;
  int parameter_edits_that_fit() const override;
  const Multisetup_Dump* multisetup() const override;
  int current_channel() const override;
  void remember_midi_mode(int midi_mode, int fx_channel) override;
  void sync_log(const std::string& text) override;
  Program_Dump* edit_buffer() override;
  void replace_program(std::unique_ptr<Program_Dump> edit,
                       std::unique_ptr<Program_Dump> revert) override;
  void upload(Program_Dump& dump) override;
  void on_program_loaded() override;

 private:
  PXK& device_;
};
