#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/Device_Job.h"
#include "library/Restore_Plan.h"

class PXK;

// Writes a bank file back into the device: every program to its user
// location (the program upload, closed loop with ACK/NAK and resends when
// configured, open loop otherwise), every multisetup (sent as the device's
// current multisetup, then stored under its number) and every user
// arpeggiator pattern (stored at its number by the device itself).
//
// One item at a time, paced by the scheduler; the progress window shows
// the item and its Cancel stops between items. While it runs, the device's
// dumps and handshakes come here (Dump_Listener) instead of to the device
// object, so the editor's own images and flags stay as they are. Before the
// first multisetup the device's current multisetup is read, and it is sent
// back after the last one, so the device's current state ends as it began.
// At the end one report says what was written and what failed, and the
// user bank's name tables and lists are brought up to date for what was
// written; a pattern the pattern editor holds that was overwritten is shown
// there as the device now has it. GUI thread only.
class Device_Restore : public Device_Job {
 public:
  // Why an item was not written.
  struct Failure {
    std::string item;    // "program 12"
    std::string reason;  // "the device refused it (NAK)"
  };

  // The "Restore device..." menu entry: asks for a file in the export
  // directory and goes on as restore_file().
  static void menu_entry();
  // Reads the file, asks the questions and starts. True when a restore has
  // started (it then runs on the scheduler).
  static bool restore_file(const std::string& path);
  // The restore that runs; null when none does.
  static Device_Restore* running();
  // Ends a running restore at once, without a report and without touching
  // the device object (the process or a test ends).
  static void abandon();

  Device_Restore(PXK& device, Restore_Plan plan);
  ~Device_Restore() override;
  Device_Restore(const Device_Restore&) = delete;
  Device_Restore& operator=(const Device_Restore&) = delete;

  // Dump_Listener: what the device says while the restore runs.
  void program_packet(const uint8_t* m, std::size_t length) override;
  void setup_dump(const uint8_t* m, std::size_t length) override;
  void arp_dump(const uint8_t* m, std::size_t length) override;
  void ack(int packet) override;
  void nak(int packet) override;
  void eof() override;
  void cancel() override;

  // ---- Device_Job ----
  bool in_progress() const override { return !finished_; }
  void end_now() override;

  // Resends of one packet the device refused before its item fails.
  static constexpr int resends = 3;
  // Items in a row that get no answer at all before the restore stops:
  // the device is gone, and waiting out every item would take minutes.
  static constexpr int silent_items_to_stop = 3;
  // Time a single message gets on the line beyond its bytes before the
  // next one is sent (the device stores what it took meanwhile).
  static constexpr double settle_seconds = 0.05;
  // The restore's own step while it waits for the device.
  static constexpr double tick_seconds = 0.002;

 private:
  enum class Phase {
    next,           // about to start the next item
    reading_setup,  // the device's current multisetup was asked for
    handshake,      // a closed-loop program upload waits for ACK or NAK
    settling,       // sent; waiting for the line (and a refusal) before going on
    draining,       // an item failed: what the device still says about it is let pass
    putting_back,   // the device's multisetup is going back to it
    done,
  };

  // Whether the device is free for a restore; says why not.
  static bool can_start();
  enum Timer { tick_timer };
  void timer_fired(int timer) override;
  // Puts the device's multisetup back at once; the report follows at the
  // next step.
  void device_ending(PXK& device) override;
  void tick();
  void start_next();
  std::string item_text(std::size_t index) const;
  void start_job(const Restore_Plan::Job& job);
  bool send(const std::vector<uint8_t>& message, uint8_t sub_command);
  bool room_for(const Restore_Plan::Job& job) const;
  void send_program_packet(int k);
  void settle_for(std::size_t bytes);
  void item_written();
  void item_failed(const std::string& reason, bool silent = false);
  void put_back_setup();
  void finish();
  void update_names(const Restore_Plan::Job& job);
  std::string report() const;

  Restore_Plan plan_;
  Phase phase_ = Phase::next;
  bool finished_ = false;  // the report is out
  std::size_t index_ = 0;  // the item being worked on
  bool closed_ = true;     // closed-loop upload (from the preferences)
  int device_id_ = 0;      // written into every message sent
  double deadline_ = 0.0;
  int packet_ = -1;  // closed loop: the packet last sent (0 the header)
  int answer_ = -1;  // the packet number its ACK or NAK carries
  int naks_ = 0;
  int silent_in_row_ = 0;
  bool setup_read_ = false;     // the device's multisetup is known
  bool setup_changed_ = false;  // a multisetup has been sent since
  std::vector<uint8_t> original_setup_;
  bool cancelled_ = false;
  bool stopped_ = false;      // the device stopped answering
  bool device_gone_ = false;  // the device object ended or was replaced meanwhile
  bool put_back_failed_ = false;
  int written_[3] = {0, 0, 0};  // programs, multisetups, patterns
  std::vector<Failure> failures_;
  // The programs written that need a sound ROM the device lacks, by ROM.
  std::vector<Restore_Plan::Missing_Rom> written_missing_;
  std::size_t not_sent_ = 0;  // items left when the restore ended early
  bool programs_named_ = false;
  bool patterns_named_ = false;
  // The restored image of the pattern the pattern editor holds, if written.
  std::vector<uint8_t> held_pattern_;
};
