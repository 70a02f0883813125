/*
 * Upgrades editor profiles in place, in steps chosen by the version that wrote the setup file.
 * UpgradeSetup reads that version once, then walks the profiles for each step whose version limit
 * lies above it, oldest step first. A file below 2.16 gets both steps, one from 2.16 up to 2.25
 * only the toolbar step. The steps edit the region list of a profile directly and do not check
 * whether their regions are already there, so the version test alone keeps them from being added
 * twice.
 */
#include "app/setup/setup_upgrade.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "editor/profiles/plain_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/space_region_type.h"
#include "editor/profiles/toolbar_catalogue.h"
#include "editor/profiles/toolbar_region_type.h"

namespace {

struct Version {
  int major = 0;
  int minor = 0;

  // Compares the parts as whole numbers, not as a decimal fraction: 2.9 is below 2.16, because 9 <
  // 16.
  bool Below(int otherMajor, int otherMinor) const {
    return major < otherMajor || (major == otherMajor && minor < otherMinor);
  }
};

// "%d.%d": a number, a point right after it, a number.
std::optional<Version> ReadVersion(IniFile& setup) {
  const auto text = setup.GetValue("Identity", "ApplicationVersion");
  if (!text) return std::nullopt;
  std::size_t length = 0;
  const auto major = ScanSetupNumber(*text, length);
  // The size check comes before the index, so a text that ends after its first number, such as
  // "2", gives no version.
  if (!major || length >= text->size() || (*text)[length] != '.') return std::nullopt;
  const auto minor = ScanSetupNumber(std::string_view(*text).substr(length + 1));
  if (!minor) return std::nullopt;
  return Version{*major, *minor};
}

// The result still belongs to the profile; null when it has no region of that kind.
RegionType* FirstOfKind(const EditorProfile& profile, RegionKind kind) {
  const RegionTypeList& regions = profile.Regions();
  for (RegionType* region = regions.First(); region != nullptr; region = regions.Next(region))
    if (region->TypeId() == kind) return region;
  return nullptr;
}

std::unique_ptr<RegionType> NewSpace(int height, SpaceFill fill, bool useAsDrag) {
  auto space = std::make_unique<SpaceRegionType>();
  // Equal minimum and maximum pin the strip to this one height.
  space->minHeight = space->maxHeight = space->lastHeight = height;
  space->fill = fill;
  space->useAsDrag = useAsDrag;
  return space;
}

int NavigatorHeightFor(EditorProfileKind kind) {
  switch (kind) {
    case EditorProfileKind::kArrangement: return 70;
    case EditorProfileKind::kSound: return 50;
    // Also covers kGeneric, though UpgradeSetup never passes such a profile to AddNavigator.
    default: return 30;
  }
}

// Below 2.16: an embedded editor under every track list, the navigator
// strip above the time ruler instead of the scroll bar below it.
void AddNavigator(EditorProfile& profile) {
  const RegionTypeList& regions = profile.Regions();
  RegionType* ruler = nullptr;
  RegionType* scrollbar = nullptr;
  for (RegionType* region = regions.First(); region != nullptr; region = regions.Next(region)) {
    // The first ruler counts, but the last scroll bar, as the next line has no null test.
    if (region->TypeId() == RegionKind::kTimeRuler && ruler == nullptr) ruler = region;
    if (region->TypeId() == RegionKind::kScrollbar) scrollbar = region;
    if (region->TypeId() == RegionKind::kTracks) {
      std::unique_ptr<RegionType> embedded = RegionTypeFactoryById(static_cast<int>(RegionKind::kEmbeddedEditor));
      embedded->lastHeight = 260;
      // Going on from the new region makes the loop's Next step past it to the region that
      // followed the track list.
      region = &profile.InsertRegion(std::move(embedded), regions.Next(region), true);
    }
  }
  // Without a ruler the navigator has no place, so the scroll bar stays; embedded editors added
  // above stay too.
  if (ruler == nullptr) return;
  if (scrollbar != nullptr) {
    // The neighbour must be looked up while the scroll bar is still in the list. Only a space of
    // height 1 goes with it; other spaces are kept.
    RegionType* after = regions.Next(scrollbar);
    if (after != nullptr && after->TypeId() == RegionKind::kSpace && after->lastHeight == 1) profile.DeleteRegion(after);
    profile.DeleteRegion(scrollbar);
  }
  auto navigator = RegionTypeFactoryById(static_cast<int>(RegionKind::kNavigator));
  navigator->minHeight = 14;
  navigator->lastHeight = NavigatorHeightFor(profile.Kind());
  // Both inserts are placed against the ruler, so the later one ends up nearer to it: navigator,
  // space of 5, ruler.
  profile.InsertRegion(std::move(navigator), ruler, true);
  profile.InsertRegion(NewSpace(5, SpaceFill::kBump, true), ruler, true);
}

// Below 2.26: the track toolbar above the track list of an arrangement.
void AddTrackToolbar(EditorProfile& profile) {
  // Only the first track list gets a toolbar, whereas AddNavigator serves each one.
  RegionType* tracks = FirstOfKind(profile, RegionKind::kTracks);
  if (tracks == nullptr) return;
  using namespace toolbar_element;
  auto toolbar = std::make_unique<ToolbarRegionType>();
  toolbar->elementIds = {kNewTrackMenu, kStretch,     kStretch,      kSeparator, kSlice,      kGlobalSolo,
                         kGlobalMute,   kGlobalRecord, kSlice,       kSeparator, kTrackTagBar};
  // The space goes in first and so ends up above the toolbar: space of 2, toolbar, track list.
  profile.InsertRegion(NewSpace(2, SpaceFill::kRecess, false), tracks, true);
  profile.InsertRegion(std::move(toolbar), tracks, true);
}

}  // namespace

void UpgradeSetup(IniFile& setup, EditorProfileList& profiles) {
  const std::optional<Version> version = ReadVersion(setup);
  if (!version) return;
  if (version->Below(2, 16)) {
    for (std::size_t i = 0; i < profiles.Count(); ++i) {
      EditorProfile& profile = profiles.At(i);
      // A profile without regions has nothing to place the new ones against and is left empty.
      if (profile.Kind() != EditorProfileKind::kGeneric && !profile.Regions().IsEmpty()) AddNavigator(profile);
    }
  }
  if (version->Below(2, 26)) {
    for (std::size_t i = 0; i < profiles.Count(); ++i) {
      EditorProfile& profile = profiles.At(i);
      if (profile.Kind() == EditorProfileKind::kArrangement && !profile.Regions().IsEmpty()) AddTrackToolbar(profile);
    }
  }
}
