#pragma once
// Which sound paths a project load may open. A project may come from
// anywhere, and opening it must neither reach out to other machines nor
// open devices: a path on a network host other than the project file's own
// (\\host\share\...), a path with a device prefix (\\.\ or \\?\) and a path
// whose file part is a reserved device name are refused. Local paths and
// paths on the project's own host are opened as usual.

#include <string>
#include <string_view>

// The host of a network path ("\\host\share\..." or with "/"), empty for
// other paths.
std::wstring_view NetworkHostOf(std::wstring_view path);
bool HasDevicePrefix(std::wstring_view path);
bool MayOpenSoundPath(std::wstring_view path, std::wstring_view projectFilePath);
