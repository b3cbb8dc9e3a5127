#pragma once

#include <cstddef>
#include <deque>
#include <unordered_set>

class Program_Dump;

// One recorded change: the parameter and the value to put back (-999 when
// the parameter was absent).
struct Undo_Entry {
  int id;
  int value;
  int layer;
  int group = 0;  // entries of one nonzero group are undone and redone together
};

// The undo and redo lists of one program image, newest entry at the front.
// Envelope segments (rate and level) are recorded and replayed as pairs.
// Between begin_group and end_group every change is recorded into one step
// (each parameter once, with the value it had before the step), which undo
// and redo replay as a whole.
// Entries are replayed through the device object's parameter edit path
// (model_host), so the device receives restored values as ordinary edits.
class Undo_History {
 public:
  // The undo list is trimmed to this many entries at the start of an undo.
  static constexpr std::size_t limit = 10000;

  // Records the current value of (id, layer) of dump before it changes.
  void record(const Program_Dump& dump, int id, int layer);
  // Restores the newest entry (both halves of an envelope pair) in dump.
  void undo(Program_Dump& dump);
  void redo(Program_Dump& dump);
  // Empties both lists (the controls are left to the caller).
  void clear();
  // Opens and closes one step for many changes (a take, a blend).
  void begin_group();
  void end_group();
  bool group_open() const { return open_group_ != 0; }

  // True when the newest undo entry is for (id, layer) and, while a step
  // is open, belongs to that step.
  bool newest_is(int id, int layer) const;
  const std::deque<Undo_Entry>& undo_list() const { return undo_; }
  const std::deque<Undo_Entry>& redo_list() const { return redo_; }
  // For tests and tools that build long histories quickly.
  void push_undo(const Undo_Entry& e) { undo_.push_front(e); }

  // The two ids of the envelope pair id belongs to; false for other ids.
  static bool envelope_pair(int id, int& first, int& second);

 private:
  // Writes value through the parameter edit path (or straight into dump
  // when no device object is installed).
  static void replay(Program_Dump& dump, const Undo_Entry& e);
  // The editor shows the last entry handled.
  static void refresh(Program_Dump& dump, const Undo_Entry& e);

  // Replays the whole step at the front of from (undo or redo).
  void replay_group(Program_Dump& dump, std::deque<Undo_Entry>& from, std::deque<Undo_Entry>& to);
  bool in_open_group(int id, int layer) const;

  std::deque<Undo_Entry> undo_;
  std::deque<Undo_Entry> redo_;
  int open_group_ = 0;
  int last_group_ = 0;
  // (id, layer) pairs already recorded in the open step.
  std::unordered_set<int> group_keys_;
};

// The menu entries and buttons: without a loaded program they only report
// that there is nothing to do.
void undo_edit(Program_Dump* edit_buffer);
void redo_edit(Program_Dump* edit_buffer);
