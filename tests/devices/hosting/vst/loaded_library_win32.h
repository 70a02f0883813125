#pragma once
// Whether a DLL is still mapped into this process, for the tests that check
// which libraries a load or a refusal leaves behind.
#include <windows.h>

#include "tests/devices/hosting/vst/hosting_fixture.h"

inline bool LibraryIsLoaded(const char* path) { return ::GetModuleHandleW(WidePath(path).c_str()) != nullptr; }
