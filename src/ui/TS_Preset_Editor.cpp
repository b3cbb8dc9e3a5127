#include "ui/TS_Preset_Editor.h"

TS_Preset_Editor::TS_Preset_Editor(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  normal_face_ = new Fl_Group(x, y, w, h);
  normal_face_->end();
  links_face_ = new Fl_Group(x, y, w, h);
  links_face_->end();
  links_face_->hide();
  end();
}

void TS_Preset_Editor::show_links_face(bool links) {
  if (links) {
    normal_face_->hide();
    links_face_->show();
  } else {
    links_face_->hide();
    normal_face_->show();
  }
}

bool TS_Preset_Editor::links_face_shown() const { return links_face_->visible(); }
