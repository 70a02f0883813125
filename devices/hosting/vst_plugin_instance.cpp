/*
 * Drives a loaded VST 2 effect through its dispatcher and presents it as a hosted device. The
 * constructor reads the effect's flags, names and program count, probes what the plug-in can do,
 * allocates buffers and creates the port; a fault or exception during probing marks the device
 * failed. Later plug-in calls go through Guarded, which hands back a neutral value once the device
 * has failed. A program can be switched at once, while requested programs and states wait in
 * pendingProgram_ and pendingState_ until ApplyPendingChanges applies them under the device lock.
 * Program names are cached in fixed slots, so looking one up by index needs no plug-in call.
 */
#include "devices/hosting/vst_plugin_instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/utf8.h"
#include "devices/hosting/editor_keys.h"
#include "devices/hosting/editor_window.h"
#include "devices/hosting/plugin_text.h"
#include "devices/hosting/state/plugin_state.h"
#include "devices/hosting/vst_device_port.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"

namespace {

// The file-name part of a path without a final ".dll" (any case) when the
// name is longer than that suffix.
std::wstring NameFromPath(const std::wstring& path) {
  // Both slash styles count as separators, and a path without one is taken whole: "C:\Fx\Echo.DLL"
  // gives "Echo".
  const std::size_t separator = path.find_last_of(L"\\/");
  std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
  if (name.size() > 4) {
    std::wstring suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](wchar_t c) { return std::towlower(c); });
    if (suffix == L".dll") name.resize(name.size() - 4);
  }
  return name;
}

// Clamps at pointer width before narrowing: on a 64-bit build an answer of 2^32 + 1 becomes 16,
// where a plain cast would cut it to 1. Negative answers become 0.
std::int32_t ClampMidiChannels(VstIntPtr answer) { return static_cast<std::int32_t>(std::clamp<VstIntPtr>(answer, 0, 16)); }

}  // namespace

// The module must be non-null and already hold its effect, since both are dereferenced without a
// check.
VstPluginInstance::VstPluginInstance(std::unique_ptr<VstModule> module, std::wstring path, std::int32_t key,
                                     std::int32_t format)
    : HostedDevice(kHostedVstPlugin), pinsChanged_(this, &VstPluginInstance::PinsChangedThunk) {
  path_ = std::move(path);
  key_ = key;
  module_ = std::move(module);
  const AEffect& effect = *module_->Effect();
  editorInHostWindow_ = true;
  canReplace_ = (effect.flags & effFlagsCanReplacing) != 0;
  canProcessDouble_ = (effect.flags & effFlagsCanDoubleReplacing) != 0 && effect.processDoubleReplacing != nullptr;
  bridged_ = module_->IsBridged();
  // A float64 request for a plug-in without a double process quietly becomes float32, so format_
  // can differ from what the caller asked for.
  format_ = canProcessDouble_ && format == kFloat64 ? kFloat64 : kFloat32;
  programCount_ = module_->ProgramCount();
  // Zero-filled, so a slot that is not filled later reads as an empty name.
  programNames_.assign(std::size_t(programCount_) * kProgramNameSlot, 0);
  // Starts level with the module's counter, so changes made before this point do not raise
  // ParameterEdited on the first Idle.
  parameterChangeStamp_ = module_->ChangeCounter();

  vendorName_ = GetVendorName();
  // This stores the file-name fallback too: when the plug-in gives no name, productName_ holds the
  // one derived from path_, which must therefore be set first.
  productName_ = GetProductName();
  ownPlugin_ = vendorName_ == kOwnVendor;
  ProbeCapabilities();
  // Needs the results of the probe: shell_ decides whether names are read and programNamesByIndex_
  // decides how.
  if (!shell_) UpdateProgramNames();
}

// Closed before the members go away, because the thunk calls OnPinsChanged on this object.
VstPluginInstance::~VstPluginInstance() { pinsChanged_.Close(); }

