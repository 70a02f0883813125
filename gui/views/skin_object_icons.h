#pragma once
// Gives the objects the program skin's object icons: installs the skin as
// the object model's icon source. Called at start-up once the skin is
// loaded; GUI thread only.

#include "model/objects/object_icon.h"

// The program skin's bitmap of an object icon in a tint variant; null for
// a variant outside 0..3.
const Bitmap* SkinObjectIcon(ObjectIcon icon, int variant);
void UseSkinObjectIcons();
