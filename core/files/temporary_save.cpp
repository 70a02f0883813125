#include "core/files/temporary_save.h"

#include <cstdio>

#include "core/platform/native_file.h"

namespace {

constexpr int kMaxTemporaryNumber = 999;

bool SomethingExistsAt(const std::wstring& path) {
  FileAttributes attributes;
  return FileSystemCalls().attributes(path, &attributes) == FileError::None && attributes.exists;
}

}  // namespace

std::wstring TemporaryNameFor(const std::wstring& target) {
  if (!SomethingExistsAt(target)) return target;
  for (int n = 1; n <= kMaxTemporaryNumber; ++n) {
    wchar_t suffix[16];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L"Temp%03d", n);
    std::wstring name = target + suffix;
    if (!SomethingExistsAt(name)) return name;
  }
  return {};
}

FileStatus ReplaceWithTemporary(const std::wstring& temporary, const std::wstring& target) {
  if (temporary == target) return kFileOk;
  const FileError error = FileSystemCalls().replace(temporary, target);
  if (error == FileError::None) return kFileOk;
  const FileStatus status = StatusFromFileError(error);
  return Succeeded(status) ? kFileFailed : status;
}

void DiscardTemporary(const std::wstring& temporary) { FileSystemCalls().remove(temporary); }
