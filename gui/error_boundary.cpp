#include "gui/error_boundary.h"

namespace {

ErrorHandler installedHandler = nullptr;

}  // namespace

void SetErrorHandler(ErrorHandler handler) {
  installedHandler = handler;
}

void ReportError(const std::exception& error) {
  // No window exists before the application is initialised, so a failure without a handler has no box to go to.
  if (!installedHandler) std::terminate();
  installedHandler(error);
}
