#include "devices/hosting/speaker_arrangement.h"

#include <algorithm>

namespace {

struct KnownArrangement {
  ChannelLayout layout;
  VstInt32 type;
  VstInt32 speakers[8];
};

constexpr KnownArrangement kKnown[] = {
    {0x1000000, kSpeakerArrMono, {kSpeakerM}},
    {0x2000003, kSpeakerArrStereo, {kSpeakerL, kSpeakerR}},
    {0x3000007, kSpeakerArr30Cine, {kSpeakerL, kSpeakerR, kSpeakerC}},
    {0x4000107, kSpeakerArr40Cine, {kSpeakerL, kSpeakerR, kSpeakerC, kSpeakerS}},
    {0x4000033, kSpeakerArr40Music, {kSpeakerL, kSpeakerR, kSpeakerLs, kSpeakerRs}},
    {0x5000037, kSpeakerArr50, {kSpeakerL, kSpeakerR, kSpeakerC, kSpeakerLs, kSpeakerRs}},
    {0x600003f, kSpeakerArr51, {kSpeakerL, kSpeakerR, kSpeakerC, kSpeakerLfe, kSpeakerLs, kSpeakerRs}},
    {0x80000ff, kSpeakerArr71Cine,
     {kSpeakerL, kSpeakerR, kSpeakerC, kSpeakerLfe, kSpeakerLs, kSpeakerRs, kSpeakerLc, kSpeakerRc}},
};

constexpr std::size_t kArrangementHeader = offsetof(VstSpeakerArrangement, speakers);

}  // namespace

SpeakerArrangementRecord::SpeakerArrangementRecord(std::int32_t speakers)
    : capacity_(std::max(speakers, kVstSpeakerArrangementCapacity)) {
  const std::size_t bytes = kArrangementHeader + sizeof(VstSpeakerProperties) * std::size_t(capacity_);
  storage_.assign((bytes + 7) / 8, 0);
}

void FillSpeakerArrangement(ChannelLayout layout, VstSpeakerArrangement& record, std::int32_t capacity) noexcept {
  const std::int32_t channels = LayoutChannels(layout);
  record.numChannels = channels;
  const std::int32_t filled = std::min(channels, capacity);
  // The record may hold more entries than its declared eight.
  VstSpeakerProperties* speakers = record.speakers;
  for (const KnownArrangement& known : kKnown) {
    if (known.layout != layout) continue;
    record.type = known.type;
    for (std::int32_t i = 0; i < filled; ++i) speakers[i].type = known.speakers[i];
    return;
  }
  if (layout == 0) {
    record.type = kSpeakerArrEmpty;
    return;
  }
  record.type = kSpeakerArrUserDefined;
  for (std::int32_t i = 0; i < filled; ++i) speakers[i].type = -(i + 1);
}

ChannelLayout LayoutFromSpeakerArrangement(const VstSpeakerArrangement* record) noexcept {
  if (record == nullptr) return 0;
  for (const KnownArrangement& known : kKnown)
    if (known.type == record->type) return known.layout;
  if (record->type == kSpeakerArrUserDefined)
    return static_cast<ChannelLayout>(static_cast<std::uint32_t>(record->numChannels & 0xFF) << 24);
  return 0;
}
