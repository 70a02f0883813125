#pragma once
// How the Track Tags dialog renumbers the tracks' tag masks when a tag is
// added, copied, deleted or moved (bit i stands for tag i), and which
// tracks a tag shows as carried or included.

#include <cstdint>
#include <vector>

// A new tag at t: the bits from t upward move up one, bit t is clear.
std::uint32_t InsertTagBit(std::uint32_t mask, int t) noexcept;
// A copy at t of tag t - 1: the bits from t - 1 upward move up one, so
// bit t repeats bit t - 1.
std::uint32_t CopyTagBit(std::uint32_t mask, int t) noexcept;
// Tag a deleted: the bits above it move down one.
std::uint32_t DeleteTagBit(std::uint32_t mask, int a) noexcept;
// Tags a and b trade places.
std::uint32_t SwapTagBits(std::uint32_t mask, int a, int b) noexcept;

enum TagState : std::uint8_t { kTagOff = 0, kTagOn = 1, kTagIncluded = 2 };

struct TaggedTrackRow {
  int trackId;
  std::uint32_t mask;
  int depth;  // in the track tree; an effect track's children keep its depth
  bool parameterTrack;
};

// The state of every row for tag t (-1: none selected, all off): on when
// the row carries it; included below a carrying row when the tag includes
// child tracks, and for the parameter tracks right below a carrying row
// in any case.
std::vector<TagState> TagStatesOf(const std::vector<TaggedTrackRow>& rows, int t, bool includeChildTracks);
