// The staged copy of a package in the temp folder: created anew (an older file is truncated), written in
// sequence, closed when the owner goes.
#pragma once

#include <string>

#include "install/chunked_copy.h"
#include "base/handles.h"

class StagedFile : public ByteSink {
public:
  // Raises EFCreateError with the path as given and the system's text for the refusal.
  explicit StagedFile(const std::string& path);

  std::size_t Write(const void* data, std::size_t count) override;

private:
  FileHandle file_;
};
