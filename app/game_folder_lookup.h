// The start-up lookup of the game folder in the registry.
#pragma once

#include <string>

// The game's registered path without its executable name; the design text, likewise cleaned, when the game is
// not registered. A registration of the wrong type raises ERegistryException.
std::string LookUpGameFolder(const std::string& designText);
