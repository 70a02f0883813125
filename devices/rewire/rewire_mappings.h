#pragma once
// The ReWire mappings of a project: a folder per device of the ReWire host
// that the project does not have yet, with a mapping per channel or stereo
// pair. GUI thread, exclusive project lock.

#include <cstdint>
#include <string>

#include "core/project_lock.h"

class Project;
class ReWireHost;

namespace DeviceSetBuilder {

// Imports the host's devices missing from the project's ReWire folder; the
// count of devices imported (0 without a host or devices). Each imported
// device's name is appended to `report` after a line break.
std::int32_t UpdateReWireMappings(Project& project, LockToken& token, ReWireHost* host, std::wstring* report);

// Keeps the MIDI mappings of the imported ReWire devices in step with their
// event channels: names and instrument flags of the existing ones follow
// the devices, missing ones are added in (bus, channel) order.
void UpdateReWireMidiMappings(Project& project, LockToken& token, ReWireHost* host);

// The name of a stereo pair of ReWire channels: "Mix L" and "Mix R" give
// "Mix L+R", "Out10" and "Out11" give "Out10+Out11".
std::wstring ReWirePairName(const std::wstring& first, const std::wstring& second);

}  // namespace DeviceSetBuilder
