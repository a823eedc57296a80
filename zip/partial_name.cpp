#include "zip/partial_name.h"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::optional<std::string> PartialComponent(std::string_view target, unsigned attempt, size_t limit) {
  // The counter comes before the suffix, so that the name still ends with it.
  const std::string tail = (attempt == 0 ? std::string() : "~" + std::to_string(attempt)) + kPartialSuffix;
  if (tail.size() > limit) return std::nullopt;
  std::string_view kept = target.substr(0, limit - tail.size());
  // A cut inside a UTF-8 sequence would leave a name that is no text: the whole character goes.
  if (kept.size() < target.size()) {
    while (!kept.empty() && IsContinuation(target[kept.size()])) kept.remove_suffix(1);
  }
  return std::string(kept) + tail;
}
