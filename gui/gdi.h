// Drawing with GDI: the owned objects and memory device contexts come from the foundation's handle kinds; the
// scopes here restore a device context's state or give back one that the system lent, and none can be copied.
#pragma once

#include "base/handles.h"

#include <windows.h>

// A memory device context like `like` (the screen's for nullptr). The owner deletes what it holds, so it is made
// here and never from a context that the system lent.
inline MemoryDc CompatibleMemoryDc(HDC like) { return MemoryDc(CreateCompatibleDC(like)); }

// An object selected into a device context for one scope; the previous object goes back when it ends.
class Selection {
public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { SelectObject(dc_, previous_); }

private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A window's device context for one WM_PAINT.
class PaintScope {
public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC get() const { return dc_; }

private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// A window's or the screen's device context, released with ReleaseDC.
class WindowDc {
public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

private:
  HWND window_;
  HDC dc_;
};
