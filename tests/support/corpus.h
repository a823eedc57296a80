// Reading the shared corpus's table of expected outcomes: its cells, its list columns and its digests.
#pragma once

#include <string>
#include <vector>

// Just enough JSON for the table's list columns: nested arrays of strings and integers (kept as their text).
struct JsonValue {
  std::string text;
  std::vector<JsonValue> items;
};

JsonValue ParseJson(const std::string& text);

// The fields of one line; a trailing separator gives a last, empty field.
std::vector<std::string> Split(const std::string& line, char separator);

// SHA-256 as lower-case hex, for comparing with the table's digests.
std::string Sha256(const std::string& data);
