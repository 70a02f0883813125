/*
 * Clones, loads and saves the note editor pane's settings by walking tables that pair each setup
 * key with a member of NotesRegionType. There is one table for each way a value is treated:
 * percentages are clamped, flags are read as booleans, zoom levels are cut to a byte and actions
 * are stored by name. RegionType handles its own part first in each operation. A new setting needs
 * a row in the fitting table and is then cloned, loaded, saved and recognised as an own key.
 */
#include "editor/profiles/notes_region_type.h"

#include <algorithm>
#include <array>

#include "core/setup/setup_value_forms.h"

namespace {

// The position is the enumerator's value, "Audition" at 4 being kAudition, so a name may only be
// added or moved together with NotesHeaderAction.
constexpr std::array<std::string_view, 14> kHeaderActionNames{
    "None",      "Select",        "SelectAdd",  "SelectToggle",      "Audition",
    "AuditionSelect", "AuditionSelectAdd", "AuditionSelectToggle", "AddNote", "AddNoteAdvance",
    "DeleteNote", "DeleteNoteAdvance", "Advance", "Rewind"};
// In the order of NotesEventAction, whose values are the indices.
constexpr std::array<std::string_view, 5> kEventActionNames{"None", "Velocity", "Size", "SizeProp", "Delete"};

// The field's type is part of a member pointer's type, so members of different types can't share a
// table.
template <typename Field>
struct Key {
  std::string_view key;
  Field NotesRegionType::*field;
};

// Each table in the order the section holds its keys; the tables follow
// one another in this order too.
constexpr std::array<Key<std::uint8_t>, 2> kPercentKeys{{
    {"KeyboardContrast", &NotesRegionType::keyboardContrast},
    {"GhostEventOpacity", &NotesRegionType::ghostEventOpacity},
}};
// The stated size must equal the number of rows. A spare row would hold an empty key and a null
// member pointer, which the loops would then dereference.
constexpr std::array<Key<bool>, 12> kNoteFlagKeys{{
    {"HideMutedGhostNotes", &NotesRegionType::hideMutedGhostNotes},
    {"ColorizeNotes", &NotesRegionType::colorizeNotes},
    {"HighlightOctaveLines", &NotesRegionType::highlightOctaveLines},
    {"HighlightLineMouseOver", &NotesRegionType::highlightLineMouseOver},
    {"HighlightBlackKeys", &NotesRegionType::highlightBlackKeys},
    {"HighlightScale", &NotesRegionType::highlightScale},
    {"DoubleClickDelete", &NotesRegionType::doubleClickDelete},
    {"PencilToolClone", &NotesRegionType::pencilToolClone},
    {"LastAuditionMode", &NotesRegionType::lastAuditionMode},
    {"LastWideMode", &NotesRegionType::lastWideMode},
    {"LastGhostMode", &NotesRegionType::lastGhostMode},
    {"LastEnableMode", &NotesRegionType::lastEnableMode},
}};
// Same field type as kPercentKeys, but kept apart because the load masks these values instead of
// clamping them.
constexpr std::array<Key<std::uint8_t>, 2> kLevelKeys{{
    {"LastPianoZoomLevel", &NotesRegionType::lastPianoZoomLevel},
    {"LastDrumZoomLevel", &NotesRegionType::lastDrumZoomLevel},
}};
constexpr std::array<Key<NotesHeaderAction>, 8> kHeaderActionKeys{{
    {"SelectClick", &NotesRegionType::selectClick},
    {"SelectShiftClick", &NotesRegionType::selectShiftClick},
    {"SelectCtrlClick", &NotesRegionType::selectCtrlClick},
    {"SelectAltClick", &NotesRegionType::selectAltClick},
    {"PencilClick", &NotesRegionType::pencilClick},
    {"PencilShiftClick", &NotesRegionType::pencilShiftClick},
    {"PencilCtrlClick", &NotesRegionType::pencilCtrlClick},
    {"PencilAltClick", &NotesRegionType::pencilAltClick},
}};
constexpr std::array<Key<NotesEventAction>, 2> kEventActionKeys{{
    {"EventAltClick", &NotesRegionType::eventAltClick},
    {"EventAltDblClick", &NotesRegionType::eventAltDblClick},
}};

// The caller names the table and the field type follows from it, so one template copies bytes,
// flags and actions alike.
template <typename Table>
void CopyKeys(const Table& table, const NotesRegionType& from, NotesRegionType& to) {
  for (const auto& entry : table) to.*entry.field = from.*entry.field;
}

template <typename Table>
bool HasKey(const Table& table, std::string_view key) {
  return std::any_of(table.begin(), table.end(), [&](const auto& entry) { return entry.key == key; });
}

// The index of the name that equals the value over its whole length, with
// case; a name that is not in the list leaves the action.
template <typename Action, std::size_t N>
void ReadAction(IniFile& setup, std::string_view section, const Key<Action>& entry,
                const std::array<std::string_view, N>& names, NotesRegionType& notes) {
  const auto value = setup.GetValue(section, entry.key);
  if (!value) return;
  const auto found = std::find(names.begin(), names.end(), *value);
  // The distance from the start is the action's value: "Delete" in the event list is found at 4
  // and gives kDelete.
  if (found != names.end()) notes.*entry.field = static_cast<Action>(found - names.begin());
}

template <typename Action, std::size_t N>
void WriteAction(IniFile& setup, std::string_view section, const Key<Action>& entry,
                 const std::array<std::string_view, N>& names, const NotesRegionType& notes) {
  // An action beyond its list has no name, so nothing is written for its key.
  const auto index = static_cast<std::size_t>(notes.*entry.field);
  if (index < N) setup.SetValue(section, entry.key, names[index]);
}

}  // namespace

