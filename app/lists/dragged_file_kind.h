#pragma once
// The kind of a file dragged in from the shell, by its name: a project,
// a MIDI file, a sound file, or something the program does not take (also
// every name shorter than five characters, such as ".mid" alone).

#include <cstdint>
#include <string>

std::int32_t DraggedFileKindOf(const std::wstring& path);
