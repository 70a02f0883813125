#pragma once
// Pasting the clipboard's sound data into a sound at a position, with the
// clipboard's events: the paste overwrites [position, position + clip
// length), and undo exchanges the overwritten blocks back; the insert makes
// room for the clip first, and undo removes the range again.
//
// Each saved channel takes its samples from the clip channel with the same
// speaker (a mono clip goes into a mono sound whatever its speaker); a
// channel without a match gets silence.

#include <cstdint>

#include "actions/samples/sample_data_action.h"
#include "actions/segments/insert_events_action.h"
#include "actions/segments/paste_events_action.h"

class ObjectClipboard;

class SamplePasteSegmentAction : public SampleDataAction {
 public:
  SamplePasteSegmentAction(LockToken& token, const ObjectClipboard& clip, Sound& sound, std::int64_t position,
                           std::int32_t targetTrack);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  PasteEventsAction& Events() noexcept { return events_; }

 private:
  PasteEventsAction events_;
};

class SampleInsertSegmentAction : public SampleDataAction {
 public:
  SampleInsertSegmentAction(LockToken& token, const ObjectClipboard& clip, Sound& sound, std::int64_t position,
                            std::int32_t targetTrack);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  InsertEventsAction& Events() noexcept { return events_; }

 private:
  InsertEventsAction events_;
};
