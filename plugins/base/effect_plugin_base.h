#pragma once

// The part of EffectPlugin that does not depend on the number of programs
// and parameters: host capabilities, the activity flags, the change rule
// that maps the host's calls onto the five engine operations, the speaker
// arrangement negotiation and the identity answers.
//
// Threads: the host's control threads call the dispatcher and setParameter,
// its audio thread the process entries. The flags are atomics; a change
// made while processing only raises the update-pending flag, which the
// effect's process call takes with TakePendingUpdate at the start of a block.

#include "plugins/base/audio_effect_x.h"
#include "plugins/base/effect_identity.h"

#include <atomic>

class EffectPluginBase : public AudioEffectX {
 public:
  EffectPluginBase(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams,
                   const EffectIdentity& identity);

  void open() override;
  void resume() override;
  void suspend() override;
  VstInt32 startProcess() override;
  VstInt32 stopProcess() override;
  bool beginSetProgram() override;
  bool endSetProgram() override;

  bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
  bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) override;
  bool setProcessPrecision(VstInt32 precision) override;

  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override { return identity_.version; }
  VstInt32 getVstVersion() override { return 2400; }

  bool HostCallsStartStop() const { return hostCallsStartStop_; }
  bool HostAcceptsIoChanges() const { return hostAcceptsIoChanges_; }
  bool DoublePrecision() const { return doublePrecision_; }
  bool Active() const { return active_.load(std::memory_order_acquire); }
  bool Processing() const { return processing_.load(std::memory_order_acquire); }
  bool InProgramChange() const { return inProgramChange_.load(std::memory_order_acquire); }
  bool UpdatePending() const { return updatePending_.load(std::memory_order_acquire); }
  const VstSpeakerArrangement& InputArrangement() const { return input_; }
  const VstSpeakerArrangement& OutputArrangement() const { return output_; }

 protected:
  // The engine operations, in the order the host's calls reach them.
  // ResumeEngine: build or reuse the engine for the precision, channel
  // count, block size and rate, and apply the current program.
  virtual void ResumeEngine() {}
  virtual void SuspendEngine() {}
  virtual void StartEngine() {}
  // StopEngine: clear the engine's signal state.
  virtual void StopEngine() {}
  // UpdateParameters: apply changed parameters while nothing processes. The
  // default leaves the change to the next process call.
  virtual void UpdateParameters();

  // After a parameter value or the current program changed.
  void ApplyChangeRule();
  // The audio thread's take of the update-pending flag (clears it).
  bool TakePendingUpdate() { return updatePending_.exchange(false, std::memory_order_acq_rel); }
  void SetUpdatePending() { updatePending_.store(true, std::memory_order_release); }

 private:
  static bool SameShape(const VstSpeakerArrangement& a, const VstSpeakerArrangement& b);

  EffectIdentity identity_;
  bool hostCallsStartStop_ = false;
  bool hostAcceptsIoChanges_ = false;
  bool doublePrecision_ = false;
  std::atomic<bool> active_{false};
  std::atomic<bool> processing_{false};
  std::atomic<bool> inProgramChange_{false};
  std::atomic<bool> changedInProgramChange_{false};
  std::atomic<bool> updatePending_{false};
  VstSpeakerArrangement input_;
  VstSpeakerArrangement output_;
};
