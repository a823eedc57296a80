// Where a failure goes when it leaves code that the system calls: a window or dialog procedure, the message loop,
// a timer, start-up. No exception may unwind through the system's code, so each such place runs its work through
// GuardedCall, which stops every exception and hands its text to the installed handler. The application installs
// the handler, its error box, when it is initialised; the windows below it never know the application.
#pragma once

#include <string>

using ErrorHandler = void (*)(const std::string& message);

void SetErrorHandler(ErrorHandler handler);

// Hands the exception in flight to the handler: a std::exception's message, or a fixed text for anything else,
// which carries none. Only for a catch block.
void ReportCurrentException() noexcept;

// Runs the call; true when it ended normally, false when an exception left it and went to the handler.
template <typename Call>
bool GuardedCall(Call&& call) noexcept {
  try {
    call();
    return true;
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}
