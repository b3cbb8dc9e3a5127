/*
 * Supplies the effect defaults and decides which id each shared effect control edits and whether
 * it is in use. Two constant tables drive this: dependents leads from a type parameter to the ids
 * its defaults go to, and effect_bindings pairs each program id with its master id. A type change
 * runs through apply_effect_defaults, which fetches the values and hands them to the caller's
 * setter. The functions keep no state, so they can be called in any order.
 */
#include "model/Effect_Types.h"

#include "model/Param.h"
#include "model/Value_Lists.h"

namespace {

// Defaults, indexed by type - 1.
constexpr int a_decay[] = {40, 44, 48, 56, 56, 56, 56, 36, 24, 24, 24, 24, 48, 48, 48,
                           48, 48, 40, 37, 60, 30, 45, 48, 72, 80, 64, 32, 0,  0,  0,
                           60, 60, 64, 48, 80, 64, 60, 60, 40, 48, 52, 40, 32, 56};
constexpr int a_damping[] = {96,  64,  96, 64,  80,  64,  120, 120, 64,  64,  64,  64, 64, 64, 64,
                             64,  64,  64, 120, 120, 120, 120, 0,   0,   0,   96,  96, 0,  96, 64,
                             120, 120, 96, 96,  0,   120, 8,   104, 104, 112, 112, 80, 56, 32};
constexpr int b_feedback[] = {0,  4,  8,  16, 64, 0,  0,  88, 64, 64, 104, 72,  16, 112, 16, 48,
                              64, 32, 32, 32, 32, 16, 24, 24, 32, 32, 0,   100, 70, 90,  20};
constexpr int b_lfo_rate[] = {3, 11, 4, 11, 2, 0, 0,  3, 1, 6, 5,  2, 24, 1, 4, 24,
                              9, 0,  0, 0,  0, 9, 24, 3, 0, 0, 70, 0, 1,  6, 4};
// Only indexes 17 to 25 are nonzero, which are types 18 to 26, the same range as
// b_first_delay_type to b_last_delay_type. Change them together.
constexpr int b_delay[] = {0, 0,  0,  0,  0,  0,  0,  0,  0,   0,   0, 0, 0, 0, 0, 0,
                           0, 50, 60, 80, 80, 40, 24, 50, 100, 100, 0, 0, 0, 0, 0};

// The row counts are checked here because effect_defaults guards its index with the table sizes
// below; a shorter array would otherwise be read past its end.
static_assert(sizeof a_decay / sizeof *a_decay == 44, "effect A decay defaults");
static_assert(sizeof a_damping / sizeof *a_damping == 44, "effect A damping defaults");
static_assert(sizeof b_feedback / sizeof *b_feedback == 31, "effect B feedback defaults");
static_assert(sizeof b_lfo_rate / sizeof *b_lfo_rate == 31, "effect B LFO defaults");
static_assert(sizeof b_delay / sizeof *b_delay == 31, "effect B delay defaults");

constexpr int a_table_size = 44;
// Type 32 lies past these 31 rows, so effect_defaults gives it zeros.
constexpr int b_table_size = 31;

// Effect B types that do not use the LFO, and the range that uses the delay.
constexpr int b_types_without_lfo[] = {6, 7, 18, 19, 20, 21, 25, 26, 28, 29, 32};
constexpr int b_first_delay_type = 18;
constexpr int b_last_delay_type = 26;

// The order of ids must match the order in which effect_defaults writes its values, as the two are
// paired by position. The effect A rows fill the third place with 0, which is never handed out
// because the count for A is 2.
struct Dependents {
  int type_id;
  Effect effect;
  int ids[max_effect_dependents];
};
constexpr Dependents dependents[] = {
    {Param::fx_a_type, Effect::a, {Param::fx_a_decay, Param::fx_a_damping, 0}},
    {Param::fx_b_type, Effect::b, {Param::fx_b_feedback, Param::fx_b_lfo_rate, Param::fx_b_delay}},
    {Param::master_fx_a_type, Effect::a, {Param::master_fx_a_decay, Param::master_fx_a_damping, 0}},
    {Param::master_fx_b_type,
     Effect::b,
     {Param::master_fx_b_feedback, Param::master_fx_b_lfo_rate, Param::master_fx_b_delay}},
};

// Matches either side of a pair, so a program id and its master id lead to the same row; nullptr
// means the id is no effect control.
const Effect_Binding* find_binding(int id) {
  for (const Effect_Binding& b : effect_bindings)
    if (b.program_id == id || b.master_id == id) return &b;
  return nullptr;
}

}  // namespace

