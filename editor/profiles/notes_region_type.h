#pragma once
// The Notes kind: the piano roll and drum editor pane of a note editor.
// Its settings decide how the keyboard, the lanes and the ghost notes look,
// what clicks on the key column and on notes do, and remember the pane's
// mode buttons and its two vertical zoom levels.

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/profiles/region_type.h"

// What a click on the piano keys or the drum rows does, by stored index.
enum class NotesHeaderAction : std::uint8_t {
  kNone = 0,
  kSelect,
  kSelectAdd,
  kSelectToggle,
  kAudition,
  kAuditionSelect,
  kAuditionSelectAdd,
  kAuditionSelectToggle,
  kAddNote,
  kAddNoteAdvance,
  kDeleteNote,
  kDeleteNoteAdvance,
  kAdvance,
  kRewind,
};
// What an Alt click or Alt double click on a note does, by stored index.
enum class NotesEventAction : std::uint8_t { kNone = 0, kVelocity, kSize, kSizeProp, kDelete };

// The stored names of the two action lists, by index.
std::span<const std::string_view> NotesHeaderActionNames() noexcept;
std::span<const std::string_view> NotesEventActionNames() noexcept;

class NotesRegionType final : public RegionType {
 public:
  static constexpr int kPianoZoomLevels = 40;
  static constexpr int kDrumZoomLevels = 30;

  NotesRegionType() noexcept = default;

  RegionKind TypeId() const override { return RegionKind::kNotes; }
  std::string_view Key() const override { return "Notes"; }
  std::wstring DisplayName() const override { return L"Notes"; }
  std::unique_ptr<RegionType> Clone() const override;
  bool LoadSettings(IniFile& setup, std::string_view section) override;
  bool SaveSettings(IniFile& setup, std::string_view section) const override;

  // Percent, 0..100.
  std::uint8_t keyboardContrast = 100;
  std::uint8_t ghostEventOpacity = 25;
  bool hideMutedGhostNotes = true;
  bool colorizeNotes = true;
  bool highlightOctaveLines = true;
  bool highlightLineMouseOver = false;
  bool highlightBlackKeys = true;
  bool highlightScale = true;
  bool doubleClickDelete = true;
  bool pencilToolClone = true;
  bool lastAuditionMode = true;
  bool lastWideMode = false;
  bool lastGhostMode = true;
  bool lastEnableMode = false;
  // As stored; the region uses at most its mode's last level.
  std::uint8_t lastPianoZoomLevel = 6;
  std::uint8_t lastDrumZoomLevel = 2;
  NotesHeaderAction selectClick = NotesHeaderAction::kAuditionSelect;
  NotesHeaderAction selectShiftClick = NotesHeaderAction::kAuditionSelectAdd;
  NotesHeaderAction selectCtrlClick = NotesHeaderAction::kAuditionSelectToggle;
  NotesHeaderAction selectAltClick = NotesHeaderAction::kAudition;
  NotesHeaderAction pencilClick = NotesHeaderAction::kAddNoteAdvance;
  NotesHeaderAction pencilShiftClick = NotesHeaderAction::kAdvance;
  NotesHeaderAction pencilCtrlClick = NotesHeaderAction::kAddNote;
  NotesHeaderAction pencilAltClick = NotesHeaderAction::kAudition;
  NotesEventAction eventAltClick = NotesEventAction::kSize;
  NotesEventAction eventAltDblClick = NotesEventAction::kSizeProp;

 protected:
  bool IsOwnKey(std::string_view key) const override;
};
