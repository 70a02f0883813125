#pragma once
// The Channels kind: the pane of a sound editor with one lane per audio
// channel. It has nothing beyond the height limits.

#include "editor/profiles/region_type.h"

class ChannelsRegionType final : public RegionType {
 public:
  RegionKind TypeId() const override { return RegionKind::kChannels; }
  std::string_view Key() const override { return "Channels"; }
  std::wstring DisplayName() const override { return L"Channels"; }
  std::unique_ptr<RegionType> Clone() const override;
};