// Has its own catch-all instead of Guarded and marks the device failed itself. The order matters:
// pin counts before the port, buffers before the replacing test.
void VstPluginInstance::ProbeCapabilities() {
  try {
    VstModule& module = *module_;
    AEffect& effect = *module.Effect();
    // First, so that a change the plug-in reports while it is probed is
    // delivered afterwards.
    pinsChanged_.ConnectTo(module.IoChanged);
    LatencyChanged.ConnectTo(module.LatencyChanged);
    DisplayChanged.ConnectTo(module.DisplayChanged);
    // The synth flag alone is not enough here, the plug-in must also say that it receives MIDI
    // events. The synth category below sets wantsMidi_ regardless of that answer.
    wantsMidi_ = (effect.flags & effFlagsIsSynth) != 0 && module.CanDo(kPlugCanDoReceiveVstMidiEvent);
    switch (module.Dispatch(effGetPlugCategory)) {
      case kPlugCategSynth: wantsMidi_ = true; break;
      case kPlugSurroundFx: surround_ = true; break;
      case kPlugCategShell: shell_ = true; break;
      default: break;
    }
    accepts1In1Out_ = module.CanDo("1in1out");
    accepts1In2Out_ = module.CanDo("1in2out");
    // The claim alone is not taken: the plug-in must also report more than zero MIDI programs.
    if (!shell_ && module.CanDo(kPlugCanDoMidiProgramNames)) {
      MidiProgramName record{};
      hasMidiProgramNames_ = module.Dispatch(effGetMidiProgramName, 0, 0, &record) > 0;
    }
    const auto vstVersion = static_cast<std::int32_t>(module.Dispatch(effGetVstVersion));
    if (!shell_ && vstVersion >= 2) {
      PluginTextBuffer name;
      // Probes with program 0. Names by index count as unsupported just when the answer is 0 and
      // the text is empty too, so a plug-in that writes the name but returns 0 still takes the
      // direct path.
      programNamesByIndex_ = !(module.Dispatch(effGetProgramNameIndexed, 0, -1, name.Data()) == 0 && name.View().empty());
    }
    sampleRate_ = static_cast<std::int32_t>(module.SampleRate());
    blockSize_ = module.BlockSize();
    inputCount_ = effect.numInputs;
    outputCount_ = effect.numOutputs;
    midiInputChannels_ = ClampMidiChannels(module.Dispatch(effGetNumMidiInputChannels));
    midiOutputChannels_ = ClampMidiChannels(module.Dispatch(effGetNumMidiOutputChannels));
    {
      // The lock covers the allocation and is released before the test block runs through the
      // plug-in.
      std::lock_guard<std::recursive_mutex> hold(bufferLock_);
      AllocateBuffers();
    }
    CheckReplacing(vstVersion);
    CreatePort();
    // One check at the end serves the whole probe, so the steps above can run on without testing
    // for a fault after each call.
    if (!module.HasFaulted()) return;
  } catch (...) {
  }
  // Reached after an exception or a recorded fault; the successful path has returned above.
  failed_.store(true, std::memory_order_release);
}

// Old plug-ins may claim replacing and still accumulate: one block over a
// marked output shows it. One without an accumulating process keeps
// replacing.
void VstPluginInstance::CheckReplacing(std::int32_t vstVersion) {
  if (vstVersion >= 2200 || !canReplace_ || module_->Effect()->process == nullptr) return;
  // The test reads a float sample, so a float64 device keeps its claim untested. With no output
  // buffer there is nothing to mark, and replacing is turned off.
  if (outputSamples_ == nullptr || format_ != kFloat32) {
    if (outputSamples_ == nullptr) canReplace_ = false;
    return;
  }
  // Silent input keeps the plug-in's own contribution small, so that the mark decides the result.
  // The size is in bytes: channel count times channelStride_.
  if (inputSamples_ != nullptr) std::memset(inputSamples_, 0, std::size_t(inputCount_) * channelStride_);
  auto* first = static_cast<float*>(outputPointers_[0]);
  // A plug-in that adds to the output leaves about 999 here, one that replaces overwrites it with
  // something near 0. The limit of 990 below leaves room for a little noise: 999 - 5 = 994 still
  // counts as accumulating.
  first[0] = 999.0f;
  module_->ProcessReplacing(reinterpret_cast<float**>(inputPointers_), reinterpret_cast<float**>(outputPointers_),
                            blockSize_);
  if (first[0] >= 990.0f) canReplace_ = false;
  // Removes the mark and whatever the test block produced, so that neither is left in the output
  // buffers.
  ZeroOutputs();
}

