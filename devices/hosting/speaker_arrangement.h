#pragma once
// Conversion between channel layouts and VST speaker arrangements.

#include <cstdint>
#include <vector>

#include "engine/streams/channel_layout.h"
#include "plugins/vst2/vst2.h"

// A zero-filled arrangement record with room for `speakers` speaker entries
// (at least the record's own eight), for effSetSpeakerArrangement.
class SpeakerArrangementRecord {
 public:
  explicit SpeakerArrangementRecord(std::int32_t speakers);
  VstSpeakerArrangement* Get() noexcept { return reinterpret_cast<VstSpeakerArrangement*>(storage_.data()); }
  std::int32_t Capacity() const noexcept { return capacity_; }

 private:
  std::vector<std::uint64_t> storage_;
  std::int32_t capacity_ = 0;
};

// Fills a record for a layout: the listed layouts get their VST type and
// speakers, a zero layout the empty type, any other the user-defined type
// with speaker i of type -(i + 1). The channel count is the layout's top 8
// bits; speakers beyond `capacity` are not written.
void FillSpeakerArrangement(ChannelLayout layout, VstSpeakerArrangement& record, std::int32_t capacity) noexcept;

// The layout of a record: 0 for none or an unknown type.
ChannelLayout LayoutFromSpeakerArrangement(const VstSpeakerArrangement* record) noexcept;
