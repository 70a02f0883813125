#pragma once
// Makers of the edit actions behind the editor's edit and clipboard
// commands: each builds one action for the edited object from the values
// the command computed and returns it not yet performed, named for the undo
// history. The caller performs it through the object or appends it to a
// compound. The sample processing steps have theirs on SampleProcessAction
// (MakeNormalize and the others). The caller holds the project lock
// exclusively.

#include <cstdint>
#include <memory>

#include "core/project_lock.h"

class Arrangement;
class DeleteEventsAction;
class EditAction;
class EditParameterEventAction;
class TrackEventList;
struct ParamEvent;
class ObjectClipboard;
class Sequence;
class Sound;
struct SourceEvent;
struct TimingNesting;

// The selected events of the object.
std::unique_ptr<EditAction> MakeDeleteEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeCutSelectedEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeBundleEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeUnbundleEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeMuteEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeUnmuteEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeRevertTimingAdjustmentsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeCommitTimingAdjustmentsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeMergeEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeCropAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeCloneAction(LockToken& token, Sequence& object, bool crop);
std::unique_ptr<EditAction> MakeInvertPointEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeReversePointEventsAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeResetSplineBackwardTangentAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeResetSplineForwardTangentAction(LockToken& token, Sequence& object);
std::unique_ptr<EditAction> MakeConvertPointEventTypeAction(LockToken& token, Sequence& object, std::uint8_t shape);
// "Invert notes", "Invert velocities" or "Invert notes and velocities";
// the same for reversing.
std::unique_ptr<EditAction> MakeInvertNotesAction(LockToken& token, Sequence& object, bool notes, bool velocities);
std::unique_ptr<EditAction> MakeReverseNotesAction(LockToken& token, Sequence& object, bool notes, bool velocities);
// Without nesting, or for events of an object nested in another.
std::unique_ptr<EditAction> MakeQuantizeEventStartAction(LockToken& token, Sequence& object, int grid,
                                                         const TimingNesting* nesting = nullptr);
std::unique_ptr<EditAction> MakeSetEventLengthAction(LockToken& token, Sequence& object, int lengthCode,
                                                     const TimingNesting* nesting = nullptr);

// The selected events at a position: notes of a note sequence with their
// own split.
std::unique_ptr<EditAction> MakeSplitEventsAction(LockToken& token, Sequence& object, std::int64_t position);
// A blank stretch at a position: in a sound's samples, else in the events.
std::unique_ptr<EditAction> MakeInsertBlankAction(LockToken& token, Sequence& object, std::int64_t position,
                                                  std::int64_t length);
std::unique_ptr<EditAction> MakeCrossfadeEventsAction(LockToken& token, Arrangement& arrangement);
// "Reset Time-Stretch": the event at a new length with no stretch.
std::unique_ptr<EditAction> MakeResetStretchAction(SourceEvent& event, std::int64_t length);

// The clipboard's content at a position; `option` is the command's value.
std::unique_ptr<EditAction> MakeInsertEventsAction(LockToken& token, const ObjectClipboard& clipboard,
                                                   Sequence& object, std::int64_t position, std::int32_t option);
std::unique_ptr<EditAction> MakePasteEventsAction(LockToken& token, const ObjectClipboard& clipboard, Sequence& object,
                                                  std::int64_t position, std::int32_t option);
std::unique_ptr<EditAction> MakeInsertSegmentAction(LockToken& token, const ObjectClipboard& clipboard, Sound& sound,
                                                    std::int64_t position, std::int32_t option);
std::unique_ptr<EditAction> MakePasteSegmentAction(LockToken& token, const ObjectClipboard& clipboard, Sound& sound,
                                                   std::int64_t position, std::int32_t option);

// The inspector's event list and the Tracks pane's value knobs: one
// parameter event's value. The selected events of one track's list
// (every selected event of the object without a track).
std::unique_ptr<EditParameterEventAction> MakeEditParameterEventAction(ParamEvent& event, std::int32_t value);
std::unique_ptr<DeleteEventsAction> MakeDeleteTrackEventsAction(LockToken& token, Sequence& object,
                                                                TrackEventList* track);
