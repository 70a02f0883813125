#include "plugins/tolvo/effect/pitch_effect.h"

#include <algorithm>
#include <cstring>

#include "plugins/base/effect_text.h"
#include "plugins/tolvo/dsp/stretch_lengths.h"

namespace {

constexpr EffectIdentity kTolvoIdentity{"Tolvo", "Morbrix Tolvo", "Morbrix",
                                        VstFourCharCode('t', 'O', 'l', 1), 1000};

}  // namespace

PitchEffect::PitchEffect(audioMasterCallback host) : EffectPlugin(host, kTolvoIdentity) {
  SetFactoryProgram(0, "Default", kPitchDefaults);
  // Hosts may read the delay before the first resume: give the one of the
  // default rate rather than none.
  setInitialDelay(ComputeStretchLengths(getSampleRate()).latency);
}

void PitchEffect::getParameterName(VstInt32 index, char* text) {
  PitchParameterName(index, text, kParameterTextCapacity);
}

void PitchEffect::getParameterLabel(VstInt32 index, char* text) {
  PitchParameterLabel(index, text, kParameterTextCapacity);
}

void PitchEffect::getParameterDisplay(VstInt32 index, char* text) {
  PitchParameterDisplay(index, Parameter(index), text, kParameterTextCapacity);
}

float PitchEffect::ConditionParameter(VstInt32 index, float value) {
  // Values outside 0..1 would ask for ratios the rings are not sized for.
  if (!(value >= 0.0f)) return 0.0f;  // also NaN
  return std::min(value, 1.0f);
}

PitchSettings PitchEffect::CurrentSettings() const {
  return {Parameter(kPitchParameter), Parameter(kMixParameter)};
}

template <typename T>
void PitchEffect::InitEngine(PitchEngine<T>& engine, bool offline) {
  engine.Init(cEffect_.numOutputs, CurrentSettings(), offline, getBlockSize(), getSampleRate());
  engine.SetParameters(CurrentSettings());
  PublishLatency(engine.Latency());
}

void PitchEffect::ResumeEngine() {
  const bool offline = getCurrentProcessLevel() == kVstProcessLevelOffline;
  TakePendingUpdate();
  if (DoublePrecision()) {
    floatEngine_.reset();
    if (!doubleEngine_) doubleEngine_ = std::make_unique<PitchEngine<double>>();
    InitEngine(*doubleEngine_, offline);
  } else {
    doubleEngine_.reset();
    if (!floatEngine_) floatEngine_ = std::make_unique<PitchEngine<float>>();
    InitEngine(*floatEngine_, offline);
  }
}

void PitchEffect::PublishLatency(VstInt32 latency) {
  const bool changed = cEffect_.initialDelay != latency;
  setInitialDelay(latency);
  // A host that accepts I/O changes re-reads the delay when told; others
  // read it at resume, as they always do.
  if (changed && HostAcceptsIoChanges()) ioChanged();
}

void PitchEffect::StopEngine() {
  if (floatEngine_) floatEngine_->Stop();
  if (doubleEngine_) doubleEngine_->Stop();
  // A mix fade cut short here carries on toward the parameter's value once
  // processing runs again, instead of staying where it stopped.
  SetUpdatePending();
}

template <typename T>
void PitchEffect::Process(PitchEngine<T>* engine, T** inputs, T** outputs, VstInt32 frames) {
  if (frames <= 0 || outputs == nullptr) return;
  if (engine == nullptr) {  // not resumed for this precision: silence
    for (VstInt32 c = 0; c < cEffect_.numOutputs; ++c)
      if (outputs[c] != nullptr) std::fill(outputs[c], outputs[c] + frames, T(0));
    return;
  }
  if (TakePendingUpdate()) engine->SetParameters(CurrentSettings());
  engine->Process(inputs, outputs, frames);
}

void PitchEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  Process(floatEngine_.get(), inputs, outputs, frames);
}

void PitchEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  Process(doubleEngine_.get(), inputs, outputs, frames);
}
