#include "devices/hosting/vst_module.h"

#include <algorithm>
#include <cstring>

#include "core/platform/clock.h"
#include "core/platform/fault_guard.h"
#include "core/text/utf8.h"
#include "devices/hosting/plugin_text.h"
#include "devices/hosting/speaker_arrangement.h"
#include "devices/hosting/vst_host.h"

namespace {

using BridgeMainProc = AEffect*(VSTCALLBACK*)(audioMasterCallback, const char*);

// The folder part of a plug-in path: everything before the last separator.
std::string DirectoryOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::string() : ToUtf8(std::wstring_view(path).substr(0, separator));
}

// The effect names the functions every call goes through: the dispatcher,
// both parameter functions and the process function of its kind.
bool HasRequiredFunctions(const AEffect& effect) {
  if (effect.dispatcher == nullptr || effect.getParameter == nullptr || effect.setParameter == nullptr) return false;
  return (effect.flags & effFlagsCanReplacing) != 0 ? effect.processReplacing != nullptr : effect.process != nullptr;
}

// Resets the host's shell id when the entry point returns or throws.
class ShellIdScope {
 public:
  ShellIdScope(VstHost& host, std::int32_t id) noexcept : host_(host) { host_.SetCurrentShellId(id); }
  ~ShellIdScope() { host_.SetCurrentShellId(0); }
  ShellIdScope(const ShellIdScope&) = delete;
  ShellIdScope& operator=(const ShellIdScope&) = delete;

 private:
  VstHost& host_;
};

// Releases an editor guard on every way out.
class EditorGuard {
 public:
  explicit EditorGuard(std::atomic<bool>& busy) noexcept : busy_(busy), taken_(!busy.exchange(true)) {}
  ~EditorGuard() {
    if (taken_) busy_.store(false);
  }
  EditorGuard(const EditorGuard&) = delete;
  EditorGuard& operator=(const EditorGuard&) = delete;
  bool Taken() const noexcept { return taken_; }

 private:
  std::atomic<bool>& busy_;
  bool taken_;
};

}  // namespace

VstModule::VstModule()
    : parameterChanges_(std::make_unique<ParameterChangeQueue>()),
      outputEvents_(std::make_unique<OutputEventQueue>()) {
  BumpChangeCounter();
}

VstModule::~VstModule() {
  try {
    Unload();
  } catch (...) {
  }
}

template <class Call>
bool VstModule::CallPlugin(Call&& call) noexcept {
  if (HasFaulted()) return false;
  try {
    if (CallFaultGuarded(call)) return true;
    faults_.fetch_or(kFaulted, std::memory_order_acq_rel);
  } catch (...) {
    faults_.fetch_or(kThrew, std::memory_order_acq_rel);
  }
  return false;
}

VstIntPtr VstModule::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  AEffect* effect = effect_;
  if (effect == nullptr || effect->dispatcher == nullptr) return 0;
  VstIntPtr answer = 0;
  CallPlugin([&] { answer = effect->dispatcher(effect, opcode, index, value, ptr, opt); });
  return answer;
}

void VstModule::DispatchAndRead(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, AnswerReader read,
                                void* context) {
  AEffect* effect = effect_;
  if (effect == nullptr || effect->dispatcher == nullptr) return;
  CallPlugin([&] { read(effect->dispatcher(effect, opcode, index, value, ptr, 0.0f), context); });
}

float VstModule::GetParameter(std::int32_t index) {
  AEffect* effect = effect_;
  if (effect == nullptr || index < 0 || index >= ParameterCount()) return 0.0f;
  float value = 0.0f;
  CallPlugin([&] { value = effect->getParameter(effect, index); });
  return value;
}

void VstModule::SetParameter(std::int32_t index, float value) {
  AEffect* effect = effect_;
  if (effect == nullptr || index < 0 || index >= ParameterCount()) return;
  CallPlugin([&] { effect->setParameter(effect, index, value); });
}

void VstModule::ProcessReplacing(float** inputs, float** outputs, std::int32_t frames) {
  AEffect* effect = effect_;
  if (effect == nullptr || effect->processReplacing == nullptr) return;
  CallPlugin([&] { effect->processReplacing(effect, inputs, outputs, frames); });
}

void VstModule::ProcessAccumulating(float** inputs, float** outputs, std::int32_t frames) {
  AEffect* effect = effect_;
  if (effect == nullptr || effect->process == nullptr) return;
  CallPlugin([&] { effect->process(effect, inputs, outputs, frames); });
}

void VstModule::ProcessDouble(double** inputs, double** outputs, std::int32_t frames) {
  AEffect* effect = effect_;
  if (effect == nullptr || effect->processDoubleReplacing == nullptr) return;
  CallPlugin([&] { effect->processDoubleReplacing(effect, inputs, outputs, frames); });
}

bool VstModule::CopyFromPlugin(void* destination, const void* source, std::int64_t bytes, std::int64_t& size) {
  if (CallPlugin([&] { std::memcpy(destination, source, std::size_t(bytes)); })) return true;
  size = 0;
  return false;
}

