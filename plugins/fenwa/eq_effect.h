#pragma once

// EqEffect: the six-band parametric equaliser Morbrix Fenwa. One program of
// 30 parameters; every enabled band is one second-order section, bands in
// series. A change that arrives while audio runs is designed into the
// inactive filter set at the start of the next block and crossfaded in over
// 5 ms (at most 960 samples).

#include "plugins/base/effect_plugin.h"
#include "plugins/fenwa/eq_filter_engine.h"
#include "plugins/fenwa/eq_parameters.h"
#include "plugins/fenwa/eq_response.h"

#include <atomic>
#include <memory>

extern const EffectIdentity kFenwaIdentity;

class EqEffect : public EffectPlugin<1, kEqParameterCount> {
 public:
  explicit EqEffect(audioMasterCallback host);

  void setSampleRate(float sampleRate) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;
  void getParameterName(VstInt32 index, char* text) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterLabel(VstInt32 index, char* text) override;
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  // Answers the three response requests; 0 for any other code.
  VstIntPtr VendorSpecific(VstInt32 code);
  void ComputeResponse(bool withPhase);

  // The normalised Freq value above which band frequencies are lowered.
  float FrequencyLimit() const { return frequencyLimit_.load(std::memory_order_relaxed); }
  // Samples a crossfade lasts at the current rate.
  int CrossfadeLength() const;
  const EqResponseCurve& ResponseCurve() const { return response_.Curve(); }

 protected:
  float ConditionParameter(VstInt32 index, float value) override;
  void ParameterChanging(VstInt32 index) override;
  void ResumeEngine() override;
  void StopEngine() override;
  void UpdateParameters() override;

 private:
  template <class T>
  void ApplyParameters(EqFilterEngine<T>& engine, bool crossfade);
  template <class T>
  void ProcessWith(EqFilterEngine<T>* engine, T** inputs, T** outputs, VstInt32 n);
  void CurrentValues(float (&values)[kEqParameterCount]) const;
  void MarkApplied();
  const EqFilterSet* ActiveSet() const;

  std::unique_ptr<EqFilterEngine<float>> floatEngine_;
  std::unique_ptr<EqFilterEngine<double>> doubleEngine_;
  float designedRate_ = 0.0f;  // the rate the engine's filters were designed for
  std::atomic<float> frequencyLimit_;
  EqResponse response_;
};
