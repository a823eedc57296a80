// The file stream of the reader, of its output files and of the staging copy: one operating-system file handle,
// unbuffered.
// The Win32 and the POSIX build each bring their own implementation file; on POSIX a "\" in a name separates
// folders as it does on Windows, so archive names behave alike on both.
#pragma once

#include <string>
#include <utility>

#ifdef _WIN32
#include "base/handles.h"
#else
#include "base/file_descriptor.h"
#endif
#include "zip/stream.h"

enum class FileMode {
  OpenRead,      // an existing file, shared with readers but not with writers (the archive)
  CreateAlways,  // a staged package, created or emptied: read and write, shared with readers only, so that no
                 // other program can write, rename or remove it while the stream lives. Never through a link: what
                 // the name opens must be a plain file with one name (on Windows also at that very path: the
                 // handle's final path is the name's normal form), else it is refused and nothing at the link's
                 // end is changed; a file that the refusal created is removed again. A refusal carries the
                 // system's reason
};

// The system's handle of an open file.
#ifdef _WIN32
using SystemFile = FileHandle;
#else
using SystemFile = FileDescriptor;
#endif

class TFileStream final : public TStream {
public:
  // Raises EFOpenError or EFCreateError naming `name` as given (for CreateAlways with the system's text after it).
  TFileStream(const std::string& name, FileMode mode);
  // Takes over a file that the caller opened by rules of its own (an extracted entry's output file).
  explicit TFileStream(SystemFile file) : handle_(std::move(file)) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  void SetPosition(int64_t position) override;
  int64_t Position() override;
  int64_t Size() override;

  const SystemFile& Handle() const { return handle_; }

private:
  SystemFile handle_;
};
