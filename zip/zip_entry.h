// The entry records of an archive's directory and the collections that own them.
#pragma once

#include "zip/dos_time.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZipFileEntries;

class TZipFileEntry {
public:
  // A new entry: host 0, no attributes, the current local time, empty names, zero numbers.
  explicit TZipFileEntry(TZipFileEntries* collection);
  virtual ~TZipFileEntry() = default;

  // The stored name, or the disk name when there is none.
  std::string GetArchiveFileName() const;
  // Names are kept with "/" inside the archive and "\" on disk, whatever the archive used.
  void SetArchiveFileName(const std::string& name);
  void SetDiskFileName(const std::string& name);
  // The program's text is UTF-8 and so is its ANSI code page, so no name changes bytes between the two forms.
  std::string GetUTF8ArchiveFileName() const;
  std::string GetUTF8DiskFileName() const;
  // A name from a Unicode path field also becomes the plain name when there is none yet.
  void SetUTF8ArchiveFileName(const std::string& name);
  void SetUTF8DiskFileName(const std::string& name);

  bool IsDirectory() const;
  bool IsLink() const;

  TZipFileEntries* Collection() const { return collection_; }

  std::string ArchiveFileName;
  std::string UTF8ArchiveFileName;
  std::string UTF8DiskFileName;
  uint32_t Attributes = 0;
  LocalDateTime DateTime;
  std::string DiskFileName;
  int64_t LocalHeaderOffset = 0;
  uint8_t OS = 0;
  int64_t Size = 0;

private:
  TZipFileEntries* collection_;
};

class TFullZipFileEntry : public TZipFileEntry {
public:
  using TZipFileEntry::TZipFileEntry;

  uint16_t GeneralFlags = 0;
  uint64_t CompressedSize = 0;
  uint32_t Crc32 = 0;
};

// Owns its entries and keeps them in the order they were added; each collection makes its own kind of item.
class TZipFileEntries {
public:
  TZipFileEntries() = default;
  TZipFileEntries(const TZipFileEntries&) = delete;
  TZipFileEntries& operator=(const TZipFileEntries&) = delete;
  virtual ~TZipFileEntries() = default;

  TZipFileEntry& Add();
  size_t Count() const { return items_.size(); }
  TZipFileEntry& operator[](size_t index) const { return *items_.at(index); }
  void Clear() { items_.clear(); }

protected:
  virtual std::unique_ptr<TZipFileEntry> NewItem();

private:
  std::vector<std::unique_ptr<TZipFileEntry>> items_;
};

class TFullZipFileEntries : public TZipFileEntries {
public:
  TFullZipFileEntry& Add() { return static_cast<TFullZipFileEntry&>(TZipFileEntries::Add()); }
  TFullZipFileEntry& GetFZ(size_t index) const { return static_cast<TFullZipFileEntry&>((*this)[index]); }

protected:
  std::unique_ptr<TZipFileEntry> NewItem() override;
};
