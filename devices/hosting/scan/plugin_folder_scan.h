#pragma once
// The walk of a plug-in scan: up to four folders, each down to eight levels
// below it, for files named *.dll (any letter case). Quarantined files are
// skipped and counted; every other file is imported one at a time with the
// fixed order of the scan log: log written and flushed, plug-in loaded and
// imported, quarantine entry on failure, log deleted.
//
// The walk itself loads nothing: ImportFile (which the scan dialog runs on
// the GUI thread while its worker waits) does.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/hosting/scan/quarantine_list.h"

// What one file gave: the plug-ins imported, and whether one of them
// failed while being examined.
struct PluginImportResult {
  std::int32_t imported = 0;
  bool failed = false;
};

// The side that turns plug-in files into device mappings.
class PluginFileImporter {
 public:
  virtual ~PluginFileImporter() = default;
  virtual PluginImportResult Import(const std::wstring& path) = 0;
  // Whether the target already holds a mapping of that file.
  virtual bool AlreadyImported(const std::wstring& /*path*/) { return false; }
  // The walk enters a subfolder (mirrored in the target) and leaves it.
  virtual void EnterFolder(const std::wstring& /*name*/) {}
  virtual void LeaveFolder() {}
};

struct PluginScanCounts {
  std::int32_t imported = 0;
  std::int32_t notX64 = 0;       // DLLs skipped because they are 32-bit images
  std::int32_t quarantined = 0;  // skipped, or put on the list during this scan
};

class PluginFolderScan {
 public:
  static constexpr std::size_t kMaxFolders = 4;
  static constexpr int kMaxDepth = 8;

  PluginFolderScan(PluginFileImporter& importer, std::wstring logPath, std::wstring quarantinePath);
  virtual ~PluginFolderScan() = default;

  // Reads the quarantine list (before the walk starts).
  void LoadQuarantine();
  // Walks the folders (the first four) in order.
  void Scan(const std::vector<std::wstring>& folders);
  // The walk stops at its next file or folder.
  void RequestStop() noexcept { stop_.store(true, std::memory_order_release); }
  bool StopRequested() const noexcept { return stop_.load(std::memory_order_acquire); }

  // One file with the scan log around it; the scan dialog calls it on the
  // GUI thread. True when the file was put on the quarantine list.
  bool ImportOne(const std::wstring& path);

  const PluginScanCounts& Counts() const noexcept { return counts_; }
  const QuarantineSet& Quarantine() const noexcept { return quarantine_; }

 protected:
  // Hands one file to ImportOne; the scan dialog overrides it to run the
  // import on the GUI thread and wait.
  virtual void ImportFile(const std::wstring& path) { ImportOne(path); }

 private:
  void ScanFolder(const std::wstring& folder, int depth);

  PluginFileImporter& importer_;
  std::wstring logPath_;
  std::wstring quarantinePath_;
  QuarantineSet quarantine_;
  PluginScanCounts counts_;
  std::atomic<bool> stop_{false};
};

// Whether a file name names a plug-in DLL: longer than four characters and
// ending in ".dll" in any letter case.
bool IsPluginFileName(std::wstring_view name);
