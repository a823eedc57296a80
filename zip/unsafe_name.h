// Entry names that must not reach the file system: names that would write outside the output folder, and names
// that Windows opens as a device instead of a file.
#pragma once

#include <string>

// `name` is the entry's disk name relative to the output folder, with "\" separating its components.
bool IsUnsafeName(const std::string& name);
