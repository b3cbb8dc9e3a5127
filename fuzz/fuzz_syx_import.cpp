// Program file import on arbitrary bytes: every file is either refused with
// nothing changed or imported whole (edit buffer, revert copy, upload and
// the loaded-program step), and no parameter access on an imported image
// reads or writes outside it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/Process.h"
#include "app/User_Interface.h"
#include "model/Model_Host.h"
#include "model/Multisetup_Dump.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"

namespace {

// Answers the checksum question with "Import" or "No" by the input's first
// byte, so both paths are explored.
class Fuzz_UI : public User_Interface {
 public:
  int choice(const std::string&, const std::string&, const std::string&,
             const std::string&) override {
    return answer;
  }
  int answer = 0;
};

class Fuzz_Host : public Model_Host {
 public:
  Fuzz_Host() {
    std::vector<uint8_t> setup(700, 0);
    setup[6] = 20;
    multisetup_ = std::make_unique<Multisetup_Dump>(700, setup.data());
  }
  int selected_program() const override { return 0; }
  int selected_rom() const override { return 0; }
  void register_user_program_name(int, const char*) override {}
  void send_parameter(int, int) override {}
  void send_sysex(const unsigned char*, int) override {}
  void edit_parameter(int id, int value, int layer) override {
    if (edit) edit->set_value(id, value, layer);
  }
  bool edit_all_layers() const override { return false; }
  const Multisetup_Dump* multisetup() const override { return multisetup_.get(); }
  int current_channel() const override { return 0; }
  void remember_midi_mode(int, int) override {}
  void sync_log(const std::string&) override {}
  Program_Dump* edit_buffer() override { return edit.get(); }
  void replace_program(std::unique_ptr<Program_Dump> e, std::unique_ptr<Program_Dump> r) override {
    edit = std::move(e);
    revert = std::move(r);
    ++replaced;
  }
  void upload(Program_Dump&) override { ++uploads; }
  void on_program_loaded() override { ++loaded; }

  std::unique_ptr<Program_Dump> edit, revert;
  int replaced = 0, uploads = 0, loaded = 0;

 private:
  std::unique_ptr<Multisetup_Dump> multisetup_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_UI fuzz_ui;
  Fuzz_Host host;
  Process process;
  attach_screen(&fuzz_ui);
  process.links().model_host = &host;
  fuzz_ui.answer = size > 0 && (data[0] & 1) ? 1 : 0;

  // The input as a whole file, and with a valid length as a file whose
  // framing has to hold up by itself.
  std::vector<uint8_t> file(data, data + size);
  bool imported = Program_File::import_bytes(file.data(), file.size(), "File");
  if (imported != (host.replaced == 1 && host.uploads == 1 && host.loaded == 1)) std::abort();
  if (!imported && (host.replaced || host.uploads || host.loaded)) std::abort();

  if (imported) {
    Program_Dump& d = *host.edit;
    if (d.length() != static_cast<int>(size)) std::abort();
    for (int layer = -1; layer <= 4; ++layer)
      for (int id = 890; id <= 2000; ++id) {
        int off = d.offset_of(id, layer);
        if (off < 0 || off >= d.length()) std::abort();
        int v = d.get_value(id, layer);
        d.set_value(id, v == -999 ? 0 : v + 1, layer);
      }
    d.set_name_part("Fuzz\tName", 1, 2);
    d.update_checksums();
    d.undo();
    d.redo();
    d.show();
    int packet_size = 0;
    if (Program_File::check(d.bytes(), d.length(), packet_size) != Program_File::Verdict::ok &&
        d.bytes()[d.length() - 1] == 0xF7)
      std::abort();  // fresh checksums must pass the import's own test
  }
  return 0;
}
