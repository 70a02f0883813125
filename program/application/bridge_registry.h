#pragma once
// Where the 64-bit plug-in bridge is installed, as its installer records it
// in the registry: HKEY_LOCAL_MACHINE "SOFTWARE\JBridge", value "Proxy64".

#include <string>

// A string value of the registry, read whole and terminated whatever the
// value's stored length; empty when the key or the value is missing or is
// not a string. `rootKey` is an HKEY.
std::wstring ReadRegistryString(void* rootKey, const wchar_t* subKey, const wchar_t* valueName);

// The bridge's path, or empty when none is installed.
std::wstring ReadPluginBridgePath();
