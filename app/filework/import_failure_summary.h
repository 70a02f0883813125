#pragma once
// The one message that reports the files of an import list that failed:
// a first line by how many failed, then what newer-format files and sounds
// that were already imported have in common.

#include <string>

#include "core/files/file_status.h"

class ImportFailureSummary {
 public:
  // Every file of the list is counted, failed or not.
  void CountFile() { ++files_; }
  void AddFailure(const std::wstring& path, FileStatus status);

  int Failures() const noexcept { return failures_; }
  int Files() const noexcept { return files_; }
  // The status to explain when exactly one file failed and it was neither
  // a newer-format project nor an already imported sound; else 0.
  FileStatus StatusToExplain() const noexcept;
  // Empty when nothing failed.
  std::wstring Text() const;

 private:
  int files_ = 0;
  int failures_ = 0;
  int newer_ = 0;
  int imported_ = 0;
  std::wstring lastFailed_, lastNewer_, lastImported_;
  FileStatus lastStatus_ = kFileOk;
};
