#include "zip/zip_entry.h"

#include "zip/file_system.h"
#include "zip/records.h"

#include <algorithm>

namespace {

void ReplaceWith(std::string& stored, const std::string& name, char from, char to) {
  stored = name;
  std::replace(stored.begin(), stored.end(), from, to);
}

}  // namespace

TZipFileEntry::TZipFileEntry(TZipFileEntries* collection) : DateTime(CurrentLocalDateTime()), collection_(collection) {}

std::string TZipFileEntry::GetArchiveFileName() const {
  return ArchiveFileName.empty() ? DiskFileName : ArchiveFileName;
}

// Assigned, then changed in place: the entry's name keeps its memory when the local header names it again.
void TZipFileEntry::SetArchiveFileName(const std::string& name) {
  if (name != ArchiveFileName) ReplaceWith(ArchiveFileName, name, '\\', '/');
}

void TZipFileEntry::SetDiskFileName(const std::string& name) {
  if (name != DiskFileName) ReplaceWith(DiskFileName, name, '/', '\\');
}

std::string TZipFileEntry::GetUTF8ArchiveFileName() const {
  return UTF8ArchiveFileName.empty() ? GetArchiveFileName() : UTF8ArchiveFileName;
}

std::string TZipFileEntry::GetUTF8DiskFileName() const {
  return UTF8DiskFileName.empty() ? DiskFileName : UTF8DiskFileName;
}

void TZipFileEntry::SetUTF8ArchiveFileName(const std::string& name) {
  UTF8ArchiveFileName = name;
  // The getter falls back to the disk name, so an entry that has one keeps its archive name empty
  // here.
  if (GetArchiveFileName().empty()) SetArchiveFileName(name);
}

void TZipFileEntry::SetUTF8DiskFileName(const std::string& name) {
  UTF8DiskFileName = name;
  if (DiskFileName.empty()) SetDiskFileName(name);
}

bool TZipFileEntry::IsDirectory() const {
  // Non-zero attributes of a known host outrank the trailing separator of the name.
  const bool byName = !DiskFileName.empty() && DiskFileName.back() == '\\';
  if (Attributes == 0) return byName;
  switch (OS) {
    case zip_hosts::kFat:
      return (Attributes & fat_attributes::kDirectory) != 0;
    case zip_hosts::kUnix:
      // The type is a value under the mask, not a flag: a block device (0060000) shares the
      // directory's bit (0040000).
      return (Attributes & unix_mode::kTypeMask) == unix_mode::kDirectory;
    default:
      return byName;
  }
}

bool TZipFileEntry::IsLink() const {
  if (Attributes == 0) return false;
  switch (OS) {
    case zip_hosts::kFat:
      return (Attributes & fat_attributes::kReparsePoint) != 0;
    case zip_hosts::kUnix:
      return (Attributes & unix_mode::kTypeMask) == unix_mode::kSymlink;
    default:
      return false;
  }
}

// The reference outlives later additions, as the vector moves only pointers; Clear ends it.
TZipFileEntry& TZipFileEntries::Add() {
  items_.push_back(NewItem());
  return *items_.back();
}

std::unique_ptr<TZipFileEntry> TZipFileEntries::NewItem() { return std::make_unique<TZipFileEntry>(this); }

// Add and GetFZ downcast unchecked and rely on this type.
std::unique_ptr<TZipFileEntry> TFullZipFileEntries::NewItem() { return std::make_unique<TFullZipFileEntry>(this); }
