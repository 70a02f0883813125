#pragma once
// A named editor layout: the panes of an editor from top to bottom (region
// descriptors, owned here) and the editor settings an editor takes over when
// it applies the profile. It is kept in the setup file in one section of its
// own ("Editor3") and one section per region ("Editor3Region1" ...).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/profiles/other_setup_keys.h"
#include "editor/profiles/region_type.h"

class IniFile;

// The section of a profile's region: "Editor3" and 2 give "Editor3Region2".
std::string RegionSection(std::string_view profileSection, std::int64_t number);

// What a profile edits, as its regions tell.
enum class EditorProfileKind : std::int32_t { kGeneric = 0, kArrangement = 1, kNote = 2, kCurve = 3, kSound = 4 };

class EditorProfile : public RefTarget {
 public:
  // A stored region count above this is cut.
  static constexpr int kMaxRegions = 256;

  EditorProfile();
  virtual ~EditorProfile();
  EditorProfile(const EditorProfile&) = delete;
  EditorProfile& operator=(const EditorProfile&) = delete;

  // A profile of its own with a copy of every region and every setting.
  std::unique_ptr<EditorProfile> Copy() const;

  // Reads the keys present in the section and, when it names regions, the
  // regions from their sections (a region of an unknown kind is skipped).
  virtual bool Load(IniFile& setup, std::string_view section);
  // Writes every key and the regions' sections; sections of regions beyond
  // the count are left as they are. Keys of the sections that the profile
  // and its regions do not read come back as they were read.
  virtual bool Save(IniFile& setup, std::string_view section) const;

  const std::wstring& Name() const noexcept { return name_; }
  void SetName(std::wstring name);

  const RegionTypeList& Regions() const noexcept { return regions_; }
  // Links the descriptor (owned from now on) before `before`, or at the end
  // when that is null; a descriptor already in the profile moves.
  RegionType& InsertRegion(std::unique_ptr<RegionType> region, RegionType* before, bool recomputeKind);
  // Destroys one of the profile's descriptors.
  void DeleteRegion(RegionType* region);

  // Recomputes the kind and the two flags from the regions.
  void ComputeKind();
  EditorProfileKind Kind() const noexcept { return kind_; }
  bool HasTimeRuler() const noexcept { return hasTimeRuler_; }
  bool HasPlayButton() const noexcept { return hasPlayButton_; }

  int lastLeftPaneWidth = 50;
  bool followFocusTrack = true;
  bool followControlSurface = true;
  bool followPlayCursor = false;
  int lastTool = 1;
  bool snapEnabled = true;
  bool snapClosest = true;
  bool snapPrevious = false;
  bool snapRelative = true;
  bool snapEditCursor = true;
  std::int32_t grid = 20;
  // Stores a grid code; one that is not a grid code becomes 0 (one bar).
  void SetGrid(std::int32_t code) noexcept;
  bool regionToggleNavigator = true;
  bool regionToggleMarker = true;
  bool regionToggleTempo = true;
  bool regionToggleVelocity = true;

  Signal NameChanged;
  // Emitted when a region is inserted, moved or deleted, and when one of
  // them emits its own change.
  Signal RegionsChanged;

 private:
  static void OnToolbarChanged(void* self);
  void ListenTo(RegionType& region);
  void LoadRegions(IniFile& setup, std::string_view section, int count);
  void CopySettingsFrom(const EditorProfile& other);

  RegionTypeList regions_;
  OtherSetupKeys otherKeys_;
  std::wstring name_;
  EditorProfileKind kind_ = EditorProfileKind::kGeneric;
  bool hasTimeRuler_ = false;
  bool hasPlayButton_ = false;
  SignalCallback kindCallback_{this, &EditorProfile::OnToolbarChanged};
};
