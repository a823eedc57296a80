#include "app/game_folder.h"

#include <string_view>

namespace {

constexpr std::string_view kGameExecutable = "\\nhl2009.exe";

}  // namespace

std::string WithoutGameExecutable(const std::string& text) {
  // The search runs over the original text, so an occurrence that only forms once another is cut out stays.
  std::string result;
  std::string::size_type from = 0;
  for (auto at = text.find(kGameExecutable); at != std::string::npos; at = text.find(kGameExecutable, from)) {
    result.append(text, from, at - from);
    from = at + kGameExecutable.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}
