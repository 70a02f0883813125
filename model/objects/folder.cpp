#include "model/objects/folder.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"

Folder::Folder() {
  SetType(ObjectType::Folder);
  InitName(GetText(text_id::text_folder_newfolder));
}
