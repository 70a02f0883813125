#pragma once
// The caption and value rows the object info panel shows for an object:
// length, rate and track count of an arrangement; file, length and format
// of a sound; type, file, audio channels and MIDI of a device mapping.
// Other objects have none.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "model/devices/channel_layout.h"

class DatabaseObject;

struct ObjectInfoRow {
  std::wstring caption;
  std::wstring value;
  bool operator==(const ObjectInfoRow&) const = default;
};

inline constexpr std::size_t kMaxObjectInfoRows = 6;

// The name of a layout as the panel writes it: the named surround set-ups,
// else "1 channel" / "n channels" with the given count.
std::wstring InfoLayoutName(ChannelLayout layout, std::int32_t channels);

std::vector<ObjectInfoRow> DescribeObjectInfo(LockToken& token, DatabaseObject& object);
