// The recording commit: what the capture collected inside the current
// recording window becomes takes, events and curves on the armed tracks,
// every change an edit action of the played object's recording pass.

#include "engine/playback/recording/recorder.h"

void Recorder::CommitRecording(LockToken& token, std::int64_t time) {}
