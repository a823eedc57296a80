// The I/O errors of the current-directory change: a system error code mapped to the run-time's I/O code, which
// chooses the message text.
#pragma once

#include "base/errors.h"

#include <string>

class EInOutError : public Exception {
public:
  explicit EInOutError(int mappedCode);
};

int MappedIoErrorCode(unsigned long systemCode);
std::string IoErrorText(int mappedCode);
