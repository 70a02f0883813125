#pragma once
// The message shown when hosted plug-ins have failed: a header that names
// one or several plug-ins, the library's list of them, and the advice to
// save under a new name and restart.

#include <cstdint>
#include <string>

// `list` is the instance library's list text (up to ten lines and "..."),
// `count` the number of failed instances.
std::wstring FailedPluginsMessage(const std::wstring& list, std::int32_t count);
