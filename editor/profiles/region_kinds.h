#pragma once
// The region kinds by type id and setup key, and the factories that make a
// default descriptor of a kind.

#include <memory>
#include <string_view>

#include "editor/profiles/region_type.h"

constexpr int kRegionKindCount = 14;

// The setup key of a kind ("Space", "Toolbar" ...); empty for an unknown id.
std::string_view RegionKindKey(RegionKind kind) noexcept;
// The kind's name as the editor-profile dialog lists it.
std::wstring_view RegionKindName(RegionKind kind) noexcept;

// A new default descriptor for a region key of a stored profile (compared
// exactly, with two older keys: "PianoRoll" for Notes, and "Meter", which is
// a Curve in a profile of kind 3 and a Velocity otherwise); none for any
// other key.
std::unique_ptr<RegionType> RegionTypeFactory(int profileKind, std::string_view key);
// A new default descriptor of the kind with that type id (1 to 14); none for
// any other id.
std::unique_ptr<RegionType> RegionTypeFactoryById(int typeId);
