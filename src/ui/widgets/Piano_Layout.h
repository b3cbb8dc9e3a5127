#pragma once

#include <FL/Enumerations.H>

// Measures of the big keyboard shared by its keys (Piano.cpp) and its range
// bars (Piano_Ranges.cpp).
namespace piano_layout {

constexpr int left_margin = 10;
constexpr int key_top = 11;
constexpr int key_height = 32;
constexpr int black_height = 20;
constexpr int white_step = 12;  // a white key and the gap beside it
constexpr int black_width = 7;
constexpr int keyboard_width = 900;
constexpr int handle_w = 7;
constexpr int handle_h = 8;

// The range area and the labels are repainted on their own.
constexpr uchar damage_labels = FL_DAMAGE_USER2;
constexpr uchar damage_ranges = FL_DAMAGE_SCROLL;

constexpr Fl_Color area_colour = 49;

}  // namespace piano_layout
