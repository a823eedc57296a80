// The ZIP reader: reads an archive's directory and writes its entries under an output folder. ExtractArchive,
// below, runs the whole sequence as its callers need it (the install step, the command-line driver, the pack
// check and the tests):
//   TUnZipper zip;
//   zip.SetFileName(archive);
//   zip.SetOutputPath(folder);
//   zip.Examine();         // the directory alone
//   zip.UnZipAllFiles();   // reads the directory again, then every entry
// Every failure is an exception; the archive is open only inside Examine and UnZipAllFiles, and read in large
// blocks (ReadAhead). The steps of a run hand each other what they read as values: the members hold the settings,
// the entries and, while a run lasts, the open archive and the stretches of it already used.
#pragma once

#include "base/errors.h"
#include "zip/archive_regions.h"
#include "zip/decompressor.h"
#include "zip/file_system.h"
#include "zip/local_time.h"
#include "zip/read_ahead.h"
#include "zip/records.h"
#include "zip/zip_entry.h"

#include <cstdint>
#include <memory>
#include <string>

// The ZIP reader's own refusals: an archive it cannot read or an entry it will not write. Streams and files fail
// with the foundation's kinds.
class EZipError : public Exception {
  using Exception::Exception;
};

class TUnZipper {
public:
  TUnZipper() = default;
  TUnZipper(const TUnZipper&) = delete;
  TUnZipper& operator=(const TUnZipper&) = delete;
  virtual ~TUnZipper() = default;

  // Extracts one entry of Entries(); called by UnZipAllFiles for each in turn.
  virtual void UnZipOneFile(TFullZipFileEntry& entry);
  // The decoder for a method other than stored; raises for methods no decoder handles. The entry is there for
  // decoders that need more than the method; the Deflate decoder does not.
  virtual std::unique_ptr<TDeCompressor> CreateDecompressor(TFullZipFileEntry& entry, uint16_t method, TStream& input,
                                                            TStream& output);
  virtual void UnZipAllFiles();

  void Examine();

  // Both refused while UnZipAllFiles runs.
  void SetFileName(const std::string& name);
  // Ensures a trailing "\" on a non-empty path (only "\" counts).
  void SetOutputPath(const std::string& path);

  bool Unzipping() const { return unzipping_; }
  uint32_t ChunkSize() const { return chunkSize_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& OutputPath() const { return outputPath_; }
  const std::string& ArchiveComment() const { return archiveComment_; }
  TFullZipFileEntries& Entries() { return entries_; }

protected:
  struct EndHeaders {
    EndOfCentralDir EndRecord;
    int64_t EndRecordPosition = 0;  // 0: not found
    Zip64EndOfCentralDir Zip64Record;
    int64_t Zip64RecordPosition = 0;  // 0: not found
  };

  // What an entry's local header gives the steps after it: the header, its Zip64 block (all zero when it has
  // none) and the name it holds.
  struct LocalHeader {
    LocalFileHeader Header;
    Zip64ExtraInfo Zip64;
    std::string Name;
  };

  // Where a directory read found the central directory: [Start, End) of the archive.
  struct DirectoryExtent {
    uint64_t Start = 0;
    uint64_t End = 0;
  };

  // The archive open for one Examine or UnZipAllFiles: opened on construction; closed, and Unzipping cleared
  // when it was set, on every way out.
  class ArchiveScope {
  public:
    ArchiveScope(TUnZipper& zip, bool unzipping);
    ArchiveScope(const ArchiveScope&) = delete;
    ArchiveScope& operator=(const ArchiveScope&) = delete;
    ~ArchiveScope();

  private:
    TUnZipper& zip_;
    bool unzipping_;
  };

  // The archive's file for one Examine or UnZipAllFiles: the file that FileName names, opened for reading. A
  // reader whose caller holds the archive open already reads that file here instead, never the name again.
  virtual std::unique_ptr<TStream> OpenArchiveFile();
  void OpenInput();
  void CloseInput();
  DirectoryExtent ReadZipDirectory();
  EndHeaders FindEndHeaders();
  // Yields the end record's position, or 0 when no acceptable one is found.
  int64_t SearchForSignature(EndOfCentralDir& endRecord);
  void ReadCentralExtraField(TFullZipFileEntry& entry, const CentralFileHeader& header, const std::string& name,
                             const std::string& extra);

  // Reads the entry's local header over its directory fields and yields what the header says beyond them; the
  // archive then stands at the entry's data. The header's bytes are claimed for the entry, as `directoryName`.
  LocalHeader ReadZipHeader(TFullZipFileEntry& entry, const std::string& directoryName);
  // Refuses the entry, by the name its directory header gives, when [start, end) of the archive was already used
  // in this run; otherwise records it.
  void ClaimRegion(const std::string& directoryName, uint64_t start, uint64_t end);
  // Yields the local Zip64 block, all zero when the field has none.
  Zip64ExtraInfo ReadLocalExtraField(TFullZipFileEntry& entry, const LocalFileHeader& header, const std::string& name,
                                     const std::string& extra);
  // The output name, valid until the next entry's.
  const std::string& GetOutputFileName(const TFullZipFileEntry& entry);
  // Where an entry goes once UnZipOneFile has accepted it: a folder made and given its time and attributes, or a
  // file written through OpenOutput, DoUnzip and CloseOutput. A check that decodes an archive without writing it
  // anywhere overrides both.
  virtual void ExtractFolder(const TFullZipFileEntry& entry, const std::string& outputName);
  virtual void ExtractFile(TFullZipFileEntry& entry, const LocalHeader& local, const std::string& outputName,
                           const std::string& directoryName);
  OutputFile OpenOutput(const std::string& outputName);
  // `directoryName` names the entry if its decoded data turns out to overlap bytes already used.
  void DoUnzip(TFullZipFileEntry& entry, const LocalHeader& local, TStream& output, const std::string& directoryName);
  void CopyStored(const TFullZipFileEntry& entry, uint64_t size, TStream& output);
  // Gives the file the entry's time and attributes and puts it under its name.
  void CloseOutput(const TFullZipFileEntry& entry, OutputFile& output);
  // A folder's time and attributes, set by its name once it is made; a file under that name keeps its own.
  void SetAttributes(const std::string& outputName, const TFullZipFileEntry& entry);
  // The entry's time on the system's clock, by the run's local time rule; none when it keeps the file's own.
  std::optional<SystemSeconds> SystemTimeOf(const TFullZipFileEntry& entry);

  ReadAhead& Archive() { return *archiveStream_; }

  bool unzipping_ = false;
  uint32_t chunkSize_ = 16384;
  std::string fileName_;
  std::string outputPath_;
  std::string archiveComment_;
  TFullZipFileEntries entries_;
  // The archive file, read through its read-ahead.
  std::unique_ptr<ReadAhead> archiveStream_;
  // The stretches of the archive used so far by the running extraction.
  ArchiveRegions usedRegions_;
  // What every entry's data passes through, kept from entry to entry.
  TransferBuffers buffers_;
  // The machine's local time rule, read afresh when a run begins.
  LocalTimeRule localTime_;
  // The entry's name as it goes to disk, and the output name, kept for the next entry's.
  std::string diskName_;
  std::string outputName_;
};

// Names the archive and the folder on `zipper`, reads the directory, then writes every entry under the folder.
// Only the names are set; everything else keeps the reader's settings. Errors travel on as the reader raises
// them; the entries written before a failure stay.
void ExtractArchive(TUnZipper& zipper, const std::string& archive, const std::string& folder);

// The same with a reader of its own, which is gone before an error travels on.
void ExtractArchive(const std::string& archive, const std::string& folder);
