// The envelope editors of the four voice editors.

#include "ui/Editor_UI.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/widgets/Envelope_Editor.h"

void Editor_UI::set_envelope_sync(bool on) {
  if (on == envelope_sync_) return;
  envelope_sync_ = on;
  // Every editor's sync button shows the shared flag.
  for (TS_Layer_Editor* voice : voice_editors_)
    if (voice) voice->envelope_editor()->redraw();
}

// The editor the change came from is left out, as it already has the view. Turning sync on aligns
// nothing by itself; the views meet at the next change reported here.
void Editor_UI::envelope_view_changed(const Envelope_Editor& from) {
  if (!envelope_sync_) return;
  for (TS_Layer_Editor* voice : voice_editors_)
    if (voice && voice->envelope_editor() != &from) voice->envelope_editor()->set_view(from.view());
}
