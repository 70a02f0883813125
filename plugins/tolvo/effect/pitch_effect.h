#pragma once

#include <memory>

#include "plugins/base/effect_plugin.h"
#include "plugins/tolvo/dsp/pitch_engine.h"
#include "plugins/tolvo/effect/pitch_parameters.h"

// Morbrix Tolvo: shifts pitch by up to an octave either way and mixes the
// shifted signal with the dry input, delayed so both line up. The engine of
// the host's precision is built at resume, where the latency is published.
class PitchEffect : public EffectPlugin<1, kPitchParameterCount> {
 public:
  explicit PitchEffect(audioMasterCallback host);

  void getParameterName(VstInt32 index, char* text) override;
  void getParameterLabel(VstInt32 index, char* text) override;
  void getParameterDisplay(VstInt32 index, char* text) override;

  void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) override;

  // The delay of the output behind the input at the current sample rate.
  VstInt32 Latency() const { return cEffect_.initialDelay; }

 protected:
  float ConditionParameter(VstInt32 index, float value) override;
  void ResumeEngine() override;
  void StopEngine() override;

 private:
  PitchSettings CurrentSettings() const;
  template <typename T>
  void Process(PitchEngine<T>* engine, T** inputs, T** outputs, VstInt32 frames);
  template <typename T>
  void InitEngine(PitchEngine<T>& engine, bool offline);
  void PublishLatency(VstInt32 latency);

  std::unique_ptr<PitchEngine<float>> floatEngine_;
  std::unique_ptr<PitchEngine<double>> doubleEngine_;
};
