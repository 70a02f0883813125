#pragma once
// Makes the MME device of a configured interface name.

#include <memory>
#include <string>

class AudioDevice;
class AudioStatusReport;
class MmeDeviceList;

// An input entry gives an MmeInputDevice, an output entry an
// MmeOutputDevice, each opening the entry's own wave device number; an
// unknown name gives none.
std::unique_ptr<AudioDevice> CreateMmeDevice(const MmeDeviceList& list, const std::wstring& displayName,
                                             AudioStatusReport* report = nullptr);
