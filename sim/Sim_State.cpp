#include "sim/Sim_State.h"

#include <algorithm>

#include "sim/Sim_Codes.h"

namespace {

Sim_Program_Form form_for(const Sim_Config& config, const Sim_Model& model) {
  if (config.short_programs) return Sim_Program_Form::short_form;
  return model.extended_programs ? Sim_Program_Form::extended : Sim_Program_Form::standard;
}

std::vector<int> first_roms(const std::vector<int>& roms) {
  // Four sound ROM slots; a configuration with more keeps the first four.
  std::vector<int> out;
  for (int id : roms) {
    if (out.size() == static_cast<std::size_t>(sim_size::max_roms)) break;
    if (id > 0 && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

const char not_used_pattern[] = "(not used)  ";
const char riff_list_end[] = "ff              ";

}  // namespace

namespace {

Sim_Model model_for(const Sim_Config& config) {
  Sim_Model model = sim_model_or_default(config.model);
  if (config.user_programs >= 0) model.user_programs = config.user_programs;
  return model;
}

}  // namespace

Sim_State::Sim_State(const Sim_Config& config)
    : model_(model_for(config)),
      device_id_(config.device_id & 0x7F),
      revision_((config.revision + "    ").substr(0, 4)),
      content_(config.seed, first_roms(config.roms), form_for(config, model_),
               model_.user_programs),
      random_seed_(config.seed) {
  setups_.reserve(model_.setups);
  for (int n = 0; n < model_.setups; ++n) setups_.push_back(content_.setup(n));
  current_setup_ = setups_[0];
  edit_channel_ = basic_channel();
  load_channel_program(edit_channel_);
  if (edit_buffer_.empty()) load_program(0, 0);
}

bool Sim_State::has_rom(int id) const {
  return id == 0 || std::find(roms().begin(), roms().end(), id) != roms().end();
}

int Sim_State::basic_channel() const {
  int c = current_setup_.get(sim_param::basic_channel);
  return c >= 0 && c < sim_size::channels ? c : 0;
}

Sim_Program Sim_State::program(int rom, int number) const {
  if (number < 0 || !has_rom(rom)) return {};
  if (rom == 0) {
    if (number >= user_programs()) return {};
    auto it = user_programs_.find(number);
    if (it != user_programs_.end()) return it->second;
    return content_.program(0, number);
  }
  if (number >= sim_rom_or_default(rom).programs) return {};
  return content_.program(rom, number);
}

bool Sim_State::store_user_program(int number, const Sim_Program& image) {
  if (number < 0 || number >= user_programs() || image.empty()) return false;
  Sim_Program p = image;
  p.set_number(number);
  p.set_rom(0);
  user_programs_[number] = p;
  ++user_changes_;
  return true;
}

bool Sim_State::copy_program(int source, int target, int rom) {
  Sim_Program p = program(rom, source);
  return !p.empty() && store_user_program(target, p);
}

bool Sim_State::copy_arp_settings(int source, int target, int rom) {
  Sim_Program from = program(rom, source);
  Sim_Program to = program(0, target);
  if (from.empty() || to.empty()) return false;
  auto copy_into = [&](Sim_Program& p) {
    for (int id = sim_param::arp_first; id <= sim_param::arp_last; ++id) {
      int v = from.get(id);
      if (v != Sim_Program::absent) p.set(id, v);
    }
  };
  copy_into(to);
  store_user_program(target, to);
  // The target is the program being edited; the edit buffer shows the copy.
  if (edit_rom_ == 0 && edit_number_ == target) copy_into(edit_buffer_);
  return true;
}

bool Sim_State::load_program(int rom, int number) {
  Sim_Program p = program(rom, number);
  if (p.empty()) return false;
  edit_buffer_ = p;
  edit_rom_ = rom;
  edit_number_ = number;
  return true;
}

void Sim_State::set_edit_buffer(const Sim_Program& image) { edit_buffer_ = image; }

bool Sim_State::name(int type, int number, int rom, std::string& out) const {
  if (number < 0 || !has_rom(rom)) return false;
  switch (type) {
    case sim_name_type::program: {
      // A stored user program has its own name; every other program's name
      // comes straight from the content, without building the whole image.
      if (rom == 0) {
        if (number >= user_programs()) return false;
        auto it = user_programs_.find(number);
        if (it != user_programs_.end()) {
          out = it->second.name();
          return true;
        }
      } else if (number >= sim_rom_or_default(rom).programs) {
        return false;
      }
      out = content_.program_name(rom, number);
      return true;
    }
    case sim_name_type::instrument:
      if (rom == 0 || number >= sim_rom_or_default(rom).instruments) return false;
      out = content_.instrument_name(rom, number);
      return true;
    case sim_name_type::arp_pattern: {
      Sim_Pattern a;
      if (!pattern(number, rom, a)) return false;
      out = a.name() + "    ";
      return true;
    }
    case sim_name_type::setup:
      if (number >= setup_count()) return false;
      out = setups_[number].name();
      return true;
    case sim_name_type::riff:
      // The riff list ends with a name beginning "ff"; models without riffs
      // and the user bank answer with the end at once.
      if (!model_.riffs || rom == 0 || number >= sim_rom_or_default(rom).riffs)
        out = riff_list_end;
      else
        out = content_.riff_name(rom, number);
      return true;
    default:
      return false;
  }
}

bool Sim_State::pattern(int number, int rom, Sim_Pattern& out) const {
  if (number < 0 || !has_rom(rom)) return false;
  if (rom == 0) {
    if (number >= sim_size::user_patterns) return false;
    auto it = user_patterns_.find(number);
    out = it != user_patterns_.end() ? it->second : content_.pattern(0, number);
    return true;
  }
  if (number < sim_rom_or_default(rom).patterns) {
    out = content_.pattern(rom, number);
    return true;
  }
  // Past the last pattern of a ROM the device sends an empty pattern whose
  // name says so; that ends the editor's list.
  out = Sim_Pattern();
  out.set_number(number);
  out.set_rom(rom);
  out.set_name(not_used_pattern);
  return true;
}

const Sim_Pattern* Sim_State::user_pattern(int number) const {
  auto it = user_patterns_.find(number);
  return it != user_patterns_.end() ? &it->second : nullptr;
}

Sim_Pattern& Sim_State::user_pattern_for_edit(int number) {
  auto it = user_patterns_.find(number);
  if (it == user_patterns_.end())
    it = user_patterns_.emplace(number, content_.pattern(0, number)).first;
  return it->second;
}

bool Sim_State::copy_arp_pattern(int source, int target, int rom) {
  if (target < 0 || target >= sim_size::user_patterns) return false;
  if (rom != 0 && source >= sim_rom_or_default(rom).patterns) return false;
  Sim_Pattern a;
  if (!pattern(source, rom, a)) return false;
  a.set_number(target);
  a.set_rom(0);
  user_patterns_[target] = a;
  ++user_changes_;
  return true;
}

bool Sim_State::take_pattern_dump(const std::vector<uint8_t>& message) {
  Sim_Pattern a;
  if (!Sim_Pattern::from_message(message, a)) return false;
  // Only user patterns can be written; the dump names its own number.
  const int number = a.number();
  if (a.rom() != 0 || number < 0 || number >= sim_size::user_patterns) return false;
  user_patterns_[number] = a;
  ++user_changes_;
  return true;
}

bool Sim_State::copy_setup(int source, int target) {
  const int n = setup_count();
  if (source >= n || target >= n || source < -1 || target < -1) return false;
  if (source >= 0 && target == -1) {
    make_current(setups_[source]);
  } else if (source == -1 && target >= 0) {
    current_setup_.set_number(target);
    setups_[target] = current_setup_;
    ++user_changes_;
  } else if (source >= 0 && target >= 0) {
    setups_[target] = setups_[source];
    setups_[target].set_number(target);
    ++user_changes_;
  } else {
    return false;
  }
  return true;
}

bool Sim_State::take_setup_dump(const std::vector<uint8_t>& message) {
  Sim_Multisetup setup;
  if (!Sim_Multisetup::from_message(message, setup)) return false;
  make_current(setup);
  return true;
}

// A new current multisetup: editing and the edit buffer follow its basic
// channel and that channel's program, as after loading a stored one.
void Sim_State::make_current(const Sim_Multisetup& setup) {
  current_setup_ = setup;
  edit_channel_ = basic_channel();
  load_channel_program(edit_channel_);
}

int Sim_State::packet_delay_ms() const {
  int v = current_setup_.get(sim_param::packet_delay);
  return v > 0 ? v : 0;
}

void Sim_State::load_channel_program(int channel) {
  load_program(current_setup_.get(sim_param::channel_rom, channel),
               current_setup_.get(sim_param::channel_program, channel));
}

void Sim_State::edit(int id, int value) {
  using namespace sim_param;
  if (id == layer_select) {
    if (value >= all_layers && value < sim_size::layers) selected_layer_ = value;
  } else if (id >= program_first) {
    edit_program(id, value);
  } else if (id >= pattern_number && id <= step_repeat) {
    edit_pattern(id, value);
  } else if (id == program_select) {
    // The front panel's program selection: a program number selects that
    // program of the ROM last given with 138 on the basic channel; -1 (no
    // program) leaves the edit buffer alone.
    if (value >= 0) program_change_select(value);
  } else if (id == channel_rom) {
    // 138 is the ROM of that selection. The channel's program in the
    // multisetup follows bank select and program change instead, so this
    // does not rewrite the multisetup.
    select_rom_ = value;
  } else if (id == sim_param::edit_channel || id == sim_param::basic_channel) {
    if (value < 0 || value >= sim_size::channels) return;
    if (id == sim_param::basic_channel) current_setup_.set(id, value);
    // The edit buffer follows the program of the basic channel.
    edit_channel_ = value;
    load_channel_program(value);
  } else if (id == sysex_device_id) {
    // Re-asserted by the editor after each multisetup copy; the simulator's
    // id is fixed by its configuration, so there is nothing to change.
  } else {
    current_setup_.set(id, value, edit_channel_);
  }
}

void Sim_State::program_change_select(int number) {
  const int channel = basic_channel();
  if (!load_program(select_rom_, number)) return;
  current_setup_.set(sim_param::channel_rom, select_rom_, channel);
  current_setup_.set(sim_param::channel_program, number, channel);
}

void Sim_State::edit_program(int id, int value) {
  if (id < sim_param::layer_first) {
    edit_buffer_.set(id, value);
  } else if (selected_layer_ == sim_param::all_layers) {
    for (int layer = 0; layer < sim_size::layers; ++layer) edit_buffer_.set(id, value, layer);
  } else {
    edit_buffer_.set(id, value, selected_layer_);
  }
}

void Sim_State::edit_pattern(int id, int value) {
  using namespace sim_param;
  if (id == pattern_number) {
    pattern_number_ = value;
    return;
  }
  if (id == pattern_step) {
    pattern_step_ = value;
    return;
  }
  // Only user patterns can be edited.
  if (pattern_number_ < 0 || pattern_number_ >= sim_size::user_patterns) return;
  Sim_Pattern& a = user_pattern_for_edit(pattern_number_);
  ++user_changes_;
  if (id >= pattern_name_first && id <= pattern_name_last)
    a.set_name_char(id - pattern_name_first, static_cast<char>(value));
  else if (id >= step_type && id <= step_repeat)
    a.set_step(pattern_step_, id - step_type, value);
}

void Sim_State::set_random_seeds(int a, int b) {
  random_seed_ =
      (static_cast<uint64_t>(a) << 14 | static_cast<uint64_t>(b)) ^ (content_.seed() << 28);
  random_count_ = 0;
}

void Sim_State::randomize() {
  Sim_Random rng = Sim_Random::for_object(random_seed_, 0x71, 0, random_count_++);
  edit_buffer_ = content_.random_program(rng);
}

void Sim_State::control_change(int channel, int controller, int value) {
  if (channel < 0 || channel >= sim_size::channels) return;
  if (controller == sim_cmd::bank_select_msb) bank_msb_[channel] = value;
  if (controller == sim_cmd::bank_select_lsb) bank_lsb_[channel] = value;
}

void Sim_State::program_change(int channel, int program_number) {
  if (channel < 0 || channel >= sim_size::channels) return;
  // Bank select MSB carries the ROM id, LSB the bank of 128 programs in it.
  const int rom = bank_msb_[channel];
  const int number = bank_lsb_[channel] * 128 + program_number;
  if (program(rom, number).empty()) return;
  current_setup_.set(sim_param::channel_rom, rom, channel);
  current_setup_.set(sim_param::channel_program, number, channel);
  if (channel == basic_channel()) load_program(rom, number);
}
