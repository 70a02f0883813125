#pragma once
// A folder of the project tree: a plain database object of type Folder.

#include "model/objects/database_object.h"

// The fixed name of the folder of ReWire device mappings; it is no
// catalogue text, so a guide never renames it.
inline constexpr wchar_t kReWireFolderName[] = L"ReWire";

class Folder : public DatabaseObject {
 public:
  Folder();
  Folder(const Folder& source) : DatabaseObject(source) {}
  const Bitmap* GetIcon(int variant) const override;
};
