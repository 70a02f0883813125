/*
 * Connects the host's calls to the filter engine and the response curve. ResumeEngine builds one
 * engine, float or double, and designs its filters; the process calls then run it and take up
 * parameter changes between blocks with a crossfade. A design goes into the engine's inactive set,
 * which then becomes the active one. The response is computed on request from the active set and
 * the current values, guarded by dirty flags that rate changes and new designs raise.
 */
#include "plugins/fenwa/eq_effect.h"

#include "plugins/base/effect_text.h"

#include <cmath>
#include <cstring>

const EffectIdentity kFenwaIdentity{"Fenwa", "Morbrix Fenwa", "Morbrix", 0x66456e01, 1000};

namespace {

// Before the host names a rate nothing is limited, so band frequencies that a
// host restores first are kept; setSampleRate applies the limit.
constexpr float kNoFrequencyLimit = 2.0f;

float LimitForRate(float rate) {
  // Half the rate less 6 kHz, cut to whole kHz: 44100 Hz gives 16050 and so 16000. 8000 Hz gives
  // -2000, and the branch below makes that about 3600.
  int highest = static_cast<int>(rate * 0.5f - 6000.0f) / 1000 * 1000;
  // Low rates would give a highest frequency of 0 Hz or less: keep the bands
  // below Nyquist instead, and never below the 20 Hz of the Freq range.
  if (highest < 20) highest = static_cast<int>(std::fmax(20.0f, 0.45f * rate));
  return std::fmax(0.0f, EqValueFromFrequency(static_cast<float>(highest)));
}

}  // namespace

EqEffect::EqEffect(audioMasterCallback host)
    : EffectPlugin(host, kFenwaIdentity), frequencyLimit_(kNoFrequencyLimit) {
  float values[kEqParameterCount];
  EqDefaultProgram(values);
  SetFactoryProgram(0, "Default", values);
}

void EqEffect::CurrentValues(float (&values)[kEqParameterCount]) const {
  for (int i = 0; i < kEqParameterCount; ++i) values[i] = Parameter(i);
}

float EqEffect::ConditionParameter(VstInt32 index, float value) {
  if (std::isnan(value)) return Parameter(index);  // ignored: equals the stored value
  return EqConditionValue(index, value, FrequencyLimit());
}

void EqEffect::ParameterChanging(VstInt32) { response_.Curve().parametersChanged.store(1, std::memory_order_release); }

void EqEffect::setSampleRate(float sampleRate) {
  // The negated comparison also turns away NaN; infinity would pass it and needs the second test.
  if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) return;
  EffectPlugin::setSampleRate(sampleRate);
  const float limit = LimitForRate(sampleRate);
  frequencyLimit_.store(limit, std::memory_order_relaxed);
  // The limit is stored first because ConditionParameter reads it. Bands are lowered here but not
  // raised again when a later rate allows more. The filters are not redesigned at this point:
  // ResumeEngine finds the new rate by comparing it with designedRate_.
  for (int band = 0; band < kEqBandCount; ++band) {
    const int index = EqParameterIndex(band, kEqFreq);
    if (Parameter(index) > limit) setParameterAutomated(index, limit);
  }
  response_.InvalidateGrid();
  response_.MarkDirty();
}

int EqEffect::CrossfadeLength() const {
  // 44100 Hz gives 220.5, cut to 220 samples. 192000 Hz gives 960, just the buffer's capacity, and
  // higher rates are held there.
  const int samples = static_cast<int>(static_cast<double>(sampleRate_ * 5.0f) / 1000.0);
  return std::clamp(samples, 1, EqFilterEngine<float>::kCrossfadeCapacity);
}

void EqEffect::MarkApplied() {
  response_.Curve().parametersChanged.store(0, std::memory_order_release);
  response_.MarkDirty();
}

template <class T>
void EqEffect::ApplyParameters(EqFilterEngine<T>& engine, bool crossfade) {
  float values[kEqParameterCount];
  CurrentValues(values);
  // The set in use is left alone while the other is designed and cleared. After SwitchSets the old
  // set is the inactive one, and the crossfade still runs it with its state. So this must not be
  // called with a crossfade under way, as it would overwrite the set that is fading out.
  EqFilterSet& next = engine.InactiveSet();
  next.Design(values, sampleRate_);
  next.ClearStates();
  engine.SwitchSets();
  if (crossfade) {
    engine.StartCrossfade(CrossfadeLength());
  } else {
    engine.CancelCrossfade();
  }
  designedRate_ = sampleRate_;
  MarkApplied();
}

// Switches without a fade, unlike the path in ProcessWith.
void EqEffect::UpdateParameters() {
  if (floatEngine_) ApplyParameters(*floatEngine_, false);
  if (doubleEngine_) ApplyParameters(*doubleEngine_, false);
  MarkApplied();
}

