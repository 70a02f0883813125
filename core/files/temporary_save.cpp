#include "core/files/temporary_save.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/files/directory_search.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "core/text/text_compare.h"

namespace {

constexpr int kMaxTemporaryNumber = 999;
constexpr std::wstring_view kTemporaryWord = L"Temp";
constexpr std::size_t kNumberDigits = 3;

bool SomethingExistsAt(const std::wstring& path) {
  FileAttributes attributes;
  return FileSystemCalls().attributes(path, &attributes) == FileError::None && attributes.exists;
}

// "<targetName>Temp" and three digits from 001 to 999.
bool IsTemporaryNameOf(std::wstring_view name, std::wstring_view targetName) {
  const std::size_t head = targetName.size() + kTemporaryWord.size();
  if (name.size() != head + kNumberDigits) return false;
  if (!EqualsIgnoringCase(name.substr(0, targetName.size()), targetName)) return false;
  if (!EqualsIgnoringCase(name.substr(targetName.size(), kTemporaryWord.size()), kTemporaryWord)) return false;
  int number = 0;
  for (const wchar_t c : name.substr(head)) {
    if (c < L'0' || c > L'9') return false;
    number = number * 10 + (c - L'0');
  }
  return number >= 1;
}

}  // namespace

FileStatus CheckSaveTarget(const std::wstring& target) {
  FileAttributes attributes;
  const FileError error = FileSystemCalls().attributes(target, &attributes);
  if (error != FileError::None) return StatusOfFailure(error);
  return attributes.exists && !attributes.directory && attributes.readOnly ? kFileMarkedReadOnly : kFileOk;
}

void RemoveLeftoverTemporaries(const std::wstring& target) {
  const std::wstring folder = GetDirectoryPart(target);
  const std::wstring name = GetFileNamePart(target);
  if (name.empty()) return;
  // The search's pattern only narrows the listing; the name decides.
  std::vector<std::wstring> leftovers;
  DirectorySearch search;
  for (bool found = search.First(folder, L"*Temp???"); found; found = search.Next()) {
    if (!search.IsDirectory() && IsTemporaryNameOf(search.GetName(), name))
      leftovers.push_back(JoinPath(folder, search.GetName()));
  }
  for (const std::wstring& path : leftovers) FileSystemCalls().remove(path);
}

std::wstring TemporaryNameFor(const std::wstring& target) {
  for (int n = 1; n <= kMaxTemporaryNumber; ++n) {
    wchar_t suffix[16];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L"Temp%03d", n);
    std::wstring name = target + suffix;
    if (!SomethingExistsAt(name)) return name;
  }
  return {};
}

FileStatus ReplaceWithTemporary(const std::wstring& temporary, const std::wstring& target) {
  if (const FileStatus refused = CheckSaveTarget(target); !Succeeded(refused)) return refused;
  const FileError error = FileSystemCalls().replace(temporary, target);
  return error == FileError::None ? kFileOk : StatusOfFailure(error);
}

void DiscardTemporary(const std::wstring& temporary) { FileSystemCalls().remove(temporary); }

FileStatus SaveBytesReplacing(const std::wstring& target, const void* bytes, std::uint32_t count) {
  FileStatus status = CheckSaveTarget(target);
  if (!Succeeded(status)) return status;
  RemoveLeftoverTemporaries(target);
  const std::wstring temporary = TemporaryNameFor(target);
  if (temporary.empty()) return kFileCannotWrite;
  FileHandle file(temporary);
  status = file.Create(kFileExclusive);
  if (!Succeeded(status)) return status;
  if (count > 0) status = file.Write(bytes, count);
  if (Succeeded(status)) status = file.Flush();
  status = file.Close(status);
  if (Succeeded(status)) status = ReplaceWithTemporary(temporary, target);
  if (!Succeeded(status)) DiscardTemporary(temporary);
  return status;
}
