#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Program_Dump;

// Blending the edit buffer toward another program: at 0 the edit buffer as
// it was when the blend started, at 1 the other program. Continuous
// parameters move along the line between the two (rounded to whole steps,
// kept in their range); discrete ones switch at the half-way point, or stay,
// by kind. The name stays, and so do a sound and its ROM selector when the
// two programs take the sound from different ROMs.
class Program_Blend {
 public:
  // The kinds of parameters that switch rather than move.
  enum class Kind {
    continuous,
    sounds,        // instruments, riffs, arpeggiator patterns, linked programs
    filter_types,  // filter types
    cords,         // patchcord sources and destinations
    modes,         // choices, buttons, envelope modes
    kept,          // never blended: the name, unedited bytes
  };
  // Which discrete kinds switch at the half-way point.
  struct Switches {
    bool sounds = true;
    bool filter_types = true;
    bool cords = true;
    bool modes = true;
  };

  static Kind kind_of(int id);

  Program_Blend();
  ~Program_Blend();
  Program_Blend(const Program_Blend&) = delete;
  Program_Blend& operator=(const Program_Blend&) = delete;

  // Starts a blend from edit toward other (both copied); the step the edits
  // go into opens with the first move.
  void start(const Program_Dump& edit, const Program_Dump& other);
  bool started() const { return start_ != nullptr; }
  // The blended value of (id, layer) at position 0-1; the start's value for
  // what does not blend.
  int value_at(int id, int layer, double position, const Switches& switches) const;
  // Moves edit to position: every parameter whose blended value differs
  // from the edit buffer's goes through the ordinary edit path (the device
  // hears only those) and shows in its control. What the way to the device
  // cannot take at once follows as it has room, each parameter with its
  // newest value only. The first move of a drag opens one undo step;
  // release closes it once the last value went out. Returns the number of
  // parameters that change (-1: refused in edit-all mode).
  int move(Program_Dump& edit, double position, const Switches& switches);
  void release(Program_Dump& edit);
  // Parameters of the last move not sent yet.
  int pending() const { return pending_count_; }
  // How often the values that did not fit are tried again.
  static constexpr double resend_interval = 0.01;
  // The edit buffer still holds what the last move left (nobody edited it
  // since): a new drag goes on from the same start.
  bool continues(const Program_Dump& edit) const;

 private:
  struct Target {
    int id;
    int layer;  // -1: program parameter
    Kind kind;
    int min;
    int max;
  };
  int blended(const Target& t, double position, const Switches& switches) const;
  void flush(Program_Dump& edit);
  void drop_pending();
  static void flush_later(void* self);

  std::unique_ptr<Program_Dump> start_;
  std::unique_ptr<Program_Dump> other_;
  std::vector<Target> targets_;
  std::vector<uint8_t> left_;  // the edit buffer's bytes after the last write
  std::vector<int> desired_;   // per target: the value still to send, or absent
  int pending_count_ = 0;
  Program_Dump* edit_ = nullptr;  // the image the pending values belong to
  bool released_ = false;         // the undo step closes when nothing is pending
};
