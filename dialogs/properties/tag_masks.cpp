/*
 * Renumbers tag bits by splitting a mask at the tag, shifting the upper part and joining the
 * halves, and works out tag states in one pass over the rows in tree order.
 */
#include "dialogs/properties/tag_masks.h"

#include <limits>

namespace {

// The ends are handled apart because shifting by 32 is undefined.
std::uint32_t Below(int bit) noexcept { return bit <= 0 ? 0u : bit >= 32 ? ~0u : (1u << bit) - 1u; }

std::uint32_t Bit(int bit) noexcept { return bit >= 0 && bit < 32 ? 1u << bit : 0u; }

}  // namespace

std::uint32_t InsertTagBit(std::uint32_t mask, int t) noexcept {
  if (t < 0 || t >= 32) return mask;
  // 1011 with t = 1 becomes 10101; bit 31 drops out.
  return (mask & Below(t)) | ((mask & ~Below(t)) << 1);
}

std::uint32_t CopyTagBit(std::uint32_t mask, int t) noexcept {
  if (t < 1 || t >= 32) return mask;
  // 0110 with t = 2 becomes 1110: bit 1 is repeated and old bit 2 moves to 3.
  return (mask & Below(t)) | ((mask & ~Below(t - 1)) << 1);
}

std::uint32_t DeleteTagBit(std::uint32_t mask, int a) noexcept {
  if (a < 0 || a >= 32) return mask;
  // 1011 with a = 1 becomes 101.
  return (mask & Below(a)) | ((mask >> 1) & ~Below(a));
}

std::uint32_t SwapTagBits(std::uint32_t mask, int a, int b) noexcept {
  const bool hasA = (mask & Bit(a)) != 0, hasB = (mask & Bit(b)) != 0;
  // Equal bits need no swap; otherwise flipping both trades them.
  if (hasA == hasB) return mask;
  return mask ^ Bit(a) ^ Bit(b);
}

std::vector<TagState> TagStatesOf(const std::vector<TaggedTrackRow>& rows, int t, bool includeChildTracks) {
  std::vector<TagState> states(rows.size(), kTagOff);
  if (t < 0 || t >= 32) return states;
  constexpr int kNone = std::numeric_limits<int>::max();
  int a = kNone;  // rows this deep or deeper are below a carrying row
  int b = kNone;  // the depth right below the last carrying row
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TaggedTrackRow& row = rows[i];
    if ((row.mask & Bit(t)) != 0) {
      states[i] = kTagOn;
      b = row.depth + 1;
      // A carrying row nested below another keeps the outer, shallower limit.
      if (row.depth < a) a = row.depth + 1;
      continue;
    }
    if ((includeChildTracks && row.depth >= a) || (row.parameterTrack && row.depth == b)) states[i] = kTagIncluded;
    // A row above the limit has left the carrying subtree.
    if (row.depth < a) a = kNone;
    if (row.depth != b) b = kNone;
  }
  return states;
}
