#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Program_Blend.h"
#include "model/Program_Compare.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Hor_Value_Slider;
class Fl_Choice;
class Fl_Double_Window;
class Fl_Hold_Browser;
class Fl_Input;
class Fl_Widget;
class Main_Window;
class Program_Dump;

// The "Compare" window: the edit buffer beside another program (the
// program as loaded, or an entry of the program library), every parameter
// that differs listed by layer and section with both values. A click on a
// row shows that parameter's control in the main window; "Take" copies the
// other program's values of a row, a section or a layer into the edit
// buffer as one undoable edit. "Blend" moves the edit buffer toward the
// other program (0 %: the edit buffer as the blend started, 100 %: the
// other program), each drag one undoable edit. The list follows the edit
// buffer while the window is open.
class Compare_Window {
 public:
  static constexpr int width = 640;
  static constexpr int height = 530;
  // How often an open window looks whether the edit buffer changed.
  static constexpr double follow_interval = 0.2;

  enum class Source { as_loaded, library };
  enum class Scope { row, section, layer };

  // show_control shows the control of (id, layer) in the main window.
  explicit Compare_Window(std::function<void(int id, int layer)> show_control);
  ~Compare_Window();
  Compare_Window(const Compare_Window&) = delete;
  Compare_Window& operator=(const Compare_Window&) = delete;

  void show();
  void hide();
  Fl_Double_Window* window() const { return window_; }

  // Compares again now (the window does this by itself while it is open).
  void refresh();
  void set_source(Source source);
  // The newest library entry whose name matches the glob text (as the
  // library's filter takes it) becomes the other program.
  bool choose_library_entry(const std::string& text);
  // The differences shown, and the one a line of the list stands for (-1
  // for the group headings).
  const std::vector<Program_Difference>& differences() const { return rows_; }
  int row_of_line(int line) const;
  // Selects the line of a row as a click does, showing its control.
  void select_row(int index);
  int selected_row() const;
  // "Take row", "Take section", "Take layer" on the selected row.
  void take(Scope scope);

  Fl_Hold_Browser* list() const { return list_; }
  Fl_Box* summary() const { return summary_; }
  Fl_Choice* source_choice() const { return source_; }
  Fl_Input* library_input() const { return library_input_; }
  Fl_Button* take_button(Scope scope) const;

  // The blend slider at percent, as a drag of the hand moves it (release:
  // the drag ends there), and the check boxes of the kinds that switch.
  void blend_to(int percent, bool release);
  Fl_Hor_Value_Slider* blend_slider() const { return blend_; }
  Fl_Check_Button* blend_switch(Program_Blend::Kind kind) const;

  // Selects the tab that holds the control of (id, layer) in main, brings
  // its face forward and gives it the keyboard focus; false when no control
  // shows the parameter.
  static bool show_control_in(Main_Window& main, int id, int layer);

 private:
  const Program_Dump* other() const;
  void fill_list();
  void update_buttons();
  bool edit_buffer_changed() const;
  static void follow(void* self);
  static void source_changed(Fl_Widget*, void* self);
  static void library_entered(Fl_Widget*, void* self);
  static void line_clicked(Fl_Widget*, void* self);
  static void take_pressed(Fl_Widget* w, void* self);
  static void close_pressed(Fl_Widget*, void* self);
  static void blend_moved(Fl_Widget*, void* self);

  std::function<void(int, int)> show_control_;
  Fl_Double_Window* window_ = nullptr;
  Fl_Choice* source_ = nullptr;
  Fl_Input* library_input_ = nullptr;
  Fl_Box* names_ = nullptr;
  Fl_Hold_Browser* list_ = nullptr;
  Fl_Box* summary_ = nullptr;
  Fl_Button* take_row_ = nullptr;
  Fl_Button* take_section_ = nullptr;
  Fl_Button* take_layer_ = nullptr;
  Fl_Button* close_ = nullptr;
  Fl_Hor_Value_Slider* blend_ = nullptr;
  Fl_Check_Button* switch_sounds_ = nullptr;
  Fl_Check_Button* switch_filters_ = nullptr;
  Fl_Check_Button* switch_cords_ = nullptr;
  Fl_Check_Button* switch_modes_ = nullptr;
  Program_Blend blend_state_;
  // The other program's bytes the blend started toward.
  std::vector<uint8_t> blend_other_;

  Source source_kind_ = Source::as_loaded;
  std::unique_ptr<Program_Dump> library_program_;
  std::string library_label_;
  std::vector<Program_Difference> rows_;
  std::vector<int> line_rows_;  // per list line (from 1): row index or -1
  // What the list was computed from: the edit buffer's bytes and the other
  // program, so that the window compares again only when one changed.
  std::vector<uint8_t> compared_bytes_;
  const Program_Dump* compared_other_ = nullptr;
  int selection_id_ = -1;  // the parameter of the selected row
  int selection_layer_ = 0;
  std::string names_text_;
  std::string summary_text_;
};
