#pragma once

#include <atomic>
#include <memory>

#include "plugins/ambrel/dsp/reverb_engine.h"
#include "plugins/ambrel/dsp/reverb_parameters.h"
#include "plugins/ambrel/effect/room_worker.h"
#include "plugins/base/effect_plugin.h"

inline constexpr EffectIdentity kReverbIdentity{"Ambrel", "Morbrix Ambrel", "Morbrix", 0x614d6201, 1000};

// The reverb plug-in Morbrix Ambrel. A parameter change reaches the engine at
// the start of the next block: the audio thread describes the new room and,
// when the room itself changed, wakes the worker, which computes its image
// sources while the old room keeps sounding; when the worker is done the
// rooms crossfade. Offline rendering computes the room inline instead.
class ReverbEffect : public EffectPlugin<kReverbProgramCount, kReverbParameterCount> {
 public:
  explicit ReverbEffect(audioMasterCallback host);
  ~ReverbEffect() override;

  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;

  void getParameterName(VstInt32 index, char* text) override;
  void getParameterLabel(VstInt32 index, char* text) override;
  void getParameterDisplay(VstInt32 index, char* text) override;

  bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;

  // For tests and the host's checks of the running effect.
  bool HasFloatEngine() const { return floatEngine_ != nullptr; }
  bool HasDoubleEngine() const { return doubleEngine_ != nullptr; }
  bool WorkerRunning() const { return worker_.Running(); }
  bool WaitingForWorker() const { return waiting_.load(std::memory_order_acquire); }
  const ReverbEngine<float>* FloatEngine() const { return floatEngine_.get(); }
  const ReverbEngine<double>* DoubleEngine() const { return doubleEngine_.get(); }

 protected:
  void ResumeEngine() override;
  void SuspendEngine() override;
  void StopEngine() override;

 private:
  using Values = float[kReverbParameterCount];

  void ReadValues(Values& values) const;
  template <typename Sample>
  void Resume(ReverbEngine<Sample>& engine);
  template <typename Sample>
  void Process(ReverbEngine<Sample>* engine, Sample** inputs, Sample** outputs, VstInt32 frames);
  template <typename Sample>
  void ApplyPendingChange(ReverbEngine<Sample>& engine);
  void BuildOnWorker();
  // Replaces the arrangement by an empty one of that many channels and that
  // type, unless it already has that many channels.
  static void EnsureChannels(VstSpeakerArrangement& arrangement, VstInt32 channels, VstInt32 type);

  std::unique_ptr<ReverbEngine<float>> floatEngine_;
  std::unique_ptr<ReverbEngine<double>> doubleEngine_;
  std::atomic<bool> waiting_{false};
  // Declared last: destroyed (stopped and joined) before the engines.
  RoomWorker worker_;
};
