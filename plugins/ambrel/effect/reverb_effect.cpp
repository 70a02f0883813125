/*
 * Connects the host's calls to a float or double reverb engine and moves costly room building to a
 * worker thread. Resuming builds the room on the calling thread and only then starts the worker;
 * afterwards each block first advances a pending change and then renders. The waiting_ flag marks
 * the time from waking the worker until its room is applied, and while it is up the audio thread
 * neither prepares nor applies a room. Code that replaces or resets an engine must first stop the
 * worker or wait for its job.
 */
#include "plugins/ambrel/effect/reverb_effect.h"

#include <algorithm>

#include "plugins/ambrel/dsp/reverb_factory_bank.h"
#include "plugins/base/effect_text.h"

namespace {

bool SameChannels(const VstSpeakerArrangement& a, const VstSpeakerArrangement& b) {
  return a.numChannels == b.numChannels && a.type == b.type;
}

// Skips null channels, so it can silence whatever part of an incomplete output array the host
// supplied.
template <typename Sample>
void ClearOutputs(Sample** outputs, VstInt32 frames) {
  if (outputs == nullptr) return;
  for (int c = 0; c < 2; ++c) {
    if (outputs[c] != nullptr) std::fill(outputs[c], outputs[c] + frames, Sample{0});
  }
}

}  // namespace

ReverbEffect::ReverbEffect(audioMasterCallback host) : EffectPlugin(host, kReverbIdentity) {
  LoadFactoryBank(kReverbFactoryBank, sizeof kReverbFactoryBank);
}

ReverbEffect::~ReverbEffect() {
  // A host may close an active effect: the worker must not outlive the engines.
  worker_.Stop();
}

void ReverbEffect::ReadValues(Values& values) const {
  for (int i = 0; i < kReverbParameterCount; ++i) values[i] = Parameter(i);
}

void ReverbEffect::getParameterName(VstInt32 index, char* text) {
  CopyText(text, ReverbParameterName(index), kParameterTextCapacity);
}

void ReverbEffect::getParameterLabel(VstInt32 index, char* text) {
  Values values;
  ReadValues(values);
  CopyText(text, ReverbParameterLabel(index, values), kParameterTextCapacity);
}

void ReverbEffect::getParameterDisplay(VstInt32 index, char* text) {
  Values values;
  ReadValues(values);
  CopyText(text, ReverbParameterDisplay(index, values).c_str(), kParameterTextCapacity);
}

template <typename Sample>
void ReverbEffect::Resume(ReverbEngine<Sample>& engine) {
  Values values;
  ReadValues(values);
  // Read before Configure, which receives the new input count; afterwards the comparison below
  // could not see a change.
  const int inputsBefore = engine.InputCount();
  engine.Configure(cEffect_.numInputs, getBlockSize(), getSampleRate());
  const bool newRoom = engine.PrepareRoom(values, getSampleRate());
  // A changed number of inputs forces a rebuild even when PrepareRoom reports the same room.
  if (newRoom || engine.InputCount() != inputsBefore) engine.BuildTargetRoom();
  engine.ApplyRoom(false, values, getSampleRate());
}

void ReverbEffect::ResumeEngine() {
  // A second resume without a suspend must not reconfigure under a worker.
  worker_.Stop();
  // The update flag is dropped because Resume reads all current values anyway; left up, it would
  // make the first block repeat the work.
  TakePendingUpdate();
  if (DoublePrecision()) {
    if (doubleEngine_ == nullptr) {
      // The other precision's engine goes first, so at most one engine exists at a time.
      // BuildOnWorker relies on this when it picks the engine by testing for null.
      floatEngine_.reset();
      doubleEngine_ = std::make_unique<ReverbEngine<double>>();
    }
    Resume(*doubleEngine_);
  } else {
    if (floatEngine_ == nullptr) {
      doubleEngine_.reset();
      floatEngine_ = std::make_unique<ReverbEngine<float>>();
    }
    Resume(*floatEngine_);
  }
  worker_.ClearFlags();
  // Once the done flag is cleared, a waiting_ left true from before would make ApplyPendingChange
  // return at TakeDone, holding back later parameter changes.
  waiting_.store(false, std::memory_order_release);
  worker_.Start([this] { BuildOnWorker(); });
}

void ReverbEffect::SuspendEngine() { worker_.Stop(); }

void ReverbEffect::StopEngine() {
  // Reset touches the room states the worker may be writing: let it finish,
  // and leave its room to be prepared again at the next block.
  if (waiting_.exchange(false, std::memory_order_acq_rel)) {
    // Returns at once if the worker was already stopped, so calling this after a suspend does not
    // hang.
    worker_.WaitUntilDone();
    worker_.TakeDone();
    SetUpdatePending();
  }
  if (floatEngine_ != nullptr) floatEngine_->Reset();
  if (doubleEngine_ != nullptr) doubleEngine_->Reset();
}

