#pragma once
// Which processor an executable image file is built for, told by the system's
// own image loader rules before a plug-in or driver file is loaded.

#include <cstdint>

#include "core/platform/native_file.h"

enum class ImageMachine : std::uint8_t { Unknown = 0, X86 = 1, X64 = 2 };

// The machine of the executable image open as file; Unknown for anything the
// system does not accept as an image (and always on hosts without PE images).
ImageMachine NativeImageMachine(NativeFile file) noexcept;
