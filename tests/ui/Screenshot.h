#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

// Writes what a shown window looks like now as a PNG under the build
// folder's screenshots/, so that a person can look at every window.
inline bool write_screenshot(Fl_Window* w, const std::string& name) {
  if (!w || !w->shown()) return false;
  // A window shown just now is mapped and exposed by the server in its own
  // time: give the toolkit a moment to draw it.
  for (int i = 0; i < 10; ++i) Fl::wait(0.02);
  w->redraw();
  Fl::flush();
  Fl::check();
  w->make_current();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w->w()) * w->h() * 3);
  if (!fl_read_image(rgb.data(), 0, 0, w->w(), w->h())) return false;
  const std::string dir = std::string(TESSARAN_BINARY_DIR) + "/screenshots";
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/" + name + ".png";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, w->w(), w->h(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < w->h(); ++y)
      png_write_row(png, &rgb[static_cast<std::size_t>(y) * w->w() * 3]);
    png_write_end(png, nullptr);
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  std::fclose(f);
  return ok;
}