std::int32_t VstModule::ParameterCount() const noexcept {
  return effect_ != nullptr ? std::clamp(effect_->numParams, 0, kMaxParameters) : 0;
}

std::int32_t VstModule::ProgramCount() const noexcept {
  return effect_ != nullptr ? std::clamp(effect_->numPrograms, 0, kMaxPrograms) : 0;
}

bool VstModule::PinsSupported() const noexcept {
  return effect_ != nullptr && effect_->numInputs >= 0 && effect_->numInputs <= kMaxPins &&
         effect_->numOutputs >= 0 && effect_->numOutputs <= kMaxPins;
}

bool VstModule::ParametersSupported() const noexcept {
  return effect_ != nullptr && effect_->numParams <= kMaxParameters;
}

bool VstModule::TakeLatency() noexcept {
  if (effect_ == nullptr) return true;
  const std::int32_t latency = std::max(0, effect_->initialDelay);
  if (double(latency) > double(kMaxLatencySeconds) * sampleRate_) return false;
  latency_ = latency;
  return true;
}

bool VstModule::Load(VstHost& host, const std::wstring& path, std::int32_t shellId) {
  Unload();
  faults_.store(0, std::memory_order_release);
  directory_ = DirectoryOf(path);
  bridged_ = false;
  if (!LoadEntryPoint(host, path, shellId)) {
    Unload();
    return false;
  }
  return true;
}

bool VstModule::LoadEntryPoint(VstHost& host, const std::wstring& path, std::int32_t shellId) {
  AEffect* effect = nullptr;
  if (library_.Load(path)) {
    void* entry = library_.Symbol("VSTPluginMain");
    if (entry == nullptr) entry = library_.Symbol("main");
    if (entry == nullptr) return false;
    if (host.BridgeEnabled() && library_.Symbol("JBridgeBootstrap") != nullptr) bridged_ = true;
    ShellIdScope shell(host, shellId);
    const auto entryPoint = reinterpret_cast<VstPluginMainProc>(entry);
    if (!CallPlugin([&] { effect = entryPoint(&VstHostCallback); })) return false;
  } else {
    if (!host.BridgeEnabled() || !PluginFileExists(path) || !library_.Load(host.BridgePath())) return false;
    void* entry = library_.Symbol("BridgeMain");
    if (entry == nullptr) return false;
    const std::string pluginPath = ToUtf8(path);
    ShellIdScope shell(host, shellId);
    const auto bridgeMain = reinterpret_cast<BridgeMainProc>(entry);
    if (!CallPlugin([&] { effect = bridgeMain(&VstHostCallback, pluginPath.c_str()); })) return false;
  }
  if (effect == nullptr || effect->magic != kEffectMagic) return false;
  effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
  effect_ = effect;
  // Refused, but told to go away (Unload closes it) when it can be told.
  if (!HasRequiredFunctions(*effect)) {
    if (effect->dispatcher == nullptr) effect_ = nullptr;
    return false;
  }
  return true;
}

bool VstModule::Open(double sampleRate, std::int32_t blockSize, std::int32_t precision, ChannelLayout wantedInput,
                     ChannelLayout wantedOutput) {
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  precision_ = precision;
  SetTimeInfoRate(sampleRate);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  if (precision == 1) Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision64);
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  if (HasFaulted() || !PinsSupported() || !ParametersSupported()) return false;
  for (VstInt32 i = 0; i < effect_->numInputs; ++i) Dispatch(effConnectInput, i, 1);
  for (VstInt32 i = 0; i < effect_->numOutputs; ++i) Dispatch(effConnectOutput, i, 1);

  VstSpeakerArrangement* input = nullptr;
  VstSpeakerArrangement* output = nullptr;
  if (Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output) == 1) {
    inputLayout_ = LayoutFromSpeakerArrangement(input);
    outputLayout_ = LayoutFromSpeakerArrangement(output);
  } else {
    auto byPins = [](VstInt32 pins) -> ChannelLayout {
      return pins == 2 ? kLayoutStereo : pins == 1 ? kLayoutMono : 0;
    };
    inputLayout_ = byPins(effect_->numInputs);
    outputLayout_ = byPins(effect_->numOutputs);
  }
  if ((wantedInput != 0 || wantedOutput != 0) && (wantedInput != inputLayout_ || wantedOutput != outputLayout_))
    SetSpeakerArrangement(wantedInput, wantedOutput);
  if (!IsResumed()) SetResumed(true);
  // What the plug-in reported while opening is read now; its next report
  // of changed pins is passed on again.
  ClearPinsChanged();
  return !HasFaulted() && PinsSupported() && ParametersSupported() && TakeLatency();
}

bool VstModule::SetSpeakerArrangement(ChannelLayout input, ChannelLayout output) {
  inputLayout_ = input;
  outputLayout_ = output;
  if (effect_ == nullptr || !PinsSupported()) return false;
  SpeakerArrangementRecord inputRecord(std::max(effect_->numInputs, LayoutChannels(input)));
  SpeakerArrangementRecord outputRecord(std::max(effect_->numOutputs, LayoutChannels(output)));
  FillSpeakerArrangement(input, *inputRecord.Get(), inputRecord.Capacity());
  FillSpeakerArrangement(output, *outputRecord.Get(), outputRecord.Capacity());
  return Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(inputRecord.Get()), outputRecord.Get()) ==
         1;
}

