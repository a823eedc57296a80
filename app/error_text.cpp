/*
 * Builds the error box's text; an empty message becomes a lone full stop.
 */
#include "app/error_text.h"

#include "app/messages.h"

std::string ErrorBoxText(const std::string& message) {
  std::string text = message;
  if (text.empty() || text.back() != '.') text += '.';
  return text + app_messages::kErrorBoxButtonLines;
}
