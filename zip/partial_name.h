// The name under which a file that replaces another is written until it is whole and checked: the target's own
// name, shortened where the file system's limit for one name needs it, then, on a later try, a counter, then
// kPartialSuffix. Every such name ends with the suffix, which no entry may end with (zip/entry_name.h), so a
// partial file is never a file of the archive's or of the player's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char kPartialSuffix[] = "~DorarAddons.part";

// The longest name of one component, in bytes of UTF-8: Linux file systems take 255 bytes, also under Wine, and
// Windows 255 UTF-16 units, never more than the bytes.
inline constexpr size_t kMaxComponentBytes = 255;

// Tries after the first, each with its counter, before a name that is taken everywhere is given up.
inline constexpr unsigned kPartialNameTries = 100;

// The last component of the partial file for the target's last component `target` on try `attempt` (0 the first):
// at most `limit` bytes long, cut only between characters. None when not even the counter and the suffix fit.
std::optional<std::string> PartialComponent(std::string_view target, unsigned attempt, size_t limit);
