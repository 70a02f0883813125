/*
 * Holds an editor layout as an ordered list of owned regions plus settings, and moves it to and
 * from a setup file. Load creates the regions from their numbered sections and Save writes them
 * back in list order, while unrecognised keys travel through otherKeys_. The profile's kind and
 * its ruler and play button flags are derived from the regions, so changes to the list must lead
 * to ComputeKind. Region changes are passed on through RegionsChanged.
 */
#include "editor/profiles/editor_profile.h"

#include <algorithm>
#include <span>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "editor/profiles/editor_tool_and_grid_names.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/toolbar_catalogue.h"
#include "editor/profiles/toolbar_region_type.h"

namespace {

// A toolbar's Changed signal reaches both kindCallback_, at this priority, and RegionsChanged, at
// 0.
constexpr std::int8_t kKindCallbackPriority = 20;

// The profile's switches in the order of the file, in three groups: the
// last tool comes after the first, the grid after the second.
struct FlagKey {
  // The member pointer lets one table serve reading, writing, copying and key recognition.
  std::string_view key;
  bool EditorProfile::*member;
};
using FlagKeys = std::span<const FlagKey>;

constexpr FlagKey kFollowFlags[] = {
    {"FollowFocusTrack", &EditorProfile::followFocusTrack},
    {"FollowControlSurface", &EditorProfile::followControlSurface},
    {"FollowPlayCursor", &EditorProfile::followPlayCursor},
};
constexpr FlagKey kSnapFlags[] = {
    {"SnapEnabled", &EditorProfile::snapEnabled},       {"SnapClosest", &EditorProfile::snapClosest},
    {"SnapPrevious", &EditorProfile::snapPrevious},     {"SnapRelative", &EditorProfile::snapRelative},
    {"SnapEditCursor", &EditorProfile::snapEditCursor},
};
constexpr FlagKey kRegionToggleFlags[] = {
    {"RegionToggleNavigator", &EditorProfile::regionToggleNavigator},
    {"RegionToggleMarker", &EditorProfile::regionToggleMarker},
    {"RegionToggleTempo", &EditorProfile::regionToggleTempo},
    {"RegionToggleVelocity", &EditorProfile::regionToggleVelocity},
};
// A flag added to one of these groups is handled everywhere. A new group listed here is copied and
// recognised, but Load and Save name their groups one by one and need a line each.
constexpr FlagKeys kFlagGroups[] = {kFollowFlags, kSnapFlags, kRegionToggleFlags};

void ReadFlags(IniFile& setup, std::string_view section, FlagKeys flags, EditorProfile& profile) {
  for (const FlagKey& flag : flags) TakeSetupValue(ReadSetupBool(setup, section, flag.key), profile.*flag.member);
}

void WriteFlags(IniFile& setup, std::string_view section, FlagKeys flags, const EditorProfile& profile) {
  for (const FlagKey& flag : flags) WriteSetupBool(setup, section, flag.key, profile.*flag.member);
}

// Must recognise the keys that Load reads: one left out would be kept in otherKeys_ as foreign,
// and Save writes those last, after the profile's own values.
bool IsProfileKey(std::string_view key) {
  for (std::string_view own : {"Name", "RegionCount", "LastLeftPaneWidth", "LastTool", "Grid"})
    if (key == own) return true;
  for (FlagKeys flags : kFlagGroups)
    for (const FlagKey& flag : flags)
      if (key == flag.key) return true;
  return false;
}

}  // namespace

std::string RegionSection(std::string_view profileSection, std::int64_t number) {
  return std::string(profileSection) + NumberedSetupKey("Region{}", number);
}

EditorProfile::EditorProfile() {
  NameChanged.SetPriority(0);
  RegionsChanged.SetPriority(0);
  kindCallback_.SetPriority(kKindCallbackPriority);
}

// The loop ends because a deleted region unlinks itself from regions_, making the next one first.
EditorProfile::~EditorProfile() {
  while (RegionType* region = regions_.First()) delete region;
  kindCallback_.Close();
  RegionsChanged.Close();
  NameChanged.Close();
}

