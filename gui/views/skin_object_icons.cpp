/*
 * Looks up object icons in the program skin, answering null for an icon or variant out of range,
 * and registers that lookup as the objects' icon source.
 */
#include "gui/views/skin_object_icons.h"

#include "gui/skin/skin_bitmaps.h"

const Bitmap* SkinObjectIcon(ObjectIcon icon, int variant) {
  const int index = static_cast<int>(icon);
  if (index < 0 || index >= SkinBitmaps::kObjectIconCount) return nullptr;
  if (variant < 0 || variant >= SkinBitmaps::kTintVariants) return nullptr;
  return &ProgramSkin().ObjectIcon(index, variant);
}

void UseSkinObjectIcons() { SetObjectIconSource(&SkinObjectIcon); }
