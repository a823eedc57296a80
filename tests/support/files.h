// Whole files in and out, for fixtures and for checking what the code under test wrote.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The file's bytes; "" when it cannot be read (a test compares them with what it expects).
std::string ReadWholeFile(const std::filesystem::path& path);
// Creates or replaces the file with these bytes.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// The names in the folder, sorted; empty when it cannot be read.
std::vector<std::string> FolderListing(const std::filesystem::path& folder);
