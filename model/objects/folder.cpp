/*
 * Gives a new folder its type and default catalogue name, and asks the installed icon source for
 * its bitmap.
 */
#include "model/objects/folder.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/objects/object_icon.h"

Folder::Folder() {
  SetType(ObjectType::Folder);
  InitName(GetText(text_id::text_folder_newfolder));
}

const Bitmap* Folder::GetIcon(int variant) const { return ObjectIconBitmap(ObjectIcon::Folder, variant); }
