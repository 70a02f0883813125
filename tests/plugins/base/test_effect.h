/*
 * Supplies the effect and the host that the plug-in base is tested with. The effect's constructor
 * fills three programs, and its overrides mostly count their calls, so tests can see when the base
 * resumes, starts or updates it. The host answers from fields that a test sets beforehand and
 * records what the effect reports back.
 */
#pragma once

// A small effect over the plug-in base and a scriptable host for it.

#include "plugins/base/effect_entry.h"
#include "plugins/base/effect_plugin.h"

#include <string>
#include <vector>

struct FakeHost {
  VstIntPtr version = 2400;
  VstIntPtr startStop = 0;   // answer to canDo "startStopProcess"
  VstIntPtr ioChanges = 0;   // answer to canDo "acceptIOChanges"
  int ioChangedCalls = 0;
  std::vector<std::pair<VstInt32, float>> automated;

  // Returns a reference to the pointer, so a test assigns the current host through it. The
  // callback has no other link to a host, so only one can be active at a time.
  static FakeHost*& Current() {
    static FakeHost* current = nullptr;
    return current;
  }
  static VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr,
                                        float opt) {
    FakeHost* host = Current();
    // Without a current host each request gets 0, including the version request.
    if (host == nullptr) return 0;
    switch (opcode) {
      case audioMasterVersion:
        return host->version;
      case audioMasterCanDo: {
        const std::string text = static_cast<const char*>(ptr);
        if (text == kHostCanDoStartStopProcess) return host->startStop;
        if (text == kHostCanDoAcceptIOChanges) return host->ioChanges;
        // A question the host does not know gets 0, the same as the default of the two scripted
        // answers.
        return 0;
      }
      case audioMasterIOChanged:
        ++host->ioChangedCalls;
        return 1;
      case audioMasterAutomate:
        host->automated.emplace_back(index, opt);
        return 0;
      default:
        return 0;
    }
  }
};

inline constexpr EffectIdentity kTestIdentity{"Testa", "Morbrix Testa", "Morbrix", VstFourCharCode('t', 'E', 's', 1),
                                              1000};

class TestEffect : public EffectPlugin<3, 4> {
 public:
  explicit TestEffect(audioMasterCallback host) : EffectPlugin(host, kTestIdentity) {
    // The factory values are whole tenths, so conditioning leaves them as they are and equal
    // values compare as equal.
    SetFactoryProgram(0, "Zero", {0.1f, 0.2f, 0.3f, 0.4f});
    SetFactoryProgram(1, "One", {0.5f, 0.5f, 0.5f, 0.5f});
    SetFactoryProgram(2, "Two", {0.9f, 0.8f, 0.7f, 0.6f});
  }

  int updates = 0, resumes = 0, suspends = 0, starts = 0, stops = 0;
  // Taking the pending update also clears its flag, and the result is not needed here.
  void ClearPending() { TakePendingUpdate(); }
  int LoadBank(const unsigned char* bank, std::size_t size) { return LoadFactoryBank(bank, size); }

 protected:
  // Values are stored quantised to tenths, so a different raw value can be "the same".
  float ConditionParameter(VstInt32, float value) override { return static_cast<int>(value * 10.0f + 0.5f) / 10.0f; }
  void ResumeEngine() override { ++resumes; }
  void SuspendEngine() override { ++suspends; }
  void StartEngine() override { ++starts; }
  void StopEngine() override { ++stops; }
  void UpdateParameters() override {
    ++updates;
    // The base's own update still runs, so the pending flag behaves as it does in an effect
    // without this override.
    EffectPlugin::UpdateParameters();
  }
};
