// Whether the game folder text names an existing folder.
#pragma once

#include <string>

// An empty text, a missing path and a file give false; a link or junction counts when it leads to a folder.
bool DirectoryExists(const std::string& folder);
