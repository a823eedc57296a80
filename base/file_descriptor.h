// The POSIX build's file handle, on the one owner template: a descriptor, -1 for "nothing", given back with close.
#pragma once

#include "base/unique_handle.h"

#include <unistd.h>

using FileDescriptor = UniqueHandle<HandleTraits<int, -1, close>>;
