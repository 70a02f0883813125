#pragma once
// The descriptor of a kind that has nothing beyond the height limits here:
// whatever else its section holds is kept and written back as it was read.

#include "editor/profiles/region_type.h"

class PlainRegionType final : public RegionType {
 public:
  explicit PlainRegionType(RegionKind kind) noexcept : kind_(kind) {}

  RegionKind TypeId() const override { return kind_; }
  std::string_view Key() const override;
  std::wstring DisplayName() const override;
  std::unique_ptr<RegionType> Clone() const override;

 private:
  const RegionKind kind_;
};
