/*
 * Maps the host's lifecycle calls onto the engine operations and decides when a change reaches the
 * engine. open asks what the host can do; if it does not call start and stop itself, resume and
 * suspend do so in its place. A change runs UpdateParameters at once while nothing processes,
 * waits for endSetProgram inside a program change, and otherwise raises the pending flag for the
 * process call. Speaker arrangements are settled against a stored pair, and only while the effect
 * is inactive.
 */
#include "plugins/base/effect_plugin_base.h"

#include "plugins/base/effect_text.h"

namespace {

void MakeArrangement(VstSpeakerArrangement& arrangement, VstInt32 count) {
  arrangement = VstSpeakerArrangement{};
  arrangement.numChannels = count;
  arrangement.type = count == 2 ? kSpeakerArrStereo : count == 1 ? kSpeakerArrMono : kSpeakerArrEmpty;
}

}  // namespace

EffectPluginBase::EffectPluginBase(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams,
                                   const EffectIdentity& identity)
    : AudioEffectX(host, numPrograms, numParams), identity_(identity) {
  setUniqueID(identity.uniqueId);
  setVersion(identity.version);
  setNumInputs(2);
  setNumOutputs(2);
  canProcessReplacing();
  canDoubleReplacing();
  // Stereo on both sides agrees with the two inputs and outputs declared above, which
  // setSpeakerArrangement later compares with these records.
  MakeArrangement(input_, 2);
  MakeArrangement(output_, 2);
}

void EffectPluginBase::open() {
  hostCallsStartStop_ = canHostDo(kHostCanDoStartStopProcess);
  hostAcceptsIoChanges_ = canHostDo(kHostCanDoAcceptIOChanges);
  UpdateParameters();
}

void EffectPluginBase::resume() {
  active_.store(true, std::memory_order_release);
  ResumeEngine();
  if (!hostCallsStartStop_) startProcess();
}

void EffectPluginBase::suspend() {
  // The reverse of resume: StopEngine runs, and a leftover change is handled, before
  // SuspendEngine.
  if (!hostCallsStartStop_) stopProcess();
  active_.store(false, std::memory_order_release);
  SuspendEngine();
}

VstInt32 EffectPluginBase::startProcess() {
  processing_.store(true, std::memory_order_release);
  StartEngine();
  return 1;
}

VstInt32 EffectPluginBase::stopProcess() {
  processing_.store(false, std::memory_order_release);
  StopEngine();
  // Picks up a change that no process call took. processing_ is already false here, so it goes
  // straight to UpdateParameters; the default version raises the flag again for the next process
  // call.
  if (TakePendingUpdate()) UpdateParameters();
  return 1;
}

void EffectPluginBase::UpdateParameters() { SetUpdatePending(); }

void EffectPluginBase::ApplyChangeRule() {
  // Tested before processing_, so that any number of changes inside a program change end in a
  // single update.
  if (inProgramChange_.load(std::memory_order_acquire)) {
    changedInProgramChange_.store(true, std::memory_order_release);
  } else if (processing_.load(std::memory_order_acquire)) {
    SetUpdatePending();
  } else {
    UpdateParameters();
  }
}

bool EffectPluginBase::beginSetProgram() {
  // An update already pending moves into the program change's own mark: endSetProgram then carries
  // it out even if nothing else changes, and clearing updatePending_ keeps it from being taken
  // before that.
  changedInProgramChange_.store(updatePending_.load(std::memory_order_acquire), std::memory_order_release);
  inProgramChange_.store(true, std::memory_order_release);
  updatePending_.store(false, std::memory_order_release);
  return true;
}

bool EffectPluginBase::endSetProgram() {
  inProgramChange_.store(false, std::memory_order_release);
  // The exchange also resets the mark, so a second endSetProgram without new changes does nothing.
  if (changedInProgramChange_.exchange(false, std::memory_order_acq_rel)) {
    if (processing_.load(std::memory_order_acquire)) {
      SetUpdatePending();
    } else {
      UpdateParameters();
    }
  }
  return true;
}

bool EffectPluginBase::SameShape(const VstSpeakerArrangement& a, const VstSpeakerArrangement& b) {
  return a.numChannels == b.numChannels && a.type == b.type;
}

bool EffectPluginBase::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) {
  if (input == nullptr || output == nullptr || Active()) return false;
  // False means the offer was not taken as it stands, yet a layout is still stored for
  // getSpeakerArrangement to report. With 6 inputs and 6 outputs offered, input_ becomes stereo, 6
  // differs from 2, and output_ follows input_ to stereo.
  bool taken = true;
  const VstInt32 offered = input->numChannels;
  if (offered >= 3) {
    taken = false;
    if (input_.numChannels != 2) allocateArrangement(input_, 2);
    input_.type = kSpeakerArrStereo;
  } else if (offered >= 1) {
    if (!SameShape(input_, *input)) matchArrangement(input_, *input);
  } else {
    taken = false;
    if (input_.numChannels != 1) {
      allocateArrangement(input_, 1);
      input_.type = kSpeakerArrMono;
    }
  }
  // The output must match the input side just settled: 1 in and 2 out keeps the mono input, makes
  // the output mono too and returns false.
  if (output->numChannels == input_.numChannels) {
    if (!SameShape(output_, *output)) matchArrangement(output_, *output);
  } else {
    taken = false;
    if (!SameShape(output_, input_)) matchArrangement(output_, input_);
  }
  // Without this capability the declared channel counts stay as they are, even when the stored
  // arrangements changed.
  if (hostAcceptsIoChanges_ &&
      (input_.numChannels != cEffect_.numInputs || output_.numChannels != cEffect_.numOutputs)) {
    setNumInputs(input_.numChannels);
    setNumOutputs(output_.numChannels);
    ioChanged();
  }
  return taken;
}

bool EffectPluginBase::getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) {
  // The host receives pointers to the members themselves, so they are valid only as long as the
  // effect, and a later negotiation changes what they show.
  if (input != nullptr) *input = &input_;
  if (output != nullptr) *output = &output_;
  return true;
}

bool EffectPluginBase::setProcessPrecision(VstInt32 precision) {
  // Any value other than kVstProcessPrecision64 selects single precision and is still accepted.
  doublePrecision_ = precision == kVstProcessPrecision64;
  return true;
}

bool EffectPluginBase::getEffectName(char* name) {
  CopyText(name, identity_.effectName, kEffectNameCapacity);
  return true;
}

bool EffectPluginBase::getVendorString(char* text) {
  CopyText(text, identity_.vendorString, kVendorTextCapacity);
  return true;
}

bool EffectPluginBase::getProductString(char* text) {
  CopyText(text, identity_.productString, kVendorTextCapacity);
  return true;
}