void VstPluginInstance::CreatePort() {
  port_ = std::make_unique<VstDevicePort>(*this, format_, DevicePort::LayoutFor(inputCount_, outputCount_));
}

// Reads the effect structure without calling the plug-in, so it still answers after the device has
// failed. It gives 0 when there is no effect.
std::int32_t VstPluginInstance::GetUniqueId() {
  return module_ != nullptr && module_->Effect() != nullptr ? module_->Effect()->uniqueID : 0;
}

std::int32_t VstPluginInstance::GetVersion() {
  return module_ != nullptr && module_->Effect() != nullptr ? module_->Effect()->version : 0;
}

// Asks the plug-in again on each call and refreshes vendorName_. If it answers 0 or the device has
// failed, the last known name is returned.
std::wstring VstPluginInstance::GetVendorName() {
  Guarded([&](VstModule& module, AEffect&) {
    PluginTextBuffer text;
    if (module.Dispatch(effGetVendorString, 0, 0, text.Data()) != 0) vendorName_ = text.Wide();
  });
  return vendorName_;
}

std::wstring VstPluginInstance::GetProductName() {
  Guarded([&](VstModule& module, AEffect&) {
    PluginTextBuffer text;
    if (module.Dispatch(effGetEffectName, 0, 0, text.Data()) != 0) productName_ = text.Wide();
  });
  return productName_.empty() ? NameFromPath(path_) : productName_;
}

// False covers both a stereo pin and a pin the plug-in gives no properties for; true needs a
// non-zero answer without the stereo flag.
bool VstPluginInstance::IsPinMono(VstInt32 opcode, std::int32_t pin) {
  return Guarded(false, [&](VstModule& module, AEffect&) {
    VstPinProperties properties{};
    return module.Dispatch(opcode, pin, 0, &properties) != 0 && (properties.flags & kVstPinIsStereo) == 0;
  });
}

bool VstPluginInstance::IsInputMono(std::int32_t pin) { return IsPinMono(effGetInputProperties, pin); }

bool VstPluginInstance::IsOutputMono(std::int32_t pin) { return IsPinMono(effGetOutputProperties, pin); }

std::int32_t VstPluginInstance::GetLatency() { return module_ != nullptr ? module_->Latency() : 0; }

// The plug-in keeps its own place in the list, so each call moves on to the next entry. An id of 0
// ends the list and is also the result for a failed device; the name is dropped.
std::int32_t VstPluginInstance::GetNextShellPlugin() {
  return Guarded(0, [&](VstModule& module, AEffect&) {
    PluginTextBuffer name;
    return static_cast<std::int32_t>(module.Dispatch(effShellGetNextPlugin, 0, 0, name.Data()));
  });
}

void VstPluginInstance::SetResumed(bool on) {
  Guarded([&](VstModule& module, AEffect&) {
    if (module.IsResumed() == on) return;
    // Processing has to end while the plug-in is still resumed. The reverse path does not restart
    // it: resuming leaves processing off until SetProcessing(true).
    if (!on) SetProcessing(false);
    module.SetResumed(on);
  });
}

void VstPluginInstance::SetProcessing(bool on) {
  Guarded([&](VstModule& module, AEffect&) {
    if (module.IsProcessing() == on) return;
    module.SetProcessing(on);
    // A real stop raises the notes-off and sound-off requests and withdraws a waiting controllers
    // reset. A second stop returns above and raises nothing.
    if (!on) {
      notesOffRequest.store(true);
      soundOffRequest.store(true);
      controllersResetRequest.store(false);
    }
  });
}

bool VstPluginInstance::HasEditor() {
  return module_ != nullptr && module_->Effect() != nullptr && (module_->Effect()->flags & effFlagsHasEditor) != 0;
}

// Goes by the host window being shown, whereas SendKey asks the module whether the plug-in's
// editor is open; the two can differ.
bool VstPluginInstance::IsEditorOpen() { return editorWindow_ != nullptr && EditorWindowShown(editorWindow_); }

// Setting the same window again returns at once, even with `fit` set. Null just drops the pointer;
// the editor itself is not closed here.
void VstPluginInstance::SetEditorWindow(void* window, bool fit) {
  if (window == editorWindow_) return;
  editorWindow_ = window;
  if (window != nullptr && fit) FitEditorWindow();
}

