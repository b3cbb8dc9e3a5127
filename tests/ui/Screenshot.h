#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

// libpng reports errors by longjmp; nothing of the caller's lives across it.
inline bool write_png_rows(FILE* f, int w, int h, const std::vector<unsigned char>& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_init_io(png, f);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rgb[static_cast<std::size_t>(y) * w * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes what a shown window looks like now as a PNG under the build
// folder's screenshots/, so that a person can look at every window.
inline bool write_screenshot(Fl_Window* w, const std::string& name) {
  if (!w || !w->shown()) return false;
  // Drawn into an image of its own rather than read from the screen: on a
  // display shared by tests running side by side, other windows may lie on
  // top of this one.
  Fl::check();
  Fl_Image_Surface surface(w->w(), w->h());
  surface.set_current();
  surface.draw(w);
  Fl_RGB_Image* image = surface.image();
  Fl_Display_Device::display_device()->set_current();
  if (!image || image->d() < 3) {
    delete image;
    return false;
  }
  const int depth = image->d();
  const unsigned char* pixels = reinterpret_cast<const unsigned char*>(image->data()[0]);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w->w()) * w->h() * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w->w()) * w->h(); ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels[i * depth + c];
  delete image;
  const std::string dir = std::string(TESSARAN_BINARY_DIR) + "/screenshots";
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/" + name + ".png";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = write_png_rows(f, w->w(), w->h(), rgb);
  std::fclose(f);
  return ok;
}
