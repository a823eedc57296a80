// The system's own text for an error code, as the create error quotes it.
#pragma once

#include <string>

// From the system message table in the user's default language; at most 255 characters, the trailing line break
// that the table puts after every message removed.
std::string SystemErrorText(unsigned long code);
