// How the registry reader turns what it is given and what it reads into text: the key path it opens under its root
// key, and a string value's data as UTF-16 units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A key path relative to the reader's root key: one leading backslash dropped.
inline std::string RelativeKeyPath(const std::string& keyPath) {
  if (!keyPath.empty() && keyPath.front() == '\\') return keyPath.substr(1);
  return keyPath;
}

// UTF-16 units that hold a string value's data of this many bytes; an odd size rounds up.
inline std::size_t RegistryTextUnits(std::size_t dataSize) { return (dataSize + 1) / 2; }

// A string value as stored may or may not end in a zero unit; only that one terminator is dropped, so data
// stored without it keeps every character.
template <typename Unit>
std::basic_string_view<Unit> WithoutTerminatingZero(std::basic_string_view<Unit> units) {
  if (!units.empty() && units.back() == Unit{0}) units.remove_suffix(1);
  return units;
}
