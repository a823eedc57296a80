// The process environment, read the way the temp folder rule expects it.
#pragma once

#include <string>

// The variable's value, empty when it is unset; the system matches the name without regard to case.
std::string EnvironmentVariable(const std::string& name);
