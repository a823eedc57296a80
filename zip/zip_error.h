// The ZIP reader's own refusals: an archive it cannot read or an entry it will not write. Streams and files fail
// with the foundation's kinds.
#pragma once

#include "base/errors.h"

class EZipError : public Exception {
  using Exception::Exception;
};
