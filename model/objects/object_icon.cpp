/*
 * Forwards icon requests to one installed function pointer; installing another replaces it, and
 * without one the answer is null.
 */
#include "model/objects/object_icon.h"

namespace {
ObjectIconSource installedSource = nullptr;
}  // namespace

void SetObjectIconSource(ObjectIconSource source) noexcept { installedSource = source; }

const Bitmap* ObjectIconBitmap(ObjectIcon icon, int variant) noexcept {
  return installedSource != nullptr ? installedSource(icon, variant) : nullptr;
}
