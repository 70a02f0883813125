#pragma once
// A sound as the cache worker's overview reading sees it: channels, and a
// count of the change signals, the changed ranges and the reports of an
// unreadable file, or one read again, it was given.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/refs/object_ref.h"
#include "samples/overview_subject.h"

class FakeOverviewSubject : public RefTarget, public OverviewSubject {
 public:
  RefTarget& OverviewTarget() noexcept override { return *this; }
  std::span<SoundChannel* const> OverviewChannels() const noexcept override { return channels; }
  void OverviewChanged() override { ++changes; }
  void OverviewDataChanged(std::int64_t first, std::int64_t last) override { ranges.push_back({first, last}); }
  void OverviewFileReadable(bool readable) override { ++(readable ? readableAgain : unreadable); }

  std::vector<SoundChannel*> channels;
  int changes = 0;
  int unreadable = 0;     // reports of a file that could not be read
  int readableAgain = 0;  // reports of one read again
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
};
