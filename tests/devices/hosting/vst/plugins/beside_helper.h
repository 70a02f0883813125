#pragma once
// The plug-in that needs a DLL of its own (plugin_with_helper.cpp) takes its
// unique id from that DLL (beside_helper.cpp).

#include <cstdint>

constexpr std::int32_t kBesideHelperUniqueId = 0x48656c70;  // 'Help'