void ReverbEffect::BuildOnWorker() {
  if (floatEngine_ != nullptr) {
    floatEngine_->BuildTargetRoom();
  } else if (doubleEngine_ != nullptr) {
    doubleEngine_->BuildTargetRoom();
  }
}

// Called at the start of each block and takes at most one step: wait out a crossfade, collect the
// worker's finished room, or begin a new change. It never blocks on the worker.
template <typename Sample>
void ReverbEffect::ApplyPendingChange(ReverbEngine<Sample>& engine) {
  // The update flag is not taken here, so a change made during a crossfade is picked up by a later
  // block.
  if (engine.CrossfadeRunning()) return;
  Values values;
  const float rate = getSampleRate();
  if (waiting_.load(std::memory_order_acquire)) {
    // The job is still running: this block renders with the old room and the next one asks again.
    if (!worker_.TakeDone()) return;
    waiting_.store(false, std::memory_order_release);
    // The values are read afresh, so they may be newer than those the room was prepared from. The
    // update flag stays untouched, and a change made meanwhile gets its own pass later.
    ReadValues(values);
    engine.ApplyRoom(true, values, rate);
    return;
  }
  if (!TakePendingUpdate()) return;
  const bool offline = getCurrentProcessLevel() == kVstProcessLevelOffline;
  ReadValues(values);
  const bool newRoom = engine.PrepareRoom(values, rate);
  // Offline, and in the unlikely case that no worker could be started, the
  // room is computed here so that no block renders a stale room.
  if (newRoom && !offline && worker_.Running()) {
    // Raised before the wake: in the other order the job could begin while StopEngine still read
    // false and reset the engine under it.
    waiting_.store(true, std::memory_order_release);
    worker_.Wake();
    return;
  }
  if (newRoom) engine.BuildTargetRoom();
  // Reached in the same block when the room itself is unchanged, so such changes need no worker.
  engine.ApplyRoom(true, values, rate);
}

template <typename Sample>
void ReverbEffect::Process(ReverbEngine<Sample>* engine, Sample** inputs, Sample** outputs, VstInt32 frames) {
  // The engine is null when the host calls the precision that was not resumed; the block is then
  // silent instead of keeping old buffer contents.
  if (engine == nullptr || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr) {
    ClearOutputs(outputs, frames);
    return;
  }
  ApplyPendingChange(*engine);
  engine->Process(inputs, outputs, frames);
}

void ReverbEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  Process(floatEngine_.get(), inputs, outputs, sampleFrames);
}

void ReverbEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
  Process(doubleEngine_.get(), inputs, outputs, sampleFrames);
}

void ReverbEffect::EnsureChannels(VstSpeakerArrangement& arrangement, VstInt32 channels, VstInt32 type) {
  if (arrangement.numChannels == channels) return;
  allocateArrangement(arrangement, channels);
  arrangement.type = type;
}

// Returns true only if both offers were taken as they stand. Otherwise the stored arrangements
// hold what the effect would accept: an offer of 6 inputs and 2 outputs stores stereo input, takes
// the output and returns false. An active effect refuses outright, changing nothing.
bool ReverbEffect::setSpeakerArrangement(VstSpeakerArrangement* offeredInput, VstSpeakerArrangement* offeredOutput) {
  if (offeredInput == nullptr || offeredOutput == nullptr || Active()) return false;
  // The base keeps the two arrangements; it hands them out for changes.
  VstSpeakerArrangement* input = nullptr;
  VstSpeakerArrangement* output = nullptr;
  getSpeakerArrangement(&input, &output);
  bool taken = true;
  const VstInt32 offered = offeredInput->numChannels;
  if (offered >= 3) {
    taken = false;
    EnsureChannels(*input, 2, kSpeakerArrStereo);
  } else if (offered >= 1) {
    if (!SameChannels(*input, *offeredInput)) matchArrangement(*input, *offeredInput);
  } else {
    taken = false;
    EnsureChannels(*input, 1, kSpeakerArrMono);
  }
  // The output is always stereo.
  if (offeredOutput->numChannels == 2) {
    if (!SameChannels(*output, *offeredOutput)) matchArrangement(*output, *offeredOutput);
  } else {
    taken = false;
    EnsureChannels(*output, 2, kSpeakerArrStereo);
  }
  // The host is told only when a channel count differs from the record, so repeating the same
  // offer causes no further notice.
  if (HostAcceptsIoChanges() && (input->numChannels != cEffect_.numInputs || output->numChannels != cEffect_.numOutputs)) {
    setNumInputs(input->numChannels);
    setNumOutputs(output->numChannels);
    ioChanged();
  }
  return taken;
}
