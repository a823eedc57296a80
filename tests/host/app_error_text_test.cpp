// The error box's text, composed from a failure's message.
#include "app/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts with two line breaks, so a blank line follows the message in each expected text.
const std::string kFixedLines =
    "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";

// A stop is added only where the last character is not one: an ellipsis gets no fourth, a trailing
// blank is kept before it, and an empty message becomes a lone stop.
TEST(ErrorBoxText, ClosesTheMessageWithOneFullStop) {
  const struct {
    const char* message;
    const char* firstLine;
  } cases[] = {
      {"Resource \"DADI21_22\" not found", "Resource \"DADI21_22\" not found."},
      {"Stream write error", "Stream write error."},
      {"Already closed.", "Already closed."},
      {"Ellipsis...", "Ellipsis..."},
      {"Trailing blank ", "Trailing blank ."},
      {"Invalid registry data type: \"\"", "Invalid registry data type: \"\"."},
      {"", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(app_messages::ErrorBoxText(c.message), c.firstLine + kFixedLines) << c.message;
}

}  // namespace
