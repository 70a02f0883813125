#pragma once
// Whole sets of program presets at once: numbered programs of a bank, the
// programs of a hosted plug-in under its own names, and the MIDI programs a
// plug-in lists, with their bank-select numbers and categories. More than
// 128 programs are spread over bank folders of 128 ("Bank A" ... "Bank Z",
// or "Bank 1" ... when more than 26 folders are needed).
//
// GUI thread; the caller holds the project lock exclusively.

#include <cstdint>
#include <string>

#include "core/project_lock.h"

class DatabaseObject;
class DeviceDefinition;
class HostedDevice;

inline constexpr std::int32_t kProgramsPerBankFolder = 128;

// The name of bank folder `index` (from 0) of `folders` bank folders.
std::wstring BankFolderName(std::int32_t index, std::int32_t folders);
// The preset kind (2 to 5) and program number of a MIDI program whose
// bank-select bytes are negative when the plug-in does not give them.
std::int32_t MidiProgramPresetKind(std::int32_t bankMsb, std::int32_t bankLsb);
std::int32_t MidiProgramNumber(std::int32_t bankMsb, std::int32_t bankLsb, std::int32_t program);

// "Program 1" .. "Program count" of kind 1, numbered from 0.
void CreateProgramPresets(LockToken& token, DatabaseObject& parent, std::int32_t count);
// One kind-1 preset per program of the device, named as the device names
// it. With keepExisting, presets below the parent with the same number are
// moved and renamed instead of made anew.
void CreatePluginProgramPresets(LockToken& token, HostedDevice& device, DatabaseObject& parent, bool keepExisting);
// The bank's program presets follow the device: one per program, under
// its names, those already there kept; those past its last program go.
void FollowDevicePrograms(LockToken& token, HostedDevice& device, DatabaseObject& bank);
// The definition's program entries follow the device anew: those of its
// local bank and its MIDI programs.
void UpdateProgramList(LockToken& token, HostedDevice& device, DeviceDefinition& definition);
// The device's MIDI program list in the definition's "MIDI Programs" folder.
void CreateMidiProgramPresets(LockToken& token, HostedDevice& device, DeviceDefinition& definition,
                              bool keepExisting);
