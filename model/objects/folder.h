#pragma once
// A folder of the project tree: a plain database object of type Folder.

#include "model/objects/database_object.h"

class Folder : public DatabaseObject {
 public:
  Folder();
  Folder(const Folder& source) : DatabaseObject(source) {}
};
