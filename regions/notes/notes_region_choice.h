#pragma once
// What the "Notes Region Properties" dialog shows and how it stores the
// user's answer into the descriptor: the heights first (the maximum never
// below the minimum, the last height kept between them), then the
// keyboard and timeline looks, each emitting the descriptor's changed
// signal once when it changed; the click settings and actions are stored
// without a signal.

#include <array>
#include <span>
#include <string_view>

class NotesRegionType;

inline constexpr int kNotesRegionHeightMax = 9999;
inline constexpr int kNotesRegionPercentMax = 100;
inline constexpr std::size_t kNotesRegionLookFlags = 6;
inline constexpr std::size_t kNotesRegionActions = 10;

struct NotesRegionChoice {
  int minHeight = 0;
  int maxHeight = kNotesRegionHeightMax;
  int keyboardContrast = 100;
  int ghostEventOpacity = 25;
  // HideMutedGhostNotes, ColorizeNotes, HighlightOctaveLines,
  // HighlightLineMouseOver, HighlightBlackKeys, HighlightScale.
  std::array<bool, kNotesRegionLookFlags> looks{};
  bool doubleClickDelete = true;
  bool pencilToolClone = true;
  // The eight key-column actions (Select Click .. Pencil Alt+Click), then
  // the note's Alt+Click and Alt+double-click; -1 for no selection.
  std::array<int, kNotesRegionActions> actions{};
};

// The texts the action lists show, by index.
std::span<const std::wstring_view> NotesHeaderActionTexts() noexcept;
std::span<const std::wstring_view> NotesEventActionTexts() noexcept;
// Whether the action at that place is a note action (the last two).
constexpr bool IsNotesEventAction(std::size_t place) noexcept { return place >= 8; }

NotesRegionChoice NotesRegionChoiceOf(const NotesRegionType& region);
// Returns how many times the changed signal was emitted.
int StoreNotesRegionChoice(NotesRegionType& region, const NotesRegionChoice& choice);
