// Developer's driver of the ZIP reader, for benchmarks and checks: unzipper ARCHIVE OUTDIR
// Exits 0 when every entry is written; otherwise prints the error's message and exits 1.
#include "zip/unzipper.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE OUTDIR\n", argv[0]);
    return 2;
  }
  try {
    ExtractArchive(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
