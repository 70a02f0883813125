#pragma once
// The folders new projects go to: [Folders] ProjectRootPath (may be empty)
// and the documents folder, set by the application when it loads its setup.

#include <string>

std::wstring ProjectRootPath();
void SetProjectRootPath(const std::wstring& path);
std::wstring DocumentsFolderPath();
void SetDocumentsFolderPath(const std::wstring& path);
