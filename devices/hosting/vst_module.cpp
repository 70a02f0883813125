#include "devices/hosting/vst_module.h"

#include <algorithm>

#include "core/platform/clock.h"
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

VstIntPtr VstModule::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  if (effect_ == nullptr || effect_->dispatcher == nullptr) return 0;
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

bool VstModule::Load(VstHost& host, const std::wstring& path, std::int32_t shellId) {
  Unload();
  directory_ = DirectoryOf(path);
  bridged_ = false;
  if (!LoadEntryPoint(host, path, shellId)) {
    effect_ = nullptr;
    library_.Free();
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
    effect = reinterpret_cast<VstPluginMainProc>(entry)(&VstHostCallback);
  } else {
    if (!host.BridgeEnabled() || !PluginFileExists(path) || !library_.Load(host.BridgePath())) return false;
    void* entry = library_.Symbol("BridgeMain");
    if (entry == nullptr) return false;
    const std::string pluginPath = ToUtf8(path);
    ShellIdScope shell(host, shellId);
    effect = reinterpret_cast<BridgeMainProc>(entry)(&VstHostCallback, pluginPath.c_str());
  }
  if (effect == nullptr || effect->magic != kEffectMagic) return false;
  effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
  effect_ = effect;
  return true;
}

void VstModule::Open(double sampleRate, std::int32_t blockSize, std::int32_t precision, ChannelLayout wantedInput,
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
  latency_ = effect_->initialDelay;
}

bool VstModule::SetSpeakerArrangement(ChannelLayout input, ChannelLayout output) {
  inputLayout_ = input;
  outputLayout_ = output;
  if (effect_ == nullptr) return false;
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
  if (effect_ != nullptr) {
    CloseEditor();
    if (processing_.exchange(false)) Dispatch(effStopProcess);
    if (resumed_.exchange(false)) Dispatch(effMainsChanged, 0, 0);
    Dispatch(effClose);
    effect_ = nullptr;
  }
  library_.Free();
  directory_.clear();
}

void VstModule::BumpChangeCounter() noexcept {
  std::int32_t current = changeCounter_.load(std::memory_order_relaxed);
  while (!changeCounter_.compare_exchange_weak(current, (current + 1) | 1, std::memory_order_acq_rel)) {
  }
}

void VstModule::PushParameterChange(std::int32_t index, std::int32_t kind, float value) {
  if (effect_ == nullptr || index < 0 || index >= effect_->numParams) return;
  ParameterChange change;
  change.time = static_cast<std::int32_t>(MillisecondTime());
  change.index = index;
  change.kind = kind;
  change.value = value;
  parameterChanges_->PushDroppingOldest(change);
  if (kind == kParameterValueChange) BumpChangeCounter();
}

VstIntPtr VstModule::BeginEdit(std::int32_t index) {
  if (effect_ == nullptr || index < 0 || index >= effect_->numParams) return 0;
  PushParameterChange(index, kParameterBeginEdit, effect_->getParameter(effect_, index));
  if (IsParameterInEdit(index)) return 1;
  const std::int32_t count = parametersInEditCount_.load();
  if (count >= kMaxParametersInEdit) return 0;
  parametersInEdit_[count].store(index);
  parametersInEditCount_.store(count + 1);
  return 1;
}

VstIntPtr VstModule::EndEdit(std::int32_t index) {
  if (effect_ == nullptr || index < 0 || index >= effect_->numParams) return 0;
  PushParameterChange(index, kParameterEndEdit, effect_->getParameter(effect_, index));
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
