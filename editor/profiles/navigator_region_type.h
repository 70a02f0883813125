#pragma once
// The Navigator kind: the pane that shows the whole edited object in
// miniature with a frame over the part the editor shows. It has nothing
// beyond the height limits.

#include "editor/profiles/region_type.h"

class NavigatorRegionType final : public RegionType {
 public:
  RegionKind TypeId() const override { return RegionKind::kNavigator; }
  std::string_view Key() const override { return "Navigator"; }
  std::wstring DisplayName() const override { return L"Navigator"; }
  std::unique_ptr<RegionType> Clone() const override;
};
