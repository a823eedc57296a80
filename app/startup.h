// The program's start-up order and its end: the application object, the windows made by the caller in their
// order, the message loop, and the exit code.
#pragma once

// Returns the process's exit code: 0 after the main window has closed; 217 when start-up fails outside a
// window's creation handler, after the failure has been shown in the error box.
int RunApplication(void (*createForms)());
