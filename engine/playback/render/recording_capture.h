#pragma once
// The capture and commit of a recording pass as the render core's
// transport side sees them: MIDI input taken into recorded data, the
// punch-in state against the record spans, whether anything waits to be
// committed, and the commit itself under the exclusive project lock.

#include <cstdint>

#include "core/project_lock.h"

class RecordingCapture {
 public:
  virtual ~RecordingCapture() = default;
  // The MIDI input received so far goes into the recorded data.
  virtual void CaptureMidi(LockToken& token) = 0;
  // Whether the engine time lies in a record span that is punched in.
  virtual bool UpdateRecordingFlag(LockToken& token, std::int64_t time) = 0;
  // Captured data, or an open note not yet handled, waits for the next
  // commit.
  virtual bool HasDataToCommit() const = 0;
  // Commits what was captured up to the time (exclusive token).
  virtual void CommitRecording(LockToken& token, std::int64_t time) = 0;
};