void VstModule::SetResumed(bool on) {
  if (resumed_.exchange(on) != on) Dispatch(effMainsChanged, 0, on ? 1 : 0);
}

void VstModule::SetProcessing(bool on) {
  if (processing_.exchange(on) != on) Dispatch(on ? effStartProcess : effStopProcess);
}

void VstModule::SetSampleRate(double rate) {
  sampleRate_ = rate;
  SetTimeInfoRate(rate);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void VstModule::SetBlockSize(std::int32_t blockSize) {
  blockSize_ = blockSize;
  Dispatch(effSetBlockSize, 0, blockSize);
}

void VstModule::SetPrecision(std::int32_t precision) {
  precision_ = precision;
  Dispatch(effSetProcessPrecision, 0, precision == 1 ? kVstProcessPrecision64 : kVstProcessPrecision32);
}

void VstModule::SetProgram(std::int32_t program) {
  Dispatch(effSetProgram, 0, program);
  BumpChangeCounter();
}

std::int32_t VstModule::GetProgram() { return static_cast<std::int32_t>(Dispatch(effGetProgram)); }

bool VstModule::OpenEditor(void* parentWindow) {
  EditorGuard guard(editorBusy_);
  if (!guard.Taken()) return false;
  if (effect_ == nullptr || (effect_->flags & effFlagsHasEditor) == 0 || IsEditorOpen()) return false;
  editorParent_ = parentWindow;
  Dispatch(effEditOpen, 0, 0, parentWindow);
  if (HasFaulted()) return false;
  editorOpen_.store(true);
  return true;
}

bool VstModule::CloseEditor() {
  EditorGuard guard(editorBusy_);
  if (!guard.Taken() || !editorOpen_.exchange(false)) return false;
  Dispatch(effEditClose);
  editorParent_ = nullptr;
  return true;
}

void VstModule::Idle() {
  if (IsEditorOpen()) Dispatch(effEditIdle);
  if (needsIdle_.load(std::memory_order_acquire)) Dispatch(effIdle);
}

void VstModule::Unload() {
  // A plug-in that threw is closed like any other (and refuses the rest if
  // it throws again); one that faulted is left as it is.
  faults_.fetch_and(std::uint8_t(~kThrew), std::memory_order_acq_rel);
  if (effect_ != nullptr) {
    CloseEditor();
    if (processing_.exchange(false)) Dispatch(effStopProcess);
    if (resumed_.exchange(false)) Dispatch(effMainsChanged, 0, 0);
    Dispatch(effClose);
    effect_ = nullptr;
  }
  editorOpen_.store(false);
  editorParent_ = nullptr;
  if ((faults_.load(std::memory_order_acquire) & kFaulted) != 0)
    library_.Abandon();
  else
    library_.Free();
  directory_.clear();
}

void VstModule::BumpChangeCounter() noexcept {
  std::int32_t current = changeCounter_.load(std::memory_order_relaxed);
  while (!changeCounter_.compare_exchange_weak(current, (current + 1) | 1, std::memory_order_acq_rel)) {
  }
}

void VstModule::PushParameterChange(std::int32_t index, std::int32_t kind, float value) {
  if (effect_ == nullptr || index < 0 || index >= ParameterCount()) return;
  ParameterChange change;
  change.time = static_cast<std::int32_t>(MillisecondTime());
  change.index = index;
  change.kind = kind;
  change.value = value;
  parameterChanges_->PushDroppingOldest(change);
  if (kind == kParameterValueChange) BumpChangeCounter();
}

VstIntPtr VstModule::BeginEdit(std::int32_t index) {
  if (effect_ == nullptr || index < 0 || index >= ParameterCount()) return 0;
  PushParameterChange(index, kParameterBeginEdit, GetParameter(index));
  if (IsParameterInEdit(index)) return 1;
  const std::int32_t count = parametersInEditCount_.load();
  if (count >= kMaxParametersInEdit) return 0;
  parametersInEdit_[count].store(index);
  parametersInEditCount_.store(count + 1);
  return 1;
}

VstIntPtr VstModule::EndEdit(std::int32_t index) {
  if (effect_ == nullptr || index < 0 || index >= ParameterCount()) return 0;
  PushParameterChange(index, kParameterEndEdit, GetParameter(index));
  const std::int32_t count = parametersInEditCount_.load();
  for (std::int32_t i = 0; i < count; ++i) {
    if (parametersInEdit_[i].load() != index) continue;
    parametersInEdit_[i].store(parametersInEdit_[count - 1].load());
    parametersInEditCount_.store(count - 1);
    return 1;
  }
  return 0;
}

bool VstModule::IsParameterInEdit(std::int32_t index) const noexcept {
  const std::int32_t count = parametersInEditCount_.load(std::memory_order_acquire);
  for (std::int32_t i = 0; i < count; ++i)
    if (parametersInEdit_[i].load(std::memory_order_relaxed) == index) return true;
  return false;
}
