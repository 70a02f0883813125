// A DLL that a test plug-in imports, placed beside the plug-in only.
#include <cstdint>

#include "tests/devices/hosting/vst/plugins/beside_helper.h"

extern "C" __declspec(dllexport) std::int32_t BesideHelperUniqueId() { return kBesideHelperUniqueId; }
