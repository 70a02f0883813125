/*
 * Finds an RCDATA resource in the running executable and copies its bytes out; a failed step gives
 * an empty vector.
 */
#include <windows.h>

#include "gui/bitmap/program_resource.h"

std::vector<std::uint8_t> LoadProgramResourceBytes(std::uint32_t id) {
  // MAKEINTRESOURCEW keeps only 16 bits, so without this check 0x10001 would fetch resource 1.
  if (id > 0xFFFF) return {};
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (found == nullptr) return {};
  const DWORD size = SizeofResource(nullptr, found);
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}
