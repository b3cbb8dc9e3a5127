#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/Device_Job.h"
#include "library/Midi_Outbox.h"
#include "library/Program_Reception.h"
#include "library/Program_Upload.h"
#include "model/Bank_File.h"

class PXK;

// "Back up device...": everything the device holds in its user memory, in
// one bank file. In order: the device's current multisetup (kept only to be
// put back at the end), every user program, every stored multisetup (each
// loaded with the copy command, then requested) and the user arpeggiator
// patterns. Each dump is checked before it is kept and asked for again when
// it fails (three tries in all); the file is the dumps exactly as the device
// sent them, written atomically once everything is in.
//
// A user program is asked for by its number. A device that answers that
// with CANCEL or not at all gets the program selected on the basic channel
// and its edit buffer requested instead, for the rest of the bank; such a
// dump says 7F 7F (the edit buffer) in its header, which becomes the
// program's number so that the file restores to the right place. Whatever
// the backup changed on the device (the current multisetup, the channel's
// program, the edit buffer with the user's unsaved edits) is put back at
// the end, after a success, a failure and a cancel alike, and at once when
// the device object goes away while the backup runs.
//
// It runs on the scheduler (GUI thread) and takes the device's dumps and
// handshakes as the dump listener while it runs; the editor's images and
// its exchange flags are left alone, and input to the main window is
// blocked until it ends. One backup at a time.
class Device_Backup : public Device_Job {
 public:
  static constexpr int user_patterns = 100;
  // A dump that fails its checks is asked for twice more before the backup
  // gives up.
  static constexpr int tries = 3;

  enum class Outcome { running, written, cancelled, failed };
  struct Counts {
    int programs = 0;
    int multisetups = 0;
    int patterns = 0;
  };

  // The File menu's entry. Refuses in the status line without a
  // synchronised device ("*** Must be connected.") or while a
  // synchronisation, a program transfer or another whole-device transfer
  // runs; otherwise proposes the file name, and starts when the user chose
  // a file. True when a backup started.
  static bool start();
  // Saving a bank device: the same backup, into path without asking, the
  // file there before kept as "<path>.bak". The status line says where it
  // went ("Bank saved to ..."); no message waits for the user. done(written)
  // is called as the backup ends. True when it started.
  static bool start_to(const std::string& path, std::function<void(bool written)> done);
  // The backup running now or the last one that ran; null before the first
  // and once a restore has started since (the program holds one job).
  static Device_Backup* current();
  // Ends a running backup at once, without a file and without touching the
  // device (a test ends). A backup whose device object ends puts the device
  // back first.
  static void abandon();
  // "<model> YYYY-MM-DD HHMM.syx"; characters that cannot be part of a file
  // name become "_".
  static std::string suggested_name(const std::string& model, const std::tm& local);

  ~Device_Backup() override;
  Device_Backup(const Device_Backup&) = delete;
  Device_Backup& operator=(const Device_Backup&) = delete;

  bool running() const { return phase_ != Phase::done; }
  Outcome outcome() const { return outcome_; }
  const std::string& path() const { return path_; }
  // What the user was told at the end.
  const std::string& report() const { return report_; }
  const Counts& fetched() const { return fetched_; }
  // Whether programs were fetched through the edit buffer.
  bool used_fallback() const { return fallback_; }
  // Items in the order fetched (the file's content when written).
  const Bank_File& bank() const { return bank_; }

  // ---- Dump_Listener ----
  void program_packet(const uint8_t* m, std::size_t length) override;
  void setup_dump(const uint8_t* m, std::size_t length) override;
  void arp_dump(const uint8_t* m, std::size_t length) override;
  void ack(int packet) override;
  void nak(int packet) override;
  void eof() override;
  void cancel() override;

  // ---- Device_Job ----
  bool in_progress() const override { return running(); }
  void end_now() override;

 private:
  enum class Phase { fetching, restoring, done };
  // The kinds of item, in the order they are fetched.
  enum class Step { current_setup, program, setup, pattern, end };

  // The timers.
  enum Timer { reply_timer, request_timer };

  Device_Backup(PXK& device, std::string path);
  void begin();
  // The device object, when the backup can go on with it; otherwise the
  // backup is abandoned.
  PXK* live_device();
  void device_ending(PXK& device) override;
  void timer_fired(int timer) override;

  // The item being fetched.
  int step_count(Step step) const;
  std::string item_label() const;  // progress window: "Program 12 of 512"
  std::string item_name() const;   // messages: "program 12"
  void request_item();
  void send_request();
  void item_kept();
  void item_bad(const std::string& reason);
  void next_item();
  void use_fallback();
  void arm_timer(bool upload);
  void timed_out();

  // The end: the device's state back, then the file and the report.
  void fail(const std::string& reason);
  void begin_restore();
  // The multisetup and the channel's program, into the outbox.
  void post_put_back(const PXK& device);
  void stop_sending();
  void put_back_now(const PXK& device);
  void end_abandoned();
  void finish();
  bool write_file();
  bool keep_earlier_file();
  void report_end();
  // "Fetched 3 programs, 0 multisetups, 0 patterns" (without "Fetched ": false).
  std::string fetched_text(bool fetched) const;

  std::string path_;
  std::string model_;
  Phase phase_ = Phase::fetching;
  Outcome outcome_ = Outcome::running;
  std::string report_;
  std::string failure_;

  Step step_ = Step::current_setup;
  int index_ = 0;  // number of the item within its step
  int try_ = 0;    // tries of the item so far, the one under way included
  int done_ = 0;   // items finished
  int total_ = 0;
  int programs_ = 0;
  int setups_ = 0;
  bool closed_download_ = false;
  bool closed_upload_ = false;
  int packet_delay_ms_ = 0;
  bool waiting_ = false;  // a request of the item is out, its reply not yet in
  bool fallback_ = false;
  bool touched_ = false;  // the device's multisetup or selection was changed
  std::string mismatch_;  // a reply that was not the one asked for

  Program_Reception reception_;  // the program dump coming in

  std::vector<uint8_t> initial_setup_;
  Bank_File bank_;
  Counts fetched_;

  // What goes back to the device at the end.
  Midi_Outbox outbox_;
  Program_Upload upload_{outbox_};
  bool finish_when_sent_ = false;
  bool restore_problem_ = false;
  // Saving a bank: the earlier file kept, the end told to the saver.
  bool bank_save_ = false;
  std::function<void(bool)> when_done_;
};