void VstPluginInstance::FitEditorWindow() {
  Guarded([&](VstModule& module, AEffect&) {
    ERect* rect = nullptr;
    module.Dispatch(effEditGetRect, 0, 0, &rect);
    // The plug-in owns the rectangle and hands out a pointer to it. If it gives none, the window
    // keeps its size. Edges of 10 and 650 give a width of 640.
    if (rect != nullptr) ResizeEditorParent(editorWindow_, rect->right - rect->left, rect->bottom - rect->top);
  });
}

// Needs a window from SetEditorWindow first. The held-key tables are cleared before opening, so a
// key left down in an earlier session cannot match a release in this one.
bool VstPluginInstance::OpenEditor() {
  if (editorWindow_ == nullptr) return false;
  const bool opened = Guarded(false, [&](VstModule& module, AEffect&) {
    std::memset(characterKeys_, 0, sizeof(characterKeys_));
    std::memset(virtualKeys_, 0, sizeof(virtualKeys_));
    return module.OpenEditor(editorWindow_);
  });
  if (!opened) return false;
  // The host's modes are one higher than the VST ones, with 0 meaning that nothing is sent: host
  // mode 3 is sent as 2, linear.
  if (VstHost* host = VstHost::Current(); host != nullptr && host->EditKnobMode() != 0)
    SendEditKnobMode(host->EditKnobMode() - 1);
  // Measured once more with the editor open, as the rectangle given beforehand may have been
  // different or missing.
  FitEditorWindow();
  EditorChanged.Post();
  return true;
}

void VstPluginInstance::SendEditKnobMode(std::int32_t vstMode) {
  Guarded([&](VstModule& module, AEffect&) { module.Dispatch(effSetEditKnobMode, 0, vstMode); });
}

bool VstPluginInstance::CloseEditor() {
  if (editorWindow_ == nullptr) return true;
  const bool closed = Guarded(false, [&](VstModule& module, AEffect&) { return module.CloseEditor(); });
  // The leftover child window is destroyed just after a successful close, since until then the
  // plug-in may still be using it.
  if (closed) {
    DestroyLeftoverEditorChild(editorWindow_);
    EditorChanged.Post();
  }
  return true;
}

bool VstPluginInstance::SendKey(std::int32_t keyCode, std::int32_t keyFlags) {
  if (module_ == nullptr || !module_->IsEditorOpen()) return false;
  const EditorKey key = TranslateEditorKey(keyCode, keyFlags);
  if (!key.valid) return false;
  // A key is tracked by its character, or by its virtual key when the character is 0. A valid
  // translation must stay below 123 and 58, the sizes of the two tables.
  std::uint8_t& held = key.character != 0 ? characterKeys_[key.character] : virtualKeys_[key.virtualKey];
  const bool released = (keyFlags & kKeyFlagReleased) != 0;
  // A release without a recorded press is refused, for example when the key went down before the
  // editor opened. Repeated presses are passed on each time.
  if (released) {
    if (held == 0) return false;
    held = 0;
  } else {
    held = 1;
  }
  return Guarded(false, [&](VstModule& module, AEffect&) {
    // An answer of 1 means that the plug-in used the key. The modifiers travel in the dispatcher's
    // float argument.
    return module.Dispatch(released ? effEditKeyUp : effEditKeyDown, key.character, key.virtualKey, nullptr,
                           static_cast<float>(key.modifiers)) == 1;
  });
}

VstIntPtr VstPluginInstance::VendorSpecific(VstInt32 index, VstIntPtr value, void* pointer) {
  return Guarded(VstIntPtr(0), [&](VstModule& module, AEffect&) {
    return module.Dispatch(effVendorSpecific, index, value, pointer);
  });
}

// True means that the call ran without a fault, not that the plug-in gave a useful answer; what it
// answered reaches the caller through `read` and `context`.
bool VstPluginInstance::ReadVendorAnswer(VstInt32 index, VstIntPtr value, void* pointer, VendorAnswerReader read,
                                         void* context) {
  return Guarded(false, [&](VstModule& module, AEffect&) {
    module.DispatchAndRead(effVendorSpecific, index, value, pointer, read, context);
    return true;
  });
}

