// What the system's accessibility layer, and with it a screen reader, learns of a button that paints itself: its
// name, that it is a push button, and its default action, "Press", which clicks it. Left to the system, such a
// window is a nameless client area without an action.
#pragma once

#include <windows.h>

#include <string>

// The answer to WM_GETOBJECT for the button's client area: an accessible object of the button's own that takes
// everything else (place, state, parent, focus) from the system's standard object of the window. 0 for any other
// object, and where the system's accessibility library cannot be loaded; the default handling answers then.
LRESULT AnswerButtonAccessibility(HWND button, const std::wstring& name, WPARAM wParam, LPARAM lParam);
