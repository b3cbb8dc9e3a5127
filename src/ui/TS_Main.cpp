#include "ui/TS_Main.h"

TS_Main::TS_Main(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  channel_face_ = new Fl_Group(x, y, w, h);
  channel_face_->end();
  master_face_ = new Fl_Group(x, y, w, h);
  master_face_->end();
  master_face_->hide();
  end();
}

void TS_Main::show_master_face(bool master) {
  if (master) {
    channel_face_->hide();
    master_face_->show();
  } else {
    master_face_->hide();
    channel_face_->show();
  }
}

bool TS_Main::master_face_shown() const { return master_face_->visible(); }
