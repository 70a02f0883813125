#pragma once
// Sets the fade blocks of many Sound events as one undo step: crossfades
// over the overlaps of events just moved with their unselected neighbours,
// crossfades between overlapping selected events, or whatever blocks the
// Adjust Sound Events dialog computes while it is open. The events stay in
// their lists; only their fade blocks change.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/edit_action.h"
#include "model/events/sound_event_fade.h"

class Arrangement;
struct SoundEvent;

class CrossfadeEventsAction : public EditAction {
 public:
  struct Entry {
    SoundEvent* event;
    SoundEventFade oldFade;
    SoundEventFade newFade;
  };

  // Each selected Sound event that now overlaps the end of an unselected
  // one on its track fades in over that overlap (the other fades out), and
  // one that overlaps the start of an unselected one fades out over it.
  static std::unique_ptr<CrossfadeEventsAction> ForMovedEvents(LockToken& token, const Arrangement& arrangement);
  // Each selected Sound event fades out into the next selected one on its
  // track that starts within it and lasts past it; that one fades in.
  static std::unique_ptr<CrossfadeEventsAction> ForOverlappingEvents(LockToken& token,
                                                                     const Arrangement& arrangement);
  // Every selected Sound event, with its block as it is; the dialog fills
  // in the new blocks.
  static std::unique_ptr<CrossfadeEventsAction> ForAdjustSoundEvents(LockToken& token,
                                                                     const Arrangement& arrangement);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  std::size_t Count() const noexcept { return entries_.size(); }
  const Entry& At(std::size_t index) const noexcept { return entries_[index]; }
  void SetNewFade(std::size_t index, const SoundEventFade& fade) noexcept { entries_[index].newFade = fade; }

 private:
  explicit CrossfadeEventsAction(std::wstring name);
  // The entry of the event, added with its current block when it has none.
  SoundEventFade& NewFadeOf(SoundEvent* event);
  void Write(LockToken& token, Sequence& owner, bool redo);

  std::vector<Entry> entries_;
};

// The Adjust Sound Events dialog's edits of the selected Sound events:
// while the arrangement's history still ends with the step this session
// performed, every change rewrites that step in place, so however many
// values the dialog changes, one undo returns every event to the block it
// had when the dialog opened. The caller holds the project lock
// exclusively.
class SoundEventAdjustSession {
 public:
  // From the event and its block before the session's step: the new block.
  using Compute = std::function<SoundEventFade(const SoundEvent&, const SoundEventFade&)>;

  explicit SoundEventAdjustSession(Arrangement& arrangement) : arrangement_(arrangement) {}
  void Apply(LockToken& token, const Compute& compute);

 private:
  bool OwnsLastStep() const noexcept;

  Arrangement& arrangement_;
  CrossfadeEventsAction* action_ = nullptr;
  std::uint32_t counter_ = 0;
};
