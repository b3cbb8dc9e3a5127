#pragma once

#include <string>
#include <vector>

#include "app/Screen_Views.h"

// What the core shows of the multisetup browser and its "Save as" name. The window that shows it
// implements it; while none does, the core speaks to an instance that does nothing.
class Setup_View {
 public:
  virtual ~Setup_View() = default;

  // The multisetup browser filled anew with these lines ("%02d: name").
  virtual void set_setup_names(const std::vector<std::string>& /*lines*/) {}
  // The multisetup browser: line (1-based) selected, line text replaced,
  // browser (in)active; the "Save as" name field.
  virtual void select_setup_line(int /*line*/) {}
  virtual void set_setup_line(int /*line*/, const std::string& /*text*/) {}
  virtual void set_setup_browser_active(bool /*on*/) {}
  virtual void set_setup_name_field(const std::string& /*name*/) {}
};

inline constexpr Screen_Part<Setup_View, &Screen_Views::setup_view> setup_view{};
