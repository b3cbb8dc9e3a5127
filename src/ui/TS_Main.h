#pragma once

#include <FL/Fl_Group.H>

// The main tab's editor: the channel, controller and layer-strip sections
// of its channel face, and the master sections of its master face, of which
// one is shown at a time ("Maste&r").
class TS_Main : public Fl_Group {
 public:
  TS_Main(int x, int y, int w, int h);

  // The group each face's controls are built into.
  Fl_Group* channel_face() const { return channel_face_; }
  Fl_Group* master_face() const { return master_face_; }
  void show_master_face(bool master);
  bool master_face_shown() const;

 private:
  Fl_Group* channel_face_;
  Fl_Group* master_face_;
};
