#include "gui/error_boundary.h"

#include "gui/messages.h"

#include <exception>

namespace {

ErrorHandler installedHandler = nullptr;

void Report(const std::string& message) {
  // No window exists before the application is initialised, so a failure without a handler has no box to go to.
  if (!installedHandler) std::terminate();
  installedHandler(message);
}

}  // namespace

void SetErrorHandler(ErrorHandler handler) { installedHandler = handler; }

void ReportCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report(gui_messages::UnknownException());
  }
}
