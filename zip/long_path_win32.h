// Windows refuses paths over MAX_PATH unless they carry the "\\?\" prefix, which also switches off the
// system's own path normalisation; extracted trees can easily be that deep.
#pragma once

#include <string>

// A name of at most 260 bytes, or one already in the "\\?\" or "\\.\" form, stays as it is; a network name
// "\\server\..." becomes "\\?\UNC\server\..."; any other name gets "\\?\" in front.
std::string FixLongFilename(const std::string& name);
