#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "app/documents/documents_folder.h"
#include "app/documents/folder_creation.h"
#include "app/platform/application_base.h"
#include "app/platform/process_paths.h"

DocumentsFolderPlaces SystemDocumentsFolderPlaces() {
  DocumentsFolderPlaces places;
  wchar_t documents[MAX_PATH + 1] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
    places.userDocuments = std::wstring(documents);
  if (ApplicationBase* application = CurrentApplication()) {
    places.programFolder = application->ProgramFolder();
    places.appDataFolder = application->ApplicationDataFolder();
  } else {
    places.programFolder = ProgramFolderOf(ProgramFileName());
  }
  return places;
}

std::string_view ProgramDefaultFile(int resourceId) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (found == nullptr) return {};
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = size != 0 ? LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return std::string_view(static_cast<const char*>(data), size);
}

bool CreateFolder(const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != 0; }
