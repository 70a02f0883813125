/*
 * Finds the text in the running program's own resources and returns a view straight into the
 * loaded module, so nothing is copied or freed and the view lasts as long as the process.
 */
#include <windows.h>

#include "app/setup/default_setup_text.h"

std::string_view DefaultSetupText() {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kDefaultSetupResource), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return {};
  return std::string_view(static_cast<const char*>(data), size);
}
