/*
 * Turns the items of a bank file into the memory of the simulated synthesizer and tracks whether
 * that memory has changed since. needs_of() first works out the model and sound ROMs from the file
 * name and the program dumps. Bank_Device::load() then builds a new simulated device from them,
 * stores the items in it and notes its change count. A bank counts as open while path_ is not
 * empty, and as modified when the present count differs from the noted one.
 */
#include "ui/Bank_Device.h"

#include <algorithm>
#include <cstddef>

#include "app/Process.h"
#include "library/Program_Roms.h"
#include "sim/Sim_Codes.h"
#include "sim/Sim_Loopback.h"
#include "sim/Sim_State.h"
#include "sim/Sim_Tables.h"

namespace {

// A backup's file begins with the model's name and a space; the longest
// name that fits wins ("Proteus 2000" is not taken for "Proteus 2000 Turbo").
int model_named_by(const std::string& file_name) {
  int count = 0;
  const Sim_Model* models = sim_models(count);
  int found = -1;
  std::size_t longest = 0;
  for (int i = 0; i < count; ++i) {
    const std::string name = models[i].name;
    // The name must be strictly shorter than the file name, so the character after it exists when
    // it is compared with a space.
    if (file_name.size() > name.size() && file_name.compare(0, name.size(), name) == 0 &&
        file_name[name.size()] == ' ' && name.size() > longest) {
      found = models[i].code;
      longest = name.size();
    }
  }
  return found;
}

// Program images carry the extra controller block only on the models that
// have it: such a file cannot come from a model without.
int model_for_form(bool extended) {
  // The first model in the table with the wanted form is taken; if none has it, the default
  // configuration's model is used.
  int count = 0;
  const Sim_Model* models = sim_models(count);
  for (int i = 0; i < count; ++i)
    if (models[i].extended_programs == extended) return models[i].code;
  return Sim_Config().model;
}

constexpr std::size_t extended_length = 1615;

// The length of the first data packet: the program image's packet size.
int packet_size_of(const std::vector<uint8_t>& bytes) {
  // The count starts after the header and includes the end byte: an end byte 10 places past the
  // header gives 11. Without an end byte the result is 0.
  for (std::size_t i = sim_size::header; i < bytes.size(); ++i)
    if (bytes[i] == sim_cmd::sysex_end) return static_cast<int>(i + 1 - sim_size::header);
  return 0;
}

}  // namespace

namespace Bank_Twin {

Bank_Needs needs_of(const Bank_File& bank, const std::string& file_name) {
  Bank_Needs needs;
  bool extended = false;
  for (const Bank_File::Item& item : bank.items()) {
    switch (item.kind) {
      case Bank_File::Kind::program: {
        ++needs.programs;
        for (int rom : sound_roms_of(item.bytes.data(), item.bytes.size()))
          if (std::find(needs.roms.begin(), needs.roms.end(), rom) == needs.roms.end())
            needs.roms.push_back(rom);
        // One program of the longer form is enough to settle the form for the whole file.
        extended = extended || item.bytes.size() >= extended_length;
        break;
      }
      case Bank_File::Kind::multisetup:
        ++needs.multisetups;
        break;
      case Bank_File::Kind::arp_pattern:
        ++needs.patterns;
        break;
      case Bank_File::Kind::unknown:
        break;
    }
  }
  // Sorting comes before the cut, so with too many ROMs the highest codes are dropped, whatever
  // the order of the programs.
  std::sort(needs.roms.begin(), needs.roms.end());
  if (needs.roms.size() > static_cast<std::size_t>(sim_size::max_roms))
    needs.roms.resize(sim_size::max_roms);
  needs.model = model_named_by(file_name);
  // A file without programs gives no hint of the form, so its model stays -1 unless the file name
  // told it.
  if (needs.model < 0 && needs.programs > 0) needs.model = model_for_form(extended);
  return needs;
}

Sim_Config config_for(int model, const std::vector<int>& roms) {
  Sim_Config config;
  config.model = model;
  if (!roms.empty()) config.roms = roms;
  config.keep_record = false;
  return config;
}

int load(const Bank_File& bank, Sim_State& state) {
  // Earlier user contents are cleared first, so nothing from them shows through where the file has
  // no item.
  state.clear_user_memory();
  int stored = 0;
  for (const Bank_File::Item& item : bank.items()) {
    bool ok = false;
    switch (item.kind) {
      case Bank_File::Kind::program: {
        Sim_Program p;
        // The program is stored only if its bytes could be parsed; an item that fails is left out
        // of the count and the rest still load.
        ok = Sim_Program::from_bytes(item.bytes.data(), item.bytes.size(),
                                     packet_size_of(item.bytes), p) &&
             state.store_user_program(item.number, p);
        break;
      }
      case Bank_File::Kind::multisetup:
        ok = state.store_setup_dump(item.number, item.bytes);
        break;
      case Bank_File::Kind::arp_pattern:
        ok = state.take_pattern_dump(item.bytes);
        break;
      case Bank_File::Kind::unknown:
        break;
    }
    stored += ok ? 1 : 0;
  }
  state.power_on_setup();
  return stored;
}

}  // namespace Bank_Twin

Bank_Device::Bank_Device(std::unique_ptr<Sim_Loopback> synth) : synth_(std::move(synth)) {}

Bank_Device::~Bank_Device() {
  if (synth_) synth_->stop();
}

Bank_Device* Bank_Device::current() {
  Process* process = Process::current();
  // The cast relies on the process keeping a Bank_Device behind this pointer.
  return process ? static_cast<Bank_Device*>(process->builtin_synth()) : nullptr;
}

std::string Bank_Device::title() const {
  const std::size_t slash = path_.find_last_of("/\\");
  return "Bank: " + (slash == std::string::npos ? path_ : path_.substr(slash + 1));
}

bool Bank_Device::load(const std::string& path, const Bank_File& bank, int model,
                       const std::vector<int>& roms, std::string& error) {
  if (bank.items().empty()) {
    error = "The file holds no program, multisetup or pattern dump:\n" + path;
    return false;
  }
  // Held until the function returns, so the synthesizer is not used half loaded. changes() takes
  // the same lock and must not be called from here.
  auto lock = synth_->lock();
  synth_->device() = Sim_Device(Bank_Twin::config_for(model, roms));
  Bank_Twin::load(bank, synth_->device().state());
  path_ = path;
  // Read after the items are in, so that loading does not count as a change: if it leaves the
  // count at 12, modified() turns true at 13.
  saved_changes_ = synth_->device().state().user_changes();
  return true;
}

void Bank_Device::close() {
  if (!is_open()) return;
  auto lock = synth_->lock();
  Sim_Config config;
  config.keep_record = false;
  synth_->device() = Sim_Device(config);
  path_.clear();
}

long Bank_Device::changes() {
  auto lock = synth_->lock();
  return synth_->device().state().user_changes();
}

bool Bank_Device::modified() { return is_open() && changes() != saved_changes_; }

void Bank_Device::saved_as(const std::string& path, long changes) {
  path_ = path;
  saved_changes_ = changes;
}
