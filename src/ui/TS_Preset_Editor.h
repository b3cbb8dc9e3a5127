#pragma once

#include <FL/Fl_Group.H>

// The program tab's editor: arpeggiator, riff, tuning and program
// patchcords on its normal face, the two links on its links face
// ("&Links"), one face shown at a time.
class TS_Preset_Editor : public Fl_Group {
 public:
  TS_Preset_Editor(int x, int y, int w, int h);

  Fl_Group* normal_face() const { return normal_face_; }
  Fl_Group* links_face() const { return links_face_; }
  void show_links_face(bool links);
  bool links_face_shown() const;

 private:
  Fl_Group* normal_face_;
  Fl_Group* links_face_;
};
