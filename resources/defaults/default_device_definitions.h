#pragma once
// The five generic hardware device definitions a first run puts into the
// library's "Hardware Definitions" folder.

#include <string_view>

#include "core/project_lock.h"

class DeviceDefinition;

inline constexpr int kDefaultDeviceDefinitionCount = 5;

// A new, unattached definition for row 0..4 of the default files, named
// after its file.
DeviceDefinition* MakeDefaultDeviceDefinition(LockToken& token, int row, std::wstring_view name);
