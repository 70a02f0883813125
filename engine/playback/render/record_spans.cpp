// The record target and the record spans of the render core, and the calls
// it passes on to the recording capture.

#include <algorithm>

#include "engine/playback/render/render_core.h"
#include "model/objects/database_object.h"

// Setting the present target again changes nothing, so its open span is not split in two.
void RenderCore::SetRecordTarget(LockToken& token, DatabaseObject* object) {
  if (object == RecordTarget()) return;
  const std::int64_t now = Now();
  recordTargetEnded = false;
  // The smaller end wins: an open span is closed at now, while one that already ended at 5 s keeps
  // that end when now is 8 s.
  if (!recordSpans_.empty()) recordSpans_.back().end = std::min(recordSpans_.back().end, now);
  recordTarget_.Set(object);
  if (object != nullptr) {
    RecordSpan& span = recordSpans_.emplace_back();
    span.object.Set(object);
    span.start = now;
  } else {
    recordingNow_ = false;
  }
  RecordTargetChanged.Emit();
}

// Stops at the first span that still has its object and ends later. With ends of 3 s, 5 s and
// never, a time of 5 s removes the first two.
void RenderCore::PruneRecordSpans(std::int64_t time) {
  while (!recordSpans_.empty() &&
         (recordSpans_.front().object.Get() == nullptr || recordSpans_.front().end <= time))
    recordSpans_.pop_front();
}

void RenderCore::RestartRecordSpans(std::int64_t time) {
  while (recordSpans_.size() > 1) recordSpans_.pop_front();
  if (recordSpans_.empty()) return;
  if (RecordTarget() == nullptr) {
    recordSpans_.clear();
    return;
  }
  recordSpans_.back().start = time;
  recordSpans_.back().end = EventPlayer::kNever;
}

void RenderCore::CaptureMidi(LockToken& token) {
  if (capture_ != nullptr) capture_->CaptureMidi(token);
}

void RenderCore::UpdateRecordingFlag(LockToken& token, std::int64_t time) {
  // Without a capture the flag becomes false.
  recordingNow_ = capture_ != nullptr && capture_->UpdateRecordingFlag(token, time);
}

bool RenderCore::HasDataToCommit() const {
  // With audio capture on, a record span alone counts as data, even when no capture is set.
  return (audioCapture_ && !recordSpans_.empty()) || (capture_ != nullptr && capture_->HasDataToCommit());
}

void RenderCore::CommitRecording(LockToken& token, std::int64_t time) {
  if (capture_ != nullptr) capture_->CommitRecording(token, time);
}
