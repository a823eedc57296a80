// The staged copy of a package in the temp folder: created anew (an older file is truncated), written in
// sequence, closed when the owner goes.
#pragma once

#include <windows.h>

#include <string>

#include "install/chunked_copy.h"

class StagedFile : public ByteSink {
public:
  // Raises EFCreateError with the path as given and the system's text for the refusal.
  explicit StagedFile(const std::string& path);
  ~StagedFile() override;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;

  std::size_t Write(const void* data, std::size_t count) override;

private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
