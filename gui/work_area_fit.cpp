#include "gui/work_area_fit.h"

namespace {

// The window's new start along one direction: kept where its whole length lies inside, moved just inside where
// it sticks out at one end, at the area's start where it is longer than the area.
int FitAlong(int start, int end, int areaStart, int areaEnd) {
  const int length = end - start;
  if (start < areaStart || length >= areaEnd - areaStart) return areaStart;
  if (end > areaEnd) return areaEnd - length;
  return start;
}

}  // namespace

bool operator==(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

ScreenRect FitToWorkArea(const ScreenRect& window, const ScreenRect& workArea) {
  const int left = FitAlong(window.left, window.right, workArea.left, workArea.right);
  const int top = FitAlong(window.top, window.bottom, workArea.top, workArea.bottom);
  return {left, top, left + (window.right - window.left), top + (window.bottom - window.top)};
}
