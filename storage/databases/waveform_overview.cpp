/*
 * Builds one array of minimums and maximums for a whole sound from the tables of its sample
 * blocks. GatherOverview walks each channel's blocks, turns their frame positions into slots and
 * lets PlaceBlock copy the entries.
 */
#include "storage/databases/waveform_overview.h"

#include <algorithm>

#include "samples/sample_block.h"
#include "samples/sound_channel.h"

std::int64_t OverviewSlots(std::int64_t frames) noexcept {
  if (frames <= 0) return 0;
  // 513 frames give 1 + 1 = 2 slots; adding the remainder after the division cannot overflow.
  return frames / SampleBlock::kOverviewSlotFrames + (frames % SampleBlock::kOverviewSlotFrames != 0 ? 1 : 0);
}

namespace {

// Copies one block's table into the channel's runs from slot `first`,
// merging entry 0 into the slot when `shared`.
void PlaceBlock(const SampleBlock& block, std::int64_t first, bool shared, std::int64_t slots,
                std::int16_t* minimums, std::int16_t* maximums) {
  const bool silent = block.Residence() == BlockResidence::Empty || block.Minimums() == nullptr;
  const std::int32_t entries = block.OverviewEntryCount();
  for (std::int32_t k = 0; k < entries; ++k) {
    const std::int64_t slot = first + k;
    // Entries beyond the sound's slots are dropped, since they would run into the next array.
    if (slot >= slots) break;
    const std::int16_t low = silent ? 0 : block.Minimums()[k];
    const std::int16_t high = silent ? 0 : block.Maximums()[k];
    if (k == 0 && shared) {
      minimums[slot] = std::min(minimums[slot], low);
      maximums[slot] = std::max(maximums[slot], high);
    } else {
      minimums[slot] = low;
      maximums[slot] = high;
    }
  }
}

}  // namespace

bool GatherOverview(const LockToken& token, std::span<const SoundChannel* const> channels, std::int64_t frames,
                    std::vector<std::int16_t>& overview) {
  const std::int64_t slots = OverviewSlots(frames);
  overview.assign(std::size_t(slots) * 2 * channels.size(), 0);
  for (std::size_t c = 0; c < channels.size(); ++c) {
    // With 3 slots, channel 1 has its minimums at index 6 and its maximums at 9.
    std::int16_t* minimums = overview.data() + c * 2 * std::size_t(slots);
    std::int16_t* maximums = minimums + slots;
    std::int64_t previousEnd = 0;
    bool first = true;
    for (SampleBlock* block = channels[c]->FirstBlock(); block != nullptr; block = channels[c]->NextBlock(block)) {
      if (block->Frames() <= 0) continue;
      if (!block->IsOverviewValid()) block->ComputeOverview(token);
      if (!block->IsOverviewValid()) return false;
      const std::int64_t start = block->Start() / SampleBlock::kOverviewSlotFrames;
      // With 512-frame slots, a block ending at frame 700 sets previousEnd to 2; the next one
      // starts in slot 1, so that slot is merged instead of overwritten.
      PlaceBlock(*block, start, !first && start < previousEnd, slots, minimums, maximums);
      previousEnd = (block->End() - 1) / SampleBlock::kOverviewSlotFrames + 1;
      first = false;
    }
  }
  return true;
}