std::int32_t VstPluginInstance::GetProgramCount() { return programCount_; }

// A result of 0 can mean the first program or a failed device.
std::int32_t VstPluginInstance::GetProgram() {
  return Guarded(0, [&](VstModule& module, AEffect&) { return module.GetProgram(); });
}

void VstPluginInstance::GetProgramName(std::wstring& name) {
  Guarded([&](VstModule& module, AEffect&) {
    PluginTextBuffer text;
    module.Dispatch(effGetProgramName, 0, 0, text.Data());
    name = text.Wide();
  });
}

void VstPluginInstance::StoreProgramName(std::int32_t index, std::string_view name) {
  if (index < 0 || index >= programCount_) return;
  // Slots are 28 bytes, 27 for the name and one for the terminator, so program 2 starts at byte
  // 56.
  char* slot = programNames_.data() + std::size_t(index) * kProgramNameSlot;
  CopyTextToPlugin(slot, kMaxProgramNameLength + 1, name);
}

// Refreshes the cache and then emits ProgramNamesChanged, even when the walk stopped early or a
// failed device skipped it.
void VstPluginInstance::UpdateProgramNames() {
  Guarded([&](VstModule& module, AEffect&) {
    // A fault ends the walk: the names read so far stay.
    if (programNamesByIndex_) {
      for (std::int32_t i = 0; i < programCount_ && !module.HasFaulted(); ++i) {
        PluginTextBuffer text;
        module.Dispatch(effGetProgramNameIndexed, i, -1, text.Data());
        // Tested again after the call, so that text from a call that faulted does not replace the
        // stored name.
        if (!module.HasFaulted()) StoreProgramName(i, text.View());
      }
      return;
    }
    // Without names by index the plug-in tells just the current program's name, so the walk has to
    // select each program in turn and then go back to this one.
    const std::int32_t current = module.GetProgram();
    for (std::int32_t i = 0; i < programCount_ && !module.HasFaulted(); ++i) {
      module.SetProgram(i);
      PluginTextBuffer text;
      module.Dispatch(effGetProgramName, 0, 0, text.Data());
      if (!module.HasFaulted()) StoreProgramName(i, text.View());
    }
    // With no programs the loop has selected nothing, so there is nothing to restore.
    if (programCount_ > 0) module.SetProgram(current);
  });
  ProgramNamesChanged.Emit();
}

std::wstring VstPluginInstance::GetProgramNameAt(std::int32_t index) {
  if (index < 0 || index >= programCount_) return std::wstring();
  return FromUtf8(programNames_.data() + std::size_t(index) * kProgramNameSlot);
}

std::int32_t VstPluginInstance::GetMidiProgramCategoryCount() {
  if (!hasMidiProgramNames_) return 0;
  return Guarded(0, [&](VstModule& module, AEffect&) {
    MidiProgramCategory record{};
    // The count is the return value; the record is there because the plug-in expects one to fill.
    // Negative answers become 0.
    return static_cast<std::int32_t>(std::max<VstIntPtr>(0, module.Dispatch(effGetMidiProgramCategory, 0, 0, &record)));
  });
}

std::int32_t VstPluginInstance::GetMidiProgramCount() {
  if (!hasMidiProgramNames_) return 0;
  return Guarded(0, [&](VstModule& module, AEffect&) {
    MidiProgramName record{};
    return static_cast<std::int32_t>(std::max<VstIntPtr>(0, module.Dispatch(effGetMidiProgramName, 0, 0, &record)));
  });
}

void VstPluginInstance::GetMidiProgramCategory(std::int32_t index, std::wstring& name, std::int32_t& parent) {
  Guarded([&](VstModule& module, AEffect&) {
    MidiProgramCategory record{};
    // The index goes in through the record itself, which the plug-in then completes.
    record.thisCategoryIndex = index;
    module.Dispatch(effGetMidiProgramCategory, 0, 0, &record);
    // The length is bounded because a name that fills the array may have no terminator.
    name = FromUtf8(std::string_view(record.name, strnlen(record.name, sizeof(record.name))));
    parent = record.parentCategoryIndex;
  });
}

