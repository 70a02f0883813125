#include <windows.h>
// dbghelp.h needs the definitions of windows.h first.
#include <dbghelp.h>

#include "core/platform/native_image.h"

ImageMachine NativeImageMachine(NativeFile file) noexcept {
  // SEC_IMAGE makes the system validate the file as an executable image.
  HANDLE mapping = CreateFileMappingW(reinterpret_cast<HANDLE>(file), nullptr, SEC_IMAGE | PAGE_READONLY, 0, 0,
                                      nullptr);
  if (mapping == nullptr) return ImageMachine::Unknown;
  ImageMachine machine = ImageMachine::Unknown;
  if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0); view != nullptr) {
    if (const IMAGE_NT_HEADERS* headers = ImageNtHeader(view); headers != nullptr) {
      if (headers->FileHeader.Machine == IMAGE_FILE_MACHINE_I386) machine = ImageMachine::X86;
      if (headers->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64) machine = ImageMachine::X64;
    }
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return machine;
}