std::unique_ptr<EditorProfile> EditorProfile::Copy() const {
  auto copy = std::make_unique<EditorProfile>();
  for (const RegionType* region = regions_.First(); region != nullptr; region = regions_.Next(region)) {
    // The copy's list takes ownership of the clone; the copy then listens to its own regions, not
    // to the source's.
    RegionType* clone = region->Clone().release();
    copy->regions_.PushBack(clone);
    copy->ListenTo(*clone);
  }
  copy->name_ = name_;
  copy->otherKeys_ = otherKeys_;
  copy->CopySettingsFrom(*this);
  // Taken over without ComputeKind, since the cloned regions would yield the same result.
  copy->kind_ = kind_;
  copy->hasTimeRuler_ = hasTimeRuler_;
  copy->hasPlayButton_ = hasPlayButton_;
  return copy;
}

void EditorProfile::CopySettingsFrom(const EditorProfile& other) {
  lastLeftPaneWidth = other.lastLeftPaneWidth;
  lastTool = other.lastTool;
  grid = other.grid;
  for (FlagKeys flags : kFlagGroups)
    for (const FlagKey& flag : flags) this->*flag.member = other.*flag.member;
}

void EditorProfile::SetGrid(std::int32_t code) noexcept { grid = IsValidGridCode(code) ? code : 0; }

void EditorProfile::SetName(std::wstring name) {
  // Setting the same name again announces nothing.
  if (name == name_) return;
  name_ = std::move(name);
  NameChanged.Emit();
}

void EditorProfile::ListenTo(RegionType& region) {
  // Other regions count towards the kind by their TypeId alone, but a toolbar's contents decide
  // hasPlayButton_, so its changes call for a new computation.
  if (region.TypeId() == RegionKind::kToolbar) kindCallback_.ConnectTo(region.Changed);
  RegionsChanged.ConnectTo(region.Changed);
}

RegionType& EditorProfile::InsertRegion(std::unique_ptr<RegionType> region, RegionType* before, bool recomputeKind) {
  RegionType* linked = region.release();
  regions_.Insert(linked, before);
  // Done before the announcement, so that listeners to RegionsChanged find the new kind. A caller
  // passing false has to call ComputeKind later, as LoadRegions does.
  if (recomputeKind) ComputeKind();
  ListenTo(*linked);
  RegionsChanged.Emit();
  return *linked;
}

void EditorProfile::DeleteRegion(RegionType* region) {
  // Null and regions of another profile are ignored.
  if (region == nullptr || !regions_.Contains(region)) return;
  // One announcement, not a last one of the descriptor's own besides.
  RegionsChanged.DisconnectFrom(region->Changed);
  kindCallback_.DisconnectFrom(region->Changed);
  delete region;
  ComputeKind();
  RegionsChanged.Emit();
}

// self is the profile that kindCallback_ was constructed with.
void EditorProfile::OnToolbarChanged(void* self) { static_cast<EditorProfile*>(self)->ComputeKind(); }

void EditorProfile::ComputeKind() {
  hasTimeRuler_ = false;
  hasPlayButton_ = false;
  bool arrangement = false, note = false, curve = false, sound = false;
  for (const RegionType* region = regions_.First(); region != nullptr; region = regions_.Next(region)) {
    switch (region->TypeId()) {
      case RegionKind::kToolbar:
        // One toolbar with the play element is enough, so later ones are not searched.
        if (!hasPlayButton_)
          hasPlayButton_ = static_cast<const ToolbarRegionType*>(region)->Holds(toolbar_element::kPlay);
        break;
      case RegionKind::kTimeRuler: hasTimeRuler_ = true; break;
      case RegionKind::kTracks:
      case RegionKind::kEmbeddedEditor:
      case RegionKind::kMixer: arrangement = true; break;
      case RegionKind::kNotes:
      case RegionKind::kVelocity: note = true; break;
      case RegionKind::kCurve: curve = true; break;
      case RegionKind::kChannels: sound = true; break;
      default: break;
    }
  }
  // The first match wins: a profile with tracks and a curve pane is an arrangement, and one with
  // curve and channels panes is a curve profile.
  kind_ = arrangement ? EditorProfileKind::kArrangement
          : note      ? EditorProfileKind::kNote
          : curve     ? EditorProfileKind::kCurve
          : sound     ? EditorProfileKind::kSound
                      : EditorProfileKind::kGeneric;
}