// The span refers to a constant array with static storage, so callers may keep it for as long as
// the program runs.
std::span<const std::string_view> NotesHeaderActionNames() noexcept { return kHeaderActionNames; }
std::span<const std::string_view> NotesEventActionNames() noexcept { return kEventActionNames; }

std::unique_ptr<RegionType> NotesRegionType::Clone() const {
  auto copy = std::make_unique<NotesRegionType>();
  copy->CopyBaseFrom(*this);
  // Each table must be copied here; one left out would give the clone default values for all of
  // its fields.
  CopyKeys(kPercentKeys, *this, *copy);
  CopyKeys(kNoteFlagKeys, *this, *copy);
  CopyKeys(kLevelKeys, *this, *copy);
  CopyKeys(kHeaderActionKeys, *this, *copy);
  CopyKeys(kEventActionKeys, *this, *copy);
  return copy;
}

bool NotesRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  // Clamped as a full number before narrowing, so -5 gives 0 and 250 gives 100. A value that can't
  // be read keeps the current percentage.
  for (const auto& entry : kPercentKeys)
    if (const auto value = ReadSetupNumber(setup, section, entry.key))
      this->*entry.field = static_cast<std::uint8_t>(std::clamp(*value, 0, 100));
  for (const auto& entry : kNoteFlagKeys) TakeSetupValue(ReadSetupBool(setup, section, entry.key), this->*entry.field);
  // Only the low byte is kept: 300 becomes 44 and -1 becomes 255. The result may lie above the
  // pane's zoom levels, so code that uses it has to limit it.
  for (const auto& entry : kLevelKeys)
    if (const auto value = ReadSetupNumber(setup, section, entry.key))
      this->*entry.field = static_cast<std::uint8_t>(*value & 0xFF);
  // The names are matched with case here, so "select" leaves the action as it was.
  for (const auto& entry : kHeaderActionKeys) ReadAction(setup, section, entry, kHeaderActionNames, *this);
  for (const auto& entry : kEventActionKeys) ReadAction(setup, section, entry, kEventActionNames, *this);
  return true;
}

bool NotesRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  // The tables are walked in the same order as in the load, and the stored byte is written as it
  // is, with no second clamp.
  for (const auto& entry : kPercentKeys) setup.SetInt(section, entry.key, this->*entry.field);
  for (const auto& entry : kNoteFlagKeys) WriteSetupBool(setup, section, entry.key, this->*entry.field);
  for (const auto& entry : kLevelKeys) setup.SetInt(section, entry.key, this->*entry.field);
  for (const auto& entry : kHeaderActionKeys) WriteAction(setup, section, entry, kHeaderActionNames, *this);
  for (const auto& entry : kEventActionKeys) WriteAction(setup, section, entry, kEventActionNames, *this);
  return true;
}

bool NotesRegionType::IsOwnKey(std::string_view key) const {
  // Searches the same tables as the load and the save, so the set of own keys can't drift from
  // what is stored.
  return RegionType::IsOwnKey(key) || HasKey(kPercentKeys, key) || HasKey(kNoteFlagKeys, key) ||
         HasKey(kLevelKeys, key) || HasKey(kHeaderActionKeys, key) || HasKey(kEventActionKeys, key);
}
