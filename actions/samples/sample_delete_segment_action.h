#pragma once
// Deletes the frames [first, first + count) of a sound and the same range
// of its own events. The removed samples are copied into the saved channels
// when the action is built; redo frees the range, undo puts the copy back.
// Only frames that the sound has are taken, so that undo gives back the
// length it had.

#include <cstdint>

#include "actions/samples/sample_segment_action.h"
#include "actions/segments/delete_segment_action.h"

class ObjectClipboard;

class SampleDeleteSegmentAction : public SampleSegmentAction<DeleteSegmentAction> {
 public:
  SampleDeleteSegmentAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count);
};

// The removal step of cutting a sound's segment: a delete under the cut name.
class SampleCutSegmentAction : public SampleDeleteSegmentAction {
 public:
  SampleCutSegmentAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count);
};

// Cuts [first, first + count) of a sound: copies it to the clipboard and
// pushes a SampleCutSegmentAction, reporting through a progress record
// named "Cut segment" attached to the sound meanwhile. False, with the
// sound as it was, when the cut could not be made; the clipboard is as it
// was too, unless the copy itself failed, which leaves it empty.
bool CutSoundSegment(LockToken& token, ObjectClipboard& clipboard, Sound& sound, std::int64_t first,
                     std::int64_t count);
