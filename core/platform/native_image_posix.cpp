/*
 * Answers Unknown for every file without reading anything from it.
 */
#include "core/platform/native_image.h"

ImageMachine NativeImageMachine(NativeFile) noexcept { return ImageMachine::Unknown; }
