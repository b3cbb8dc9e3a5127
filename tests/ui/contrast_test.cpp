// The contrast measure, and the texts of the program that must stay readable
// in the default colours.

#include <gtest/gtest.h>
// After the test framework: the toolkit's X headers define names it uses.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "ui/Contrast.h"

namespace {

TEST(Contrast_Measure, RatiosOfKnownPairs) {
  struct Case {
    Fl_Color a, b;
    double ratio;
  };
  const Case cases[] = {
      {FL_BLACK, FL_WHITE, 21.0},
      {FL_WHITE, FL_BLACK, 21.0},
      {fl_rgb_color(61, 124, 188), fl_rgb_color(61, 124, 188), 1.0},
      // Mid grey (119) on white is the classic pair just above 4.5.
      {fl_rgb_color(119, 119, 119), FL_WHITE, 4.48},
      {fl_rgb_color(118, 118, 118), FL_WHITE, 4.54},
      {fl_rgb_color(255, 0, 0), FL_WHITE, 4.0},
      {fl_rgb_color(0, 0, 255), FL_BLACK, 2.44},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Contrast::contrast_ratio(c.a, c.b), c.ratio, 0.01)
        << std::hex << c.a << " on " << c.b;
}

TEST(Contrast_Measure, ReadsTheColoursTheToolkitResolves) {
  // An index is measured as the toolkit holds it now, so a changed theme
  // colour changes the ratio.
  unsigned char r, g, b;
  Fl::get_color(FL_SELECTION_COLOR, r, g, b);
  Fl::set_color(FL_SELECTION_COLOR, 0, 0, 0);
  EXPECT_NEAR(Contrast::contrast_ratio(FL_SELECTION_COLOR, FL_WHITE), 21.0, 0.01);
  Fl::set_color(FL_SELECTION_COLOR, 255, 255, 255);
  EXPECT_NEAR(Contrast::contrast_ratio(FL_SELECTION_COLOR, FL_WHITE), 1.0, 0.01);
  Fl::set_color(FL_SELECTION_COLOR, r, g, b);
}

TEST(Contrast_Measure, ReadableOnKeepsPassingColoursAndMendsFailingOnes) {
  const Fl_Color grey = fl_rgb_color(140, 150, 145);
  const Fl_Color light = fl_rgb_color(243, 243, 227);
  const Fl_Color dark = fl_rgb_color(41, 48, 51);
  EXPECT_EQ(Contrast::readable_on(light, dark), light);
  for (double minimum : {3.0, 4.5, 6.0}) {
    const Fl_Color mended = Contrast::readable_on(light, grey, minimum);
    const double ratio = Contrast::contrast_ratio(mended, grey);
    EXPECT_GE(ratio, minimum);
    // The nearest colour that passes, not black or white outright.
    EXPECT_LT(ratio, minimum * 1.1) << minimum;
  }
  // Not even black stands 7:1 on this grey: the best there is.
  EXPECT_EQ(Contrast::readable_on(light, grey, 7.0), FL_BLACK);
}

}  // namespace
