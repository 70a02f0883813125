#include "app/documents/documents_folder.h"

#include <cstdint>
#include <vector>

#include "app/documents/default_file_table.h"
#include "app/documents/folder_creation.h"
#include "core/files/directory_search.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"

namespace {

// A setup file of 1 MiB or more is not read.
constexpr std::uint64_t kLargestSetupFile = 1048575;

bool HoldsSetupFile(const std::wstring& folder) {
  return DocumentsFolder::IsSetupFile(JoinPath(folder, kSetupFileName));
}

bool TakeFolder(const std::wstring& folder, std::wstring& documentsPath, std::wstring& setupPath) {
  documentsPath = folder;
  setupPath = folder;
  return true;
}

void WriteDefaultFile(DefaultFileSource source, const std::wstring& folder, const DefaultFileResource& file) {
  const std::string_view bytes = source != nullptr ? source(file.resourceId) : std::string_view();
  if (bytes.empty()) return;
  const std::vector<char> owned(bytes.begin(), bytes.end());
  FileHandle target(JoinPath(folder, file.fileName));
  if (!Succeeded(target.Create(kFileExclusive))) return;
  target.Write(owned.data(), static_cast<std::uint32_t>(owned.size()));
  target.Close();
}

}  // namespace

bool DocumentsFolder::IsSetupFile(const std::wstring& path) {
  if (path.empty() || !IsAbsolutePath(path) || !FileExists(path)) return false;
  {
    FileHandle file(path);
    if (!Succeeded(file.Open(0))) return false;
    std::uint64_t size = 0;
    const FileStatus status = file.GetSize(&size);
    file.Close();
    if (!Succeeded(status) || size > kLargestSetupFile) return false;
  }
  IniFile setup(path);
  return setup.IsSetupFileOf(kProgramName);
}

bool DocumentsFolder::Locate(const DocumentsFolderPlaces& places, std::wstring& userDocumentsPath,
                             std::wstring& documentsPath, std::wstring& setupPath) {
  userDocumentsPath.clear();
  documentsPath.clear();
  setupPath.clear();
  if (!places.userDocuments.has_value()) return false;
  const std::wstring& documents = *places.userDocuments;
  userDocumentsPath = documents;

  if (HoldsSetupFile(places.programFolder)) return TakeFolder(places.programFolder, documentsPath, setupPath);
  const std::wstring ownFolder = JoinPath(documents, kDocumentsFolderName);
  if (HoldsSetupFile(places.appDataFolder)) {
    setupPath = places.appDataFolder;
    documentsPath = FileExists(ownFolder) ? ownFolder : documents;
    return true;
  }
  if (FileExists(ownFolder) && HoldsSetupFile(ownFolder)) return TakeFolder(ownFolder, documentsPath, setupPath);
  if (HoldsSetupFile(documents)) return TakeFolder(documents, documentsPath, setupPath);

  DirectorySearch search;
  for (bool found = search.First(documents, L"*"); found; found = search.Next()) {
    if (!search.IsDirectory() || search.GetName().find(kProgramName) == std::wstring::npos) continue;
    const std::wstring folder = JoinPath(documents, search.GetName());
    if (HoldsSetupFile(folder)) return TakeFolder(folder, documentsPath, setupPath);
  }
  if (FileExists(ownFolder)) return TakeFolder(ownFolder, documentsPath, setupPath);
  setupPath.clear();
  return false;
}

bool DocumentsFolder::Locate(std::wstring& userDocumentsPath, std::wstring& documentsPath, std::wstring& setupPath) {
  return Locate(SystemDocumentsFolderPlaces(), userDocumentsPath, documentsPath, setupPath);
}

void DocumentsFolder::Create(DefaultFileSource source, const std::wstring& userDocumentsPath,
                             std::wstring& documentsPath) {
  documentsPath = JoinPath(userDocumentsPath, kDocumentsFolderName);
  for (const DocumentsTreeFolder& row : kDocumentsTree) {
    const std::wstring folder = row.inLibrary ? JoinPath(JoinPath(documentsPath, L"Library"), row.name)
                                : row.name.empty() ? documentsPath
                                                   : JoinPath(documentsPath, row.name);
    if (FileExists(folder)) continue;
    if (!CreateFolder(folder)) continue;
    for (const DefaultFileResource& file : kDefaultFiles)
      if (file.folder == row.name) WriteDefaultFile(source, folder, file);
  }
}

void DocumentsFolder::Create(const std::wstring& userDocumentsPath, std::wstring& documentsPath) {
  Create(&ProgramDefaultFile, userDocumentsPath, documentsPath);
}