// Appends to the regions already present. With a count of 5 and sections 1, 2 and 4, loading stops
// after 2. A section without a RegionType, or with one the factory does not know, is passed over
// and the next number is tried. A negative count loads nothing.
void EditorProfile::LoadRegions(IniFile& setup, std::string_view section, int count) {
  // The count is no promise: the regions end at the first missing section.
  for (int i = 1; i <= std::min(count, kMaxRegions); ++i) {
    const std::string regionSection = RegionSection(section, i);
    if (!setup.HasSection(regionSection)) break;
    const auto key = setup.GetValue(regionSection, "RegionType");
    if (!key) continue;
    std::unique_ptr<RegionType> created = RegionTypeFactory(static_cast<int>(kind_), *key);
    if (!created) continue;
    // The kind is left alone during the loop, so the factory gets the same kind_ for all sections;
    // it is computed once at the end.
    RegionType& region = InsertRegion(std::move(created), nullptr, false);
    region.LoadSettings(setup, regionSection);
    region.KeepOtherKeys(setup, regionSection);
  }
  ComputeKind();
}

bool EditorProfile::Load(IniFile& setup, std::string_view section) {
  if (auto name = ReadSetupText(setup, section, "Name")) SetName(std::move(*name));
  // A missing or zero count leaves the region list and the kind as they are.
  if (const auto count = ReadSetupNumber(setup, section, "RegionCount"); count && *count != 0)
    LoadRegions(setup, section, *count);
  TakeSetupValue(ReadSetupNumber(setup, section, "LastLeftPaneWidth"), lastLeftPaneWidth);
  ReadFlags(setup, section, kFollowFlags, *this);
  if (auto tool = setup.GetValue(section, "LastTool")) TakeSetupValue(EditorToolForName(*tool), lastTool);
  ReadFlags(setup, section, kSnapFlags, *this);
  if (auto code = setup.GetValue(section, "Grid")) TakeSetupValue(GridCodeForName(*code), grid);
  ReadFlags(setup, section, kRegionToggleFlags, *this);
  otherKeys_.Remember(setup, section, IsProfileKey);
  return true;
}

bool EditorProfile::Save(IniFile& setup, std::string_view section) const {
  WriteSetupText(setup, section, "Name", name_);
  setup.SetInt(section, "RegionCount", regions_.Count());
  std::int64_t number = 1;
  // Numbers run from 1 without gaps, which LoadRegions relies on when it stops at the first
  // missing section.
  for (const RegionType* region = regions_.First(); region != nullptr; region = regions_.Next(region), ++number) {
    const std::string regionSection = RegionSection(section, number);
    setup.SetValue(regionSection, "RegionType", region->Key());
    region->SaveSettings(setup, regionSection);
    region->SaveOtherKeys(setup, regionSection);
  }
  setup.SetInt(section, "LastLeftPaneWidth", lastLeftPaneWidth);
  WriteFlags(setup, section, kFollowFlags, *this);
  setup.SetValue(section, "LastTool", EditorToolName(lastTool));
  WriteFlags(setup, section, kSnapFlags, *this);
  // A grid code without a name is not written, so a Grid key already in the section stays.
  if (const std::string_view gridName = GridCodeName(grid); !gridName.empty()) setup.SetValue(section, "Grid", gridName);
  WriteFlags(setup, section, kRegionToggleFlags, *this);
  otherKeys_.Write(setup, section);
  return true;
}
