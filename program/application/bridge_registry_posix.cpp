/*
 * Both functions give an empty string here, so no bridge path is found.
 */
#include "program/application/bridge_registry.h"

std::wstring ReadRegistryString(void*, const wchar_t*, const wchar_t*) { return {}; }

std::wstring ReadPluginBridgePath() { return {}; }
