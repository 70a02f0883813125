#include "model/objects/folder.h"

namespace {
constexpr const wchar_t* kNewFolderName = L"New folder";  // text.folder.newfolder
}

Folder::Folder() {
  SetType(ObjectType::Folder);
  InitName(kNewFolderName);
}