void VstPluginInstance::GetMidiProgramName(std::int32_t index, std::wstring& name, std::int32_t& parentCategory,
                                           std::int32_t& bankMsb, std::int32_t& bankLsb, std::int32_t& program) {
  Guarded([&](VstModule& module, AEffect&) {
    MidiProgramName record{};
    record.thisProgramIndex = index;
    module.Dispatch(effGetMidiProgramName, 0, 0, &record);
    name = FromUtf8(std::string_view(record.name, strnlen(record.name, sizeof(record.name))));
    parentCategory = record.parentCategoryIndex;
    bankMsb = record.midiBankMsb;
    bankLsb = record.midiBankLsb;
    program = record.midiProgram;
  });
}

// `name` stays as it was when the plug-in has no name for the key or gives an empty one, so a
// caller can preset a default.
bool VstPluginInstance::GetMidiKeyName(std::int32_t program, std::int32_t key, std::wstring& name) {
  return Guarded(false, [&](VstModule& module, AEffect&) {
    MidiKeyName record{};
    record.thisProgramIndex = program;
    record.thisKeyNumber = key;
    if (module.Dispatch(effGetMidiKeyName, 0, 0, &record) == 0) return false;
    const std::size_t length = strnlen(record.keyName, sizeof(record.keyName));
    if (length == 0) return false;
    name = FromUtf8(std::string_view(record.keyName, length));
    return true;
  });
}

void VstPluginInstance::SetProgram(std::int32_t program) {
  Guarded([&](VstModule& module, AEffect&) {
    // A direct switch drops a waiting program and state; otherwise the next ApplyPendingChanges
    // would override it.
    pendingProgram_ = -1;
    pendingState_.reset();
    module.SetProgram(program);
    ResetChannelPrograms();
  });
}

// Just records the number for ApplyPendingChanges. A later request replaces an earlier one, and a
// negative number means that no program is waiting.
void VstPluginInstance::RequestProgram(std::int32_t program) {
  if (!IsFailed()) pendingProgram_ = program;
}

void VstPluginInstance::SetProgramName(const std::wstring& name) {
  Guarded([&](VstModule& module, AEffect&) {
    std::string text = ToUtf8(name);
    module.Dispatch(effSetProgramName, 0, 0, text.data());
    const std::int32_t current = module.GetProgram();
    if (current >= 0 && current < programCount_) {
      // The plug-in may shorten or ignore the new name, so the cache takes what it reports back
      // rather than what was sent.
      PluginTextBuffer readBack;
      module.Dispatch(effGetProgramName, 0, 0, readBack.Data());
      StoreProgramName(current, readBack.View());
      ProgramNamesChanged.Emit();
    }
  });
}

bool VstPluginInstance::GetProgramState(PluginState& state, std::int64_t& size, std::int64_t capacity) {
  size = 0;
  const bool filled =
      Guarded(false, [&](VstModule& module, AEffect&) { return module.GetProgramState(state, size, capacity); });
  // The module may have written a size before it faulted, so it is cleared again once the device
  // has failed.
  if (IsFailed()) size = 0;
  return filled;
}

bool VstPluginInstance::GetBankState(PluginState& state, std::int64_t& size, std::int64_t capacity) {
  size = 0;
  const bool filled =
      Guarded(false, [&](VstModule& module, AEffect&) { return module.GetBankState(state, size, capacity); });
  if (IsFailed()) size = 0;
  return filled;
}

bool VstPluginInstance::RequestState(const PluginState& state) {
  if (IsFailed()) return false;
  // Keeps its own copy, replacing a state still waiting, so the caller's object may go away before
  // it is applied.
  pendingState_ = std::make_unique<PluginState>(state);
  return true;
}

void VstPluginInstance::ApplyPendingChanges() {
  bool stateApplied = false;
  {
    HostedDeviceLock hold(*this);
    ApplyPendingLocked(stateApplied);
    // Cleared even when the device has failed and nothing was applied, so a request is tried at
    // most once.
    pendingProgram_ = -1;
    pendingState_.reset();
    ResetChannelPrograms();
  }
  // Runs after the lock is released, because it may step through the programs and emits a signal.
  // A program switch alone changes no names and skips it.
  if (stateApplied) UpdateProgramNames();
}

