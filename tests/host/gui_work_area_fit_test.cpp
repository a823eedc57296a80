#include "gui/work_area_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

void PrintTo(const ScreenRect& r, std::ostream* out) {
  *out << r.left << ", " << r.top << " to " << r.right << ", " << r.bottom;
}

namespace {

struct Case {
  const char* name;
  ScreenRect workArea;
  ScreenRect window;
  ScreenRect expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The about window: 1112 x 575 outside (a 1096 x 536 client area with a sizeable frame), designed at 256, 145.
constexpr ScreenRect kAbout{256, 145, 256 + 1112, 145 + 575};

const Case kCases[] = {
    {"FitsOnALargeScreenAndStaysWhereDesigned", {0, 0, 1920, 1040}, kAbout, kAbout},
    {"FitsExactlyToTheLastPixel", {0, 0, 1368, 720}, kAbout, kAbout},
    {"LaptopAt150PercentMovesLeftAndUpJustEnough", {0, 0, 1280, 680}, kAbout, {168, 105, 1280, 680}},
    {"TooWideMovesLeftOnly", {0, 0, 1280, 1024}, kAbout, {168, 145, 1280, 720}},
    {"TooLowOnlyMovesUpOnly", {0, 0, 1920, 700}, kAbout, {256, 125, 1368, 700}},
    {"TaskbarOnTheLeftAndTopPushesRightAndDown", {300, 200, 1920, 1080}, kAbout, {300, 200, 1412, 775}},
    {"SecondMonitorLeftOfThePrimary", {-1280, 0, 0, 1024}, {-1200, 100, -88, 675}, {-1200, 100, -88, 675}},
    {"SecondMonitorOverlappedOnTheRight", {-1280, 0, 0, 1024}, {-600, 100, 512, 675}, {-1112, 100, 0, 675}},
    {"WiderAndTallerThanTheWorkAreaGoesToItsCorner", {0, 0, 1024, 560}, kAbout, {0, 0, 1112, 575}},
    {"AsWideAsTheWorkAreaGoesToItsLeftEdge", {0, 0, 1112, 900}, kAbout, {0, 145, 1112, 720}},
    {"TallerThanTheWorkAreaKeepsTheCaptionOnScreen", {0, 40, 1920, 500}, kAbout, {256, 40, 1368, 615}},
};

class WorkAreaFit : public ::testing::TestWithParam<Case> {};

TEST_P(WorkAreaFit, MovesByTheLeastAmountAndKeepsTheSize) {
  const Case& c = GetParam();
  EXPECT_EQ(FitToWorkArea(c.window, c.workArea), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Places, WorkAreaFit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
