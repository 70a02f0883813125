#pragma once
// The fade curve shapes the Tracks pane's curve menus offer: eleven rows,
// each the two control values (0..100) of a fade-in curve; a fade-out
// curve stores the same pair reversed. The fade-in, fade-out and crossfade
// commands are three runs of ids in the table's order.

#include <array>
#include <cstdint>
#include <optional>

struct FadeShape {
  std::uint8_t first;
  std::uint8_t second;
};

inline constexpr std::array<FadeShape, 11> FadeShapeTable{{
    {0, 100},    // -1 dB
    {0, 67},     // -2 dB
    {0, 47},     // -3 dB (equal power)
    {0, 31},     // -4 dB
    {0, 15},     // -5 dB
    {0, 0},      // -6 dB (linear)
    {34, 0},     // -9 dB
    {56, 0},     // -12 dB
    {100, 0},    // -20 dB
    {50, 50},    // soft S-shape
    {100, 100},  // hard S-shape
}};

enum class FadeCommandKind { FadeIn, FadeOut, Crossfade };

inline constexpr int kFirstFadeInCommand = 33375;
inline constexpr int kFirstFadeOutCommand = kFirstFadeInCommand + int(FadeShapeTable.size());
inline constexpr int kFirstCrossfadeCommand = kFirstFadeOutCommand + int(FadeShapeTable.size());
inline constexpr int kLastFadeCommand = kFirstCrossfadeCommand + int(FadeShapeTable.size()) - 1;

struct FadeCommand {
  FadeCommandKind kind;
  FadeShape shape;
};

// The kind and shape of a fade command id; none for any other id.
std::optional<FadeCommand> FadeCommandOf(int commandId) noexcept;
// The first id of a kind's run.
int FirstFadeCommand(FadeCommandKind kind) noexcept;

struct SoundEvent;
class TrackEventList;

// The sound event a crossfade at one side of the event pairs it with, on
// the event's track. Before its start: the last other sound event that
// starts at or before it and ends inside it. After its end: the first
// other one that starts inside it, at or after its start, and ends at or
// after its end. None when there is none.
SoundEvent* FindCrossfadePartner(const TrackEventList& track, const SoundEvent& event, bool atStart) noexcept;