void EqEffect::ResumeEngine() {
  const int channels = cEffect_.numOutputs;
  const bool useDouble = DoublePrecision();
  const bool kept = useDouble ? doubleEngine_ && doubleEngine_->ChannelCount() == channels
                              : floatEngine_ && floatEngine_->ChannelCount() == channels;
  // An engine of the right precision and channel count is kept with its buffers, and redesigned
  // just for a new rate.
  if (kept) {
    // The rate may have changed while suspended: the filters follow it.
    if (designedRate_ != sampleRate_) {
      TakePendingUpdate();
      UpdateParameters();
    }
    return;
  }
  if (useDouble) {
    // The engine of the other precision goes first, so that one at most exists; ActiveSet looks at
    // the float engine first and relies on this.
    floatEngine_.reset();
    if (!doubleEngine_) doubleEngine_ = std::make_unique<EqFilterEngine<double>>();
    if (doubleEngine_->ChannelCount() != channels) doubleEngine_->SetChannelCount(channels);
  } else {
    doubleEngine_.reset();
    if (!floatEngine_) floatEngine_ = std::make_unique<EqFilterEngine<float>>();
    if (floatEngine_->ChannelCount() != channels) floatEngine_->SetChannelCount(channels);
  }
  // Taken before the values are read: a change that lands later stays pending for the next block.
  TakePendingUpdate();
  UpdateParameters();
}

// Drops the filters' ringing and an unfinished fade but keeps engines and coefficients, so
// ResumeEngine can use them again.
void EqEffect::StopEngine() {
  if (floatEngine_) {
    floatEngine_->ClearStates();
    floatEngine_->CancelCrossfade();
  }
  if (doubleEngine_) {
    doubleEngine_->ClearStates();
    doubleEngine_->CancelCrossfade();
  }
}

template <class T>
void EqEffect::ProcessWith(EqFilterEngine<T>* engine, T** inputs, T** outputs, VstInt32 n) {
  if (outputs == nullptr) return;
  if (engine == nullptr) {
    // No engine of this precision (the host skipped resume or changed the
    // precision since): pass the audio through unchanged.
    for (int c = 0; c < cEffect_.numOutputs && c < EqFilterEngine<T>::kMaxChannels; ++c) {
      if (outputs[c] == nullptr) continue;
      if (inputs == nullptr || c >= cEffect_.numInputs || inputs[c] == nullptr) {
        std::memset(outputs[c], 0, sizeof(T) * static_cast<std::size_t>(n));
      } else if (inputs[c] != outputs[c]) {
        // memmove, since the host's input and output buffers may overlap.
        std::memmove(outputs[c], inputs[c], sizeof(T) * static_cast<std::size_t>(n));
      }
    }
    return;
  }
  // The order of the tests matters: during a fade the pending update is not taken, so it waits for
  // the first block after the fade, and changes in between are designed together.
  if (engine->CrossfadeRemaining() <= 0 && TakePendingUpdate()) ApplyParameters(*engine, true);
  engine->Process(inputs, outputs, n);
}

void EqEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  ProcessWith(floatEngine_.get(), inputs, outputs, sampleFrames);
}

void EqEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
  ProcessWith(doubleEngine_.get(), inputs, outputs, sampleFrames);
}

void EqEffect::getParameterName(VstInt32 index, char* text) {
  EqParameterName(index, text, kParameterTextCapacity);
}

void EqEffect::getParameterDisplay(VstInt32 index, char* text) {
  // A band has five parameters in a row, so index - index % 5 is its first: index 13 gives 10, and
  // adding kEqType finds the type that the text depends on.
  EqParameterDisplay(index, Parameter(index), Parameter(index - index % 5 + kEqType), text, kParameterTextCapacity);
}

void EqEffect::getParameterLabel(VstInt32 index, char* text) {
  EqParameterLabel(index, Parameter(index - index % 5 + kEqType), text, kParameterTextCapacity);
}

// Null until the first resume has made an engine.
const EqFilterSet* EqEffect::ActiveSet() const {
  if (floatEngine_) return &floatEngine_->Set(floatEngine_->ActiveIndex());
  if (doubleEngine_) return &doubleEngine_->Set(doubleEngine_->ActiveIndex());
  return nullptr;
}

void EqEffect::ComputeResponse(bool withPhase) {
  float values[kEqParameterCount];
  CurrentValues(values);
  response_.Compute(ActiveSet(), values, sampleRate_, withPhase);
}

VstIntPtr EqEffect::VendorSpecific(VstInt32 code) {
  EqResponseCurve& curve = response_.Curve();
  // The request code arrives as the index argument of vendorSpecific. The curve pointer refers to
  // a member and is valid as long as the effect lives.
  switch (code) {
    case kEqRequestResponseCurve:
      return reinterpret_cast<VstIntPtr>(&curve);
    case kEqRequestMagnitude:
      if (curve.magnitudeDirty.load(std::memory_order_acquire) != 0) ComputeResponse(false);
      return 1;
    case kEqRequestMagnitudeAndPhase:
      if (curve.magnitudeDirty.load(std::memory_order_acquire) != 0 ||
          curve.phaseDirty.load(std::memory_order_acquire) != 0)
        ComputeResponse(true);
      return 1;
    default:
      return 0;
  }
}

VstIntPtr EqEffect::vendorSpecific(VstInt32 index, VstIntPtr, void*, float) { return VendorSpecific(index); }
