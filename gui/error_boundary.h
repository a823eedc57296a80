// Where a failure goes when it leaves code that the system calls: a window or dialog procedure, a timer. No
// exception may unwind through the system's code, so each such caller catches and reports here. The application
// installs the handler, its error box, when it is initialised; the windows below it never know the application.
#pragma once

#include <exception>

using ErrorHandler = void (*)(const std::exception& error);

void SetErrorHandler(ErrorHandler handler);

// Hands the failure to the installed handler.
void ReportError(const std::exception& error);
