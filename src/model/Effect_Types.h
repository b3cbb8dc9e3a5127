#pragma once

// The two effect processors of a program (ids 1153-1168) and of the
// multisetup's master effects (513-528): their type names, the defaults a
// newly chosen type brings along, which ids the shared effect controls are
// bound to, and which of those controls a type uses.

enum class Effect { a, b };

// Value 0 of the program's type lists: use the multisetup's master effect.
constexpr const char* master_a_text = "Master A";
constexpr const char* master_b_text = "Master B";

// Type name: value 0 is "Master A"/"Master B" (program lists only), 1-44 and
// 1-32 the effect types; nullptr outside.
const char* effect_type_text(Effect effect, int type);
// Highest type value of each processor.
int effect_type_max(Effect effect);

// ---- Defaults ---------------------------------------------------------------
// Choosing an effect type loads that type's defaults into the parameters that
// depend on it: A: decay, damping; B: feedback, LFO rate, delay.
constexpr int max_effect_dependents = 3;

// Writes the defaults of a type into values and returns how many there are
// (2 for A, 3 for B). Type 0 and types outside the tables give zeros.
int effect_defaults(Effect effect, int type, int values[max_effect_dependents]);

// Receives the default values: puts them into the knobs without their
// callbacks and into the image without undo. They are not sent to the device.
class Param_Setter {
 public:
  virtual ~Param_Setter() = default;
  virtual void set(int id, int value) = 0;
};

// When type_id is an effect type parameter (1153, 1160, 513 or 520), hands
// every dependent (id, default) of the type to setter and returns their
// number; any other id does nothing and returns 0.
int apply_effect_defaults(int type_id, int type, Param_Setter& setter);

// ---- Binding of the effect controls -----------------------------------------
// The effect controls are one set of widgets; each is bound either to a
// program effect id or to the master effect id of the same role.
struct Effect_Binding {
  int program_id;
  int master_id;
  Effect effect;  // the processor whose type decides whether the control is used
  const char* role;
};
constexpr int effect_binding_count = 16;
extern const Effect_Binding effect_bindings[effect_binding_count];

// The master id of a program effect id and back; 0 when the id is not one.
int master_effect_id(int program_id);
int program_effect_id(int master_id);
// The id a control with the given program id is bound to for an FX control
// channel (-1 = master effects).
int bound_effect_id(int program_id, int fx_channel);
// The controls follow the master effects when the FX control channel is
// -1, the program's effects otherwise.
bool effects_bound_to_master(int fx_channel);
// The section may be edited only when it follows the master effects or the
// FX control channel is the selected channel.
bool effects_section_active(int fx_channel, int selected_channel);
// Whether a control (program or master effect id) is in use with the type
// of its processor. The type choices themselves are always active; a
// program's type 0 ("Master A"/"Master B") leaves its knobs inactive.
bool effect_control_active(int control_id, int type);
