#pragma once

#include <FL/Enumerations.H>

class Fl_Widget;
class Fl_Menu_;
struct Fl_Menu_Item;

// How readable a text is against what is behind it, from the colours the
// toolkit resolves at the moment of asking (the theme colours a user chose
// included). The ratio is the usual accessibility measure: relative
// luminance of linearised sRGB channels, L = 0.2126 R + 0.7152 G + 0.0722 B,
// and (L1 + 0.05) / (L2 + 0.05) with the lighter colour on top, so it runs
// from 1 (same colour) to 21 (black on white).
namespace Contrast {

// What a text must reach: enabled texts 4.5:1, disabled (greyed) ones 3:1.
constexpr double enabled_minimum = 4.5;
constexpr double disabled_minimum = 3.0;

// 0 for black to 1 for white.
double relative_luminance(Fl_Color c);
double contrast_ratio(Fl_Color a, Fl_Color b);

// A text as the toolkit draws it: its colour and the colour it is drawn on,
// both after the greying of inactive widgets, and whether it counts as
// disabled text.
struct Text_Colours {
  Fl_Color text = FL_FOREGROUND_COLOR;
  Fl_Color back = FL_BACKGROUND_COLOR;
  bool disabled = false;
  double ratio() const { return contrast_ratio(text, back); }
  double minimum() const { return disabled ? disabled_minimum : enabled_minimum; }
  bool readable() const { return ratio() >= minimum(); }
};

// The colour drawn behind a widget's own area: its box filled in its colour
// (the selection colour for a pressed button), else whatever its parents
// fill there, up to the window.
Fl_Color back_colour(const Fl_Widget& w);

// Whether the scheme shades the widget's fill (the glossy boxes of "gleam",
// the gradients of "plastic" and "gtk+"): parts of its label then lie on
// lighter or darker colours than back_colour gives, and in a small widget
// the whole label may lie on the shading.
bool shaded_fill(const Fl_Widget& w);

// The widget's label: inside its box it lies on the widget's own fill,
// outside it (aligned left, above, ...) on the parent's.
Text_Colours label_colours(const Fl_Widget& w);

// The text a widget shows in its field (input, value output, browser lines,
// the chosen item of a choice): the text colour on the widget's colour.
Text_Colours text_colours(const Fl_Widget& w);

// A selected line or marked text of a widget: the toolkit fills the
// selection colour and picks a text colour against it (fl_contrast).
Text_Colours selected_text_colours(const Fl_Widget& w);

// An item of a menu that pops up from m (a menu bar, a choice, a menu
// button), drawn normally or highlighted under the pointer, with the rules
// the toolkit's menu window applies (inactive items greyed, a highlight that
// does not stand out from the menu replaced by white).
Text_Colours menu_item_colours(const Fl_Menu_& m, const Fl_Menu_Item& item, bool highlighted);

// The colour nearest to `text` (same hue and saturation, other lightness)
// that stands at least `minimum` against `back`; `text` itself when it does,
// black or white (the better) when no colour reaches it.
// For colours the program derives, never for the colours a user chose.
Fl_Color readable_on(Fl_Color text, Fl_Color back, double minimum = enabled_minimum);

// The toolkit greys a disabled text to a third of its colour and two thirds
// of the background colour, which never stands 3:1 on anything. Widgets that
// draw their disabled text themselves use this colour: the toolkit's grey,
// moved just far enough to be read on back.
Fl_Color disabled_text(Fl_Color text, Fl_Color back);

// The program draws plain labels greyed from the foreground colour (of
// disabled widgets and menu items) in disabled_text(foreground, background)
// instead of the toolkit's grey; other colours are drawn as given. Installed
// once the theme is applied (the settings screen does it).
Fl_Color drawn_label_colour(Fl_Color given);
void draw_disabled_labels_readably();

// Widgets that draw their texts in colours of their own say which, so that
// text_colours and selected_text_colours report what is on the screen.
class Own_Text_Colours {
 public:
  virtual Text_Colours drawn_text(bool selected) const = 0;

 protected:
  ~Own_Text_Colours() = default;
};

}  // namespace Contrast
