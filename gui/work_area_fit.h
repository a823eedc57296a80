// Where a window stands so that a player can reach all of it: its designed place where that lies inside the work
// area of its monitor (the screen without the taskbar), otherwise the nearest place inside. A pure rule, apart
// from the monitor lookup that feeds it.
#pragma once

// A rectangle on the screen, right and bottom exclusive, as the system gives window and work-area rectangles.
struct ScreenRect {
  int left;
  int top;
  int right;
  int bottom;
};

bool operator==(const ScreenRect& a, const ScreenRect& b);

// The window's rectangle moved by the least amount that brings it inside the work area, each direction on its
// own; unchanged where it is inside already. A window wider (or taller) than the work area goes to the work
// area's left (or top) edge, so that its caption and its title-bar buttons stay within reach as far as they can.
// The size never changes.
ScreenRect FitToWorkArea(const ScreenRect& window, const ScreenRect& workArea);