// Each id should appear in one row only, since the searches stop at the first match. "B into A"
// belongs to processor A, so the type of A governs it.
const Effect_Binding effect_bindings[effect_binding_count] = {
    {Param::fx_a_type, Param::master_fx_a_type, Effect::a, "A type"},
    {Param::fx_a_decay, Param::master_fx_a_decay, Effect::a, "A decay"},
    {Param::fx_a_damping, Param::master_fx_a_damping, Effect::a, "A damping"},
    {Param::fx_b_into_a, Param::master_fx_b_into_a, Effect::a, "B into A"},
    {Param::fx_a_send_1, Param::master_fx_a_send_1, Effect::a, "A send 1"},
    {Param::fx_a_send_2, Param::master_fx_a_send_2, Effect::a, "A send 2"},
    {Param::fx_a_send_3, Param::master_fx_a_send_3, Effect::a, "A send 3"},
    {Param::fx_a_send_4, Param::master_fx_a_send_4, Effect::a, "A send 4"},
    {Param::fx_b_type, Param::master_fx_b_type, Effect::b, "B type"},
    {Param::fx_b_feedback, Param::master_fx_b_feedback, Effect::b, "B feedback"},
    {Param::fx_b_lfo_rate, Param::master_fx_b_lfo_rate, Effect::b, "B LFO rate"},
    {Param::fx_b_delay, Param::master_fx_b_delay, Effect::b, "B delay"},
    {Param::fx_b_send_1, Param::master_fx_b_send_1, Effect::b, "B send 1"},
    {Param::fx_b_send_2, Param::master_fx_b_send_2, Effect::b, "B send 2"},
    {Param::fx_b_send_3, Param::master_fx_b_send_3, Effect::b, "B send 3"},
    {Param::fx_b_send_4, Param::master_fx_b_send_4, Effect::b, "B send 4"},
};

// Type 0 is answered before the value lists are consulted, so its text does not depend on them.
const char* effect_type_text(Effect effect, int type) {
  if (type == 0) return effect == Effect::a ? master_a_text : master_b_text;
  return (effect == Effect::a ? effect_a_types : effect_b_types).text_of(type);
}

int effect_type_max(Effect effect) {
  return (effect == Effect::a ? effect_a_types : effect_b_types).last_value();
}

// For effect A only values[0] and values[1] are written, so a caller must read no further than the
// returned count. B type 18 reads index 17 and gives feedback 32, LFO rate 0 and delay 50.
int effect_defaults(Effect effect, int type, int values[max_effect_dependents]) {
  // Type 0 becomes -1 here, which the lower bound in both known tests catches.
  const int i = type - 1;
  if (effect == Effect::a) {
    const bool known = i >= 0 && i < a_table_size;
    values[0] = known ? a_decay[i] : 0;
    values[1] = known ? a_damping[i] : 0;
    return 2;
  }
  const bool known = i >= 0 && i < b_table_size;
  values[0] = known ? b_feedback[i] : 0;
  values[1] = known ? b_lfo_rate[i] : 0;
  values[2] = known ? b_delay[i] : 0;
  return 3;
}

// A type without defaults still reaches the setter: choosing type 0 sets every dependent to zero
// and returns 2 or 3, not 0.
int apply_effect_defaults(int type_id, int type, Param_Setter& setter) {
  for (const Dependents& d : dependents) {
    if (d.type_id != type_id) continue;
    int values[max_effect_dependents];
    const int n = effect_defaults(d.effect, type, values);
    for (int k = 0; k < n; ++k) setter.set(d.ids[k], values[k]);
    return n;
  }
  return 0;
}

// Looks at the program side only, so a master id passed in gives 0, as does any id outside the
// table.
int master_effect_id(int program_id) {
  for (const Effect_Binding& b : effect_bindings)
    if (b.program_id == program_id) return b.master_id;
  return 0;
}

int program_effect_id(int master_id) {
  for (const Effect_Binding& b : effect_bindings)
    if (b.master_id == master_id) return b.program_id;
  return 0;
}

// With fx_channel -1 an id that is no program effect id comes back as 0; with any other channel
// the id is returned unchecked.
int bound_effect_id(int program_id, int fx_channel) {
  return effects_bound_to_master(fx_channel) ? master_effect_id(program_id) : program_id;
}

bool effects_bound_to_master(int fx_channel) { return fx_channel == -1; }

bool effects_section_active(int fx_channel, int selected_channel) {
  return effects_bound_to_master(fx_channel) || fx_channel == selected_channel;
}

// The tests run from general to specific, and their order matters. The type choices are accepted
// before type 0 is looked at; otherwise choosing "Master A" would disable the very control needed
// to leave it.
bool effect_control_active(int control_id, int type) {
  const Effect_Binding* b = find_binding(control_id);
  if (!b) return true;
  if (control_id == Param::fx_a_type || control_id == Param::fx_b_type ||
      control_id == Param::master_fx_a_type || control_id == Param::master_fx_b_type)
    return true;
  const bool program = control_id == b->program_id;
  // Only program controls are switched off as a group by type 0; a master control goes on to the
  // tests below.
  if (program && type == 0) return false;
  // Comparing the row's program_id covers the master LFO control too. Type 25 switches the LFO
  // rate off but keeps the delay, while type 27 does the opposite.
  if (b->program_id == Param::fx_b_lfo_rate) {
    for (int t : b_types_without_lfo)
      if (t == type) return false;
  }
  if (b->program_id == Param::fx_b_delay)
    return type >= b_first_delay_type && type <= b_last_delay_type;
  return true;
}
