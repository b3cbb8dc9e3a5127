#pragma once

#include <string>

class PXK;

// Copies, saves and the other whole-program actions on the device object's
// program: layer copies in the image, the device's copy commands with the
// name tables kept in step, storing the edit buffer, starting over and
// randomize, and the questions they ask first.
class Program_Copies {
 public:
  // Copy kinds shared by the copy dialogs and copy().
  enum Copy_Code {
    copy_program_code = 32,
    copy_arp_settings_code = 34,
    copy_voice = 37,
    copy_voice_common = 38,
    copy_filter = 39,
    copy_lfos = 40,
    copy_envelopes = 41,
    copy_patchcords = 42,
    copy_arp_pattern_code = 43,
    save_program = 45,
  };

  explicit Program_Copies(PXK& device) : p(device) {}
  Program_Copies(const Program_Copies&) = delete;
  Program_Copies& operator=(const Program_Copies&) = delete;

  // One copy of the kind code (layer kinds: source and target layers;
  // program kinds: locations; rom is the source ROM of an arpeggiator
  // settings copy).
  void copy(int code, int source, int target, int rom = 0);
  // The question before a program copy or save (kind 32 or 45) onto user
  // location target, when that location holds another program: "Overwrite
  // 010 Str:Fast Hit 10?". Empty when nothing would be lost (the program's
  // own location).
  std::string overwrite_question(int code, int target) const;
  // A program copy or save onto target: asks the question above (Cancel,
  // the default, writes nothing), then carries it out. A save stores the
  // edit buffer under category (3 characters) and name (12) when given.
  // True when it was carried out.
  bool store_to(int code, int target, const char* category = nullptr, const char* name = nullptr);
  // "010 Str:Fast Hit 10": a user location and the name it holds.
  std::string user_program_words(int number) const;
  // The quick save: the edit buffer back into its own location.
  void quick_save();
  // Back to the program as last received or stored, after asking.
  void start_over();
  // The "Randomize" action.
  void randomize();
  // The program asked for is a random one: it arrives as an edited program
  // with no place in the name tables.
  bool randomized() const { return randomized_; }
  void set_randomized(bool on) { randomized_ = on; }
  // The question before unsaved edits are thrown away (kind 0 replacing
  // the program, 1 exit, 2 another device): 0 Cancel, 1 Dismiss (or nothing
  // to ask), 2 Save.
  int ask_dismiss_changes(int kind);
  // What the device object had scheduled for its copies does not run on
  // the next one.
  void cancel_timeouts();

 private:
  // Copies the present parameters low ... high of one layer of the edit
  // buffer to another layer and sends them in groups of at most 41; returns
  // the number of parameters sent.
  int send_range(int low, int high, int source, int target);
  void store_program(int target);
  void copy_loaded_program(int target);
  static void basic_channel_restore_timeout(void* self);

  PXK& p;
  bool randomized_ = false;
};