void VstPluginInstance::ApplyPendingLocked(bool& stateApplied) {
  Guarded([&](VstModule& module, AEffect&) {
    // Remembered so that the plug-in ends as it began. Loading a state stops processing and then
    // suspends; the way back resumes first and then processes. Without a state nothing is stopped,
    // and the calls at the end find nothing to change.
    const bool wasProcessing = module.IsProcessing();
    const bool wasResumed = module.IsResumed();
    const PluginState* state = pendingState_.get();
    if (state != nullptr && wasProcessing) SetProcessing(false);
    if (state != nullptr && wasResumed) SetResumed(false);
    // A bank goes in before the program switch, which then picks from the new bank. A single
    // program's state goes in after it: with program 5 waiting, the plug-in switches to 5 and the
    // state lands there. ApplyState stands left of the `||` so that it is not skipped.
    if (state != nullptr && state->IsBank()) stateApplied = module.ApplyState(*state) || stateApplied;
    if (pendingProgram_ >= 0) module.SetProgram(pendingProgram_);
    if (state != nullptr && !state->IsBank()) stateApplied = module.ApplyState(*state) || stateApplied;
    if (wasResumed) SetResumed(true);
    if (wasProcessing) SetProcessing(true);
  });
}

std::int32_t VstPluginInstance::GetParameterCount() { return module_ != nullptr ? module_->ParameterCount() : 0; }

// Checks the range but not whether the device has failed; Guarded does that in the callers.
bool VstPluginInstance::IsParameter(std::int32_t index) const noexcept {
  return module_ != nullptr && index >= 0 && index < module_->ParameterCount();
}

void VstPluginInstance::GetParameterName(std::int32_t index, std::wstring& name) {
  if (!IsParameter(index)) return;
  Guarded([&](VstModule& module, AEffect&) {
    PluginTextBuffer text;
    module.Dispatch(effGetParamName, index, 0, text.Data());
    name = text.Wide();
  });
}

void VstPluginInstance::BeginParameterEdit(std::int32_t index) {
  Guarded([&](VstModule& module, AEffect&) { module.BeginEdit(index); });
}

void VstPluginInstance::EndParameterEdit(std::int32_t index) {
  Guarded([&](VstModule& module, AEffect&) { module.EndEdit(index); });
}

float VstPluginInstance::GetParameter(std::int32_t index) {
  return Guarded(0.0f, [&](VstModule& module, AEffect&) { return module.GetParameter(index); });
}

void VstPluginInstance::GetParameterText(std::int32_t index, std::wstring& display, std::wstring& label) {
  if (!IsParameter(index)) return;
  Guarded([&](VstModule& module, AEffect&) {
    // Both texts are fetched before either result is assigned, so an exception in the second call
    // leaves `display` and `label` unchanged.
    PluginTextBuffer displayText;
    module.Dispatch(effGetParamDisplay, index, 0, displayText.Data());
    PluginTextBuffer labelText;
    module.Dispatch(effGetParamLabel, index, 0, labelText.Data());
    display = displayText.Wide();
    label = labelText.Wide();
  });
}

void VstPluginInstance::SetParameter(std::int32_t index, float value) {
  if (!IsParameter(index)) return;
  Guarded([&](VstModule& module, AEffect&) {
    const float before = module.GetParameter(index);
    module.SetParameter(index, value);
    // Moves the counter that Idle compares, so ParameterEdited follows even if the plug-in kept
    // its old value.
    module.BumpChangeCounter();
    // Read back because the plug-in may round: if it turns 0.3 into 0.25, then 0.25 is queued, and
    // if it already stood at 0.25 nothing is.
    const float after = module.GetParameter(index);
    if (module.HasFaulted()) return;
    // NaN compares unequal to everything, itself included, so a NaN on either side counts as a
    // change.
    if (after != before || std::isnan(after) || std::isnan(before))
      module.PushParameterChange(index, kParameterValueChange, after);
  });
}

void VstPluginInstance::Idle() {
  Guarded([&](VstModule& module, AEffect&) { module.Idle(); });
  if (module_ == nullptr) return;
  // Compared for difference, not order, so several changes between two idle calls give one signal.
  const std::int32_t counter = module_->ChangeCounter();
  if (counter != parameterChangeStamp_) {
    // Stored before the signal, so a handler that calls Idle again does not emit for the same
    // change.
    parameterChangeStamp_ = counter;
    ParameterEdited.Emit();
  }
}
