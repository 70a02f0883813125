/*
 * Copies the editable settings of a NotesRegionType into a plain NotesRegionChoice and writes an
 * edited choice back, clamping numbers and replacing unusable action indices on the way. Both
 * directions walk the same member-pointer tables, so a setting keeps its slot between reading and
 * storing. The text lists serve the display and also set the upper bound for the indices accepted
 * when storing.
 */
#include "regions/notes/notes_region_choice.h"

#include <algorithm>
#include <cstdint>

#include "editor/profiles/notes_region_type.h"

namespace {

// A text's position is the number cast to NotesHeaderAction, so this order must match the enum's
// values. The array's size is also the limit for stored indices: 13 is accepted, 14 becomes 0.
constexpr std::array<std::wstring_view, 14> kHeaderActionTexts{
    L"No action",          L"Select all notes on key",     L"Add to selection",
    L"Toggle selection",   L"Audition",                    L"Audition + Select",
    L"Audition + Select add", L"Audition + Select toggle", L"Add note at edit cursor",
    L"Add note and advance",  L"Delete note at edit cursor", L"Delete note and advance",
    L"Advance edit cursor",   L"Rewind edit cursor"};
constexpr std::array<std::wstring_view, 5> kEventActionTexts{L"No action", L"Drag velocity", L"Drag size",
                                                             L"Drag size (proportional multi)", L"Delete"};

// The dialog's look flags, in the order they are stored.
constexpr std::array<bool NotesRegionType::*, kNotesRegionLookFlags> kLookFlags{
    &NotesRegionType::hideMutedGhostNotes, &NotesRegionType::colorizeNotes,
    &NotesRegionType::highlightOctaveLines, &NotesRegionType::highlightLineMouseOver,
    &NotesRegionType::highlightBlackKeys,  &NotesRegionType::highlightScale};

// These fill slots 0 to 7 of the choice's actions and kEventActions slots 8 and 9. The two sizes
// together must not exceed kNotesRegionActions, as the slots are indexed without a check.
constexpr std::array<NotesHeaderAction NotesRegionType::*, 8> kHeaderActions{
    &NotesRegionType::selectClick,     &NotesRegionType::selectShiftClick, &NotesRegionType::selectCtrlClick,
    &NotesRegionType::selectAltClick,  &NotesRegionType::pencilClick,      &NotesRegionType::pencilShiftClick,
    &NotesRegionType::pencilCtrlClick, &NotesRegionType::pencilAltClick};
constexpr std::array<NotesEventAction NotesRegionType::*, 2> kEventActions{&NotesRegionType::eventAltClick,
                                                                           &NotesRegionType::eventAltDblClick};

// An action index in range, 0 for no selection or one past the list.
template <typename Action>
Action ActionOf(int index, std::size_t count) {
  // The sign is tested first because -1 cast to size_t would be a huge number. Both -1 and an
  // index equal to count give 0, the "No action" entry of both lists.
  return static_cast<Action>(index >= 0 && static_cast<std::size_t>(index) < count ? index : 0);
}

}  // namespace

// The span views a static array of literals, so callers may keep it without copying.
std::span<const std::wstring_view> NotesHeaderActionTexts() noexcept { return kHeaderActionTexts; }
std::span<const std::wstring_view> NotesEventActionTexts() noexcept { return kEventActionTexts; }

NotesRegionChoice NotesRegionChoiceOf(const NotesRegionType& region) {
  NotesRegionChoice choice;
  choice.minHeight = region.minHeight;
  choice.maxHeight = region.maxHeight;
  choice.keyboardContrast = region.keyboardContrast;
  choice.ghostEventOpacity = region.ghostEventOpacity;
  for (std::size_t i = 0; i < kLookFlags.size(); ++i) choice.looks[i] = region.*kLookFlags[i];
  choice.doubleClickDelete = region.doubleClickDelete;
  choice.pencilToolClone = region.pencilToolClone;
  for (std::size_t i = 0; i < kHeaderActions.size(); ++i) choice.actions[i] = static_cast<int>(region.*kHeaderActions[i]);
  for (std::size_t i = 0; i < kEventActions.size(); ++i)
    choice.actions[kHeaderActions.size() + i] = static_cast<int>(region.*kEventActions[i]);
  return choice;
}

int StoreNotesRegionChoice(NotesRegionType& region, const NotesRegionChoice& choice) {
  int emitted = 0;
  const auto emit = [&] {
    region.Changed.Emit();
    ++emitted;
  };
  // Clamping comes before the comparison, so an entry of -5 over a stored 0 counts as unchanged
  // and emits nothing.
  const int minHeight = std::clamp(choice.minHeight, 0, kNotesRegionHeightMax);
  const int maxHeight = std::clamp(choice.maxHeight, 0, kNotesRegionHeightMax);
  if (minHeight != region.minHeight) {
    region.minHeight = minHeight;
    region.lastHeight = std::max(region.lastHeight, minHeight);
    emit();
  }
  if (maxHeight != region.maxHeight) {
    region.maxHeight = maxHeight;
    region.lastHeight = std::min(region.lastHeight, maxHeight);
    emit();
  }
  // The minimum wins a conflict: a choice of 300 and 150 ends with both at 300. This correction
  // emits once more, after the signals for the two fields.
  if (region.maxHeight < region.minHeight) {
    region.maxHeight = region.minHeight;
    region.lastHeight = std::min(region.lastHeight, region.maxHeight);
    emit();
  }
  for (const auto& [value, field] : {std::pair{choice.keyboardContrast, &NotesRegionType::keyboardContrast},
                                     std::pair{choice.ghostEventOpacity, &NotesRegionType::ghostEventOpacity}}) {
    // Clamping before the narrowing matters: 300 becomes 100, where a bare cast to eight bits
    // would give 44.
    const auto percent = static_cast<std::uint8_t>(std::clamp(value, 0, kNotesRegionPercentMax));
    if (percent == region.*field) continue;
    region.*field = percent;
    emit();
  }
  for (std::size_t i = 0; i < kLookFlags.size(); ++i) {
    if (choice.looks[i] == region.*kLookFlags[i]) continue;
    region.*kLookFlags[i] = choice.looks[i];
    emit();
  }
  // From here on nothing emits, so a return value of 0 can still mean that click settings or
  // actions were changed.
  region.doubleClickDelete = choice.doubleClickDelete;
  region.pencilToolClone = choice.pencilToolClone;
  for (std::size_t i = 0; i < kHeaderActions.size(); ++i)
    region.*kHeaderActions[i] = ActionOf<NotesHeaderAction>(choice.actions[i], kHeaderActionTexts.size());
  for (std::size_t i = 0; i < kEventActions.size(); ++i)
    region.*kEventActions[i] =
        ActionOf<NotesEventAction>(choice.actions[kHeaderActions.size() + i], kEventActionTexts.size());
  return emitted;
}
