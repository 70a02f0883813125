// The project folder: free folder paths for new projects, folders for media
// files and copies of media files, with names made from object names that
// can never lead out of the folder.
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "model/project/file_copy.h"
#include "model/project/project.h"
#include "model/project/project_settings.h"

namespace {

// True for a part that Windows would read as something else than a plain
// entry of its folder.
bool IsUnsafePart(std::wstring_view part) {
  return part.empty() || part.back() == L'.' || part.back() == L' ' || part.find(L':') != std::wstring_view::npos ||
         IsReservedDeviceName(part);
}


// Creates the file empty, failing when it exists.
FileError ReserveNewFile(const std::wstring& path) {
  FileOpenRequest request;
  request.access = FileAccess::Write;
  request.disposition = FileDisposition::CreateNew;
  NativeFile file = kNoNativeFile;
  const FileError error = FileSystemCalls().open(path, request, &file);
  if (error == FileError::None) FileSystemCalls().close(file);
  return error;
}

}  // namespace

std::wstring SafeFolderName(std::wstring_view name) {
  std::wstring safe(name);
  // Control characters are no part of a Windows file name.
  std::erase_if(safe, [](wchar_t c) { return c < 32; });
  SanitizeFileName(safe);
  AvoidReservedDeviceName(safe);
  return safe;
}

bool IsInsideFolder(std::wstring_view folder, std::wstring_view path) {
  if (folder.empty() || path.size() <= folder.size() || !path.starts_with(folder)) return false;
  std::wstring_view rest = path.substr(folder.size());
  if (!IsPathSeparator(folder.back())) {
    if (!IsPathSeparator(rest.front())) return false;
    rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(L"\\/");
    if (IsUnsafePart(rest.substr(0, end))) return false;
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

std::wstring Project::MakeUniqueFolderPath() const {
  std::wstring name = SafeFolderName(GetName());
  if (name.empty()) name = L"Project";
  std::wstring root = ProjectRootPath();
  if (root.empty()) root = DocumentsFolderPath();
  // The folder is always one entry of the root, whatever the name held.
  if (!root.empty() && !IsInsideFolder(root, JoinPath(root, name))) name = L"Project";
  const std::wstring base = JoinPath(root, name);
  std::wstring candidate = base;
  for (int i = 0; FileExists(candidate);) {
    if (++i > 9999) return base;
    candidate = i <= 99 ? fmt::format(L"{}_{:02d}", base, i)
                        : (i <= 999 ? fmt::format(L"{}_{:03d}", base, i) : fmt::format(L"{}_{:04d}", base, i));
  }
  return candidate;
}

FileStatus Project::CreateFolderForFile(const std::wstring& path) const {
  const std::wstring dir = GetDirectoryPart(path);
  if (IsAbsolutePath(dir) && FileExists(dir)) return kFileOk;
  if (folderPath_.empty() || folderPath_.size() >= dir.size() || !dir.starts_with(folderPath_)) return kFileOk;
  // Never walk out of the project folder through "..", device names and the like.
  if (!IsInsideFolder(folderPath_, dir)) return kFileFailed;
  for (std::size_t at = folderPath_.size(); at < dir.size(); ++at) {
    if (!IsPathSeparator(dir[at])) continue;
    const std::wstring prefix = dir.substr(0, at);
    if (FileExists(prefix)) continue;
    const FileError error = FileSystemCalls().createDirectory(prefix);
    if (error != FileError::None && error != FileError::AlreadyExists) return StatusFromFileError(error);
  }
  return kFileOk;
}

FileStatus Project::CopyFileIntoFolder(LockToken& token, std::wstring& path, const DatabaseObject* placeUnder) {
  const std::wstring name = GetFileNamePart(path);
  if (name.empty() || folderPath_.empty()) return kFileFailed;
  const std::size_t dot = name.rfind(L'.');
  const std::wstring stem = name.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);

  // The copy goes to folders that mirror the object folders it is placed under.
  std::wstring relative = stem;
  for (const DatabaseObject* o = placeUnder; o != nullptr && o != this; o = o->GetParent()) {
    const std::wstring folder = SafeFolderName(o->GetName());
    if (!folder.empty()) relative = JoinPath(folder, relative);
  }
  const std::wstring targetBase = JoinPath(folderPath_, relative);
  std::wstring candidate = targetBase + extension;
  // The name is taken by creating the file, so that a file that appears
  // meanwhile under a free-looking name is never replaced: the copy then
  // takes the next name.
  for (int i = 0;;) {
    if (!IsInsideFolder(folderPath_, candidate)) return kFileFailed;
    if (!FileExists(candidate)) {
      if (const FileStatus status = CreateFolderForFile(candidate); !Succeeded(status)) return status;
      const FileError reserved = ReserveNewFile(candidate);
      if (reserved == FileError::None) break;
      if (reserved != FileError::AlreadyExists) return StatusFromFileError(reserved);
    }
    if (++i >= 10000) return kFileFailed;
    candidate = fmt::format(L"{}_{:04d}{}", targetBase, i, extension);
  }

  FileStatus status = CopyFileWithShell(path, candidate);
  // Only a copy that is really there may take the place of the original.
  if (Succeeded(status) && !FileExists(candidate)) status = kFileFailed;
  if (!Succeeded(status)) {
    FileSystemCalls().remove(candidate);
    return status;
  }
  path = candidate;
  return kFileOk;
}
