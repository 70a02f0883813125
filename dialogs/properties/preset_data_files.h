#pragma once
// The files a library preset's data is imported from and exported to: a
// SysEx preset as a .syx file of raw messages, a plug-in program or bank
// preset as a VST 2 program (.fxp) or bank (.fxb) file, converted to and
// from the plug-in state blob the preset keeps.

#include <cstdint>
#include <span>
#include <string>

#include "core/files/file_status.h"
#include "model/devices/preset.h"

// The data a preset of the kind keeps for the file; empty when the file
// cannot be read, is damaged or lies about its sizes, or holds the other
// of program and bank.
PresetData ReadPresetDataFile(std::int32_t kind, const std::wstring& path);

// Writes the kept data of a preset of the kind (name: the program name a
// program file carries); kFileUnsupported for data that gives no file.
FileStatus WritePresetDataFile(std::int32_t kind, std::span<const std::uint8_t> data, const std::wstring& name,
                               const std::wstring& path);
