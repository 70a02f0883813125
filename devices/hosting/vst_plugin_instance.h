#pragma once
// The hosted device of one loaded VST 2 plug-in: it owns its module and
// implements the device operations on top of it. Every call into the
// plug-in is guarded by the module; a fault or an exception there (or one
// of this program's own exceptions on the way) fails the device for good.
//
// The audio side (Configure, SetChannelLayouts, SetTimeOffset, Process,
// OnPinsChanged, the queue pops) is in vst_block_processing.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/signals/signal.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/vst_module.h"

class VstPluginInstance : public HostedDevice {
 public:
  static constexpr std::int32_t kProgramNameSlot = 28;
  static constexpr std::int32_t kMaxProgramNameLength = 27;

  // Takes over a loaded and opened module. `format` is the requested sample
  // format (float64 only for plug-ins that process double).
  VstPluginInstance(std::unique_ptr<VstModule> module, std::wstring path, std::int32_t key, std::int32_t format);
  ~VstPluginInstance() override;

  std::int32_t GetUniqueId() override;
  std::int32_t GetVersion() override;
  std::wstring GetVendorName() override;
  std::wstring GetProductName() override;
  bool IsInputMono(std::int32_t pin) override;
  bool IsOutputMono(std::int32_t pin) override;
  std::int32_t GetLatency() override;
  std::int32_t GetNextShellPlugin() override;
  void SetResumed(bool on) override;
  void SetProcessing(bool on) override;
  bool HasEditor() override;
  bool IsEditorOpen() override;
  void SetEditorWindow(void* window, bool fit) override;
  bool OpenEditor() override;
  bool CloseEditor() override;
  bool SendKey(std::int32_t keyCode, std::int32_t keyFlags) override;
  VstIntPtr VendorSpecific(VstInt32 index, VstIntPtr value, void* pointer) override;
  bool ReadVendorAnswer(VstInt32 index, VstIntPtr value, void* pointer, VendorAnswerReader read,
                        void* context) override;
  std::int32_t GetProgramCount() override;
  std::int32_t GetProgram() override;
  void GetProgramName(std::wstring& name) override;
  void UpdateProgramNames() override;
  std::wstring GetProgramNameAt(std::int32_t index) override;
  std::int32_t GetMidiProgramCategoryCount() override;
  std::int32_t GetMidiProgramCount() override;
  void GetMidiProgramCategory(std::int32_t index, std::wstring& name, std::int32_t& parent) override;
  void GetMidiProgramName(std::int32_t index, std::wstring& name, std::int32_t& parentCategory, std::int32_t& bankMsb,
                          std::int32_t& bankLsb, std::int32_t& program) override;
  bool GetMidiKeyName(std::int32_t program, std::int32_t key, std::wstring& name) override;
  void SetProgram(std::int32_t program) override;
  void RequestProgram(std::int32_t program) override;
  void SetProgramName(const std::wstring& name) override;
  bool GetProgramState(PluginState& state, std::int64_t& size, std::int64_t capacity) override;
  bool GetBankState(PluginState& state, std::int64_t& size, std::int64_t capacity) override;
  bool RequestState(const PluginState& state) override;
  void ApplyPendingChanges() override;
  std::int32_t GetParameterCount() override;
  void GetParameterName(std::int32_t index, std::wstring& name) override;
  void BeginParameterEdit(std::int32_t index) override;
  void EndParameterEdit(std::int32_t index) override;
  float GetParameter(std::int32_t index) override;
  void GetParameterText(std::int32_t index, std::wstring& display, std::wstring& label) override;
  void SetParameter(std::int32_t index, float value) override;
  void SetTimeOffset() override;
  void Configure(HostedEngine* engine, std::int32_t format, ChannelLayout input, ChannelLayout output) override;
  bool SetChannelLayouts(ChannelLayout input, ChannelLayout output) override;
  void Process(const AudioBlock& input) override;
  bool PopParameterChange(ParameterChange& change) override;
  bool PopOutputEvent(OutputEvent& event) override;
  void Idle() override;

  // effSetEditKnobMode with a VST knob mode (0 circular, 1 relative
  // circular, 2 linear).
  void SendEditKnobMode(std::int32_t vstMode);

  // The plug-in reported a change of its pins (delivered on the GUI thread).
  void OnPinsChanged();
  // A parameter change the port took from its queue (audio thread).
  void ApplyQueuedParameter(std::int32_t index, float value) noexcept;

 private:
  static void PinsChangedThunk(void* owner) { static_cast<VstPluginInstance*>(owner)->OnPinsChanged(); }

  // Runs `call` inside the catch-all: neutral result when failed, when it
  // throws or when the plug-in faulted inside it (the device then fails).
  template <class Result, class Call>
  Result Guarded(Result neutral, Call&& call);
  template <class Call>
  void Guarded(Call&& call);

  void ProbeCapabilities();
  // Whether the index names one of the plug-in's parameters.
  bool IsParameter(std::int32_t index) const noexcept;
  // Takes the effect's pin counts and rebuilds buffers and port; the
  // caller holds the buffer lock.
  void RebuildBuffers(const AEffect& effect);
  bool IsPinMono(VstInt32 opcode, std::int32_t pin);
  void CheckReplacing(std::int32_t vstVersion);
  void CreatePort();
  void FitEditorWindow();
  void StoreProgramName(std::int32_t index, std::string_view name);
  void ApplyPendingLocked(bool& stateApplied);

  std::int32_t programCount_ = 0;
  std::vector<char> programNames_;
  SignalCallback pinsChanged_;
  std::uint8_t characterKeys_[123] = {};
  std::uint8_t virtualKeys_[58] = {};
};

template <class Result, class Call>
Result VstPluginInstance::Guarded(Result neutral, Call&& call) {
  if (IsFailed() || module_ == nullptr || module_->Effect() == nullptr) return neutral;
  try {
    Result result = call(*module_, *module_->Effect());
    if (!module_->HasFaulted()) return result;
  } catch (...) {
  }
  MarkFailed();
  return neutral;
}

template <class Call>
void VstPluginInstance::Guarded(Call&& call) {
  Guarded(0, [&](VstModule& module, AEffect& effect) {
    call(module, effect);
    return 0;
  });
}
