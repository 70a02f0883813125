#pragma once
// Catalogue ids of the texts the object model names things with.

#include <cstdint>
#include <string>

#include "core/catalogue/text_catalogue.h"

namespace model_text {
inline constexpr std::uint32_t kNewProject = 0x3002D;           // text.project.newproject
inline constexpr std::uint32_t kFolderDevices = 0x3002F;        // text.folder.devices
inline constexpr std::uint32_t kFolderMidiPrograms = 0x30037;   // text.folder.midiprograms
inline constexpr std::uint32_t kFolderMidiParameters = 0x30038; // text.folder.midiparameters
inline constexpr std::uint32_t kFolderPolyPressure = 0x3003B;   // text.folder.polypressure
inline constexpr std::uint32_t kFolderControlChange = 0x3003C;  // text.folder.controlchange
inline constexpr std::uint32_t kFolderLibrary = 0x3003D;        // text.folder.library
inline constexpr std::uint32_t kNewDeviceDefinition = 0x30045;  // text.devicedef.newdevicedef
inline constexpr std::uint32_t kNewDeviceMapping = 0x30048;     // text.devicemap.newdevicemap
inline constexpr std::uint32_t kNewPreset = 0x30053;            // text.preset.newpreset
inline constexpr std::uint32_t kPresetProgram = 0x30055;        // text.preset.program
inline constexpr std::uint32_t kNewParameter = 0x30056;         // text.param.newparameter
inline constexpr std::uint32_t kParamProgramChange = 0x3005A;   // text.param.programchange
inline constexpr std::uint32_t kParamPitchBend = 0x3005C;       // text.param.pitchbend
inline constexpr std::uint32_t kParamChannelPressure = 0x3005D; // text.param.channelpressure
inline constexpr std::uint32_t kParamPolyPressure = 0x3005E;    // text.param.polypressure
inline constexpr std::uint32_t kParamCc = 0x3005F;              // text.param.cc
inline constexpr std::uint32_t kParamCc0 = 0x30060;             // text.param.cc0 .. cc127 follow
}  // namespace model_text

// Fixed folder names that are no catalogue texts.
inline constexpr wchar_t kReWireFolderName[] = L"ReWire";
