#include "devices/hosting/vst_host_answers.h"

#include <array>
#include <cstring>

#include "devices/hosting/plugin_text.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"

namespace {

constexpr VstIntPtr kHostVersion = 2400;
constexpr VstIntPtr kLanguageEnglish = 1;
// Senders fill byteSize in different ways; a MIDI event needs at least this much.
constexpr VstInt32 kMinimumMidiEventSize = 24;

constexpr const char* kHostCanDo[] = {
    kHostCanDoSendVstMidiEvent, kHostCanDoSendVstTimeInfo,         kHostCanDoReceiveVstMidiEvent,
    kHostCanDoReportConnectionChanges, kHostCanDoAcceptIOChanges, kHostCanDoSizeWindow,
    "supplyIdle",               kHostCanDoStartStopProcess,        kHostCanDoShellCategory,
};

VstIntPtr HostCanDo(const void* text) {
  if (text == nullptr) return 0;
  for (const char* known : kHostCanDo)
    if (std::strcmp(static_cast<const char*>(text), known) == 0) return 1;
  return 0;
}

VstIntPtr CopyHostString(void* destination, const std::string& text) {
  CopyTextToPlugin(static_cast<char*>(destination), kVstMaxVendorStrLen, text);
  return 1;
}

VstIntPtr ReceivePluginEvents(VstModule& module, const VstEvents* events) {
  HostedEngine* engine = module.Engine();
  if (engine == nullptr || events == nullptr) return 1;
  const std::int64_t blockStart = engine->BlockStartPosition();
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = events->events[i];
    if (event == nullptr || event->type != kVstMidiType || event->byteSize < kMinimumMidiEventSize) continue;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    OutputEvent cell;
    cell.time = blockStart + midi->deltaFrames;
    cell.status = static_cast<std::uint8_t>(midi->midiData[0]);
    cell.data1 = static_cast<std::uint8_t>(midi->midiData[1]);
    cell.data2 = static_cast<std::uint8_t>(midi->midiData[2]);
    module.OutputEvents().Push(cell);
  }
  return 1;
}

VstIntPtr AnswerTime(VstModule& module, VstIntPtr requestedFlags) {
  VstTimeInfo& info = module.TimeInfoForCaller();
  if (HostedEngine* engine = module.Engine())
    engine->FillTimeInfo(info, static_cast<VstInt32>(requestedFlags), module.TimeOffset());
  else
    FillIdleTimeInfo(info);
  return reinterpret_cast<VstIntPtr>(&info);
}

}  // namespace

void FillDefaultTimeInfo(VstTimeInfo& info) noexcept {
  info.samplePos = 0.0;
  info.ppqPos = 0.0;
  info.barStartPos = 0.0;
  info.tempo = 120.0;
  info.timeSigNumerator = 4;
  info.timeSigDenominator = 4;
  info.flags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
}

void FillIdleTimeInfo(VstTimeInfo& info) noexcept {
  const bool wasRunning =
      (info.flags & (kVstTransportPlaying | kVstTransportCycleActive | kVstTransportRecording)) != 0;
  FillDefaultTimeInfo(info);
  if (wasRunning) info.flags |= kVstTransportChanged;
}

VstIntPtr TempoAtPosition(std::span<const TempoMapEntry> tempoMap, std::int64_t position, std::int32_t timeOffset) {
  double tempo = 120.0;
  for (const TempoMapEntry& entry : tempoMap) {
    if (entry.position - timeOffset > position) break;
    tempo = entry.tempo;
  }
  return static_cast<VstIntPtr>(tempo * 10000.0);
}

VstIntPtr AnswerHostRequest(VstHost& host, VstModule* module, AEffect* effect, VstInt32 opcode, VstInt32 index,
                            VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case audioMasterVersion:
      return kHostVersion;
    case audioMasterCurrentId:
      return module != nullptr ? effect->uniqueID : host.CurrentShellId();
    case audioMasterGetParameterQuantization:
    case audioMasterGetVendorVersion:
      return 1;
    case audioMasterGetLanguage:
      return kLanguageEnglish;
    case audioMasterGetVendorString:
      return CopyHostString(ptr, host.Vendor());
    case audioMasterGetProductString:
      return CopyHostString(ptr, host.Product());
    case audioMasterCanDo:
      return HostCanDo(ptr);
    default:
      break;
  }
  if (module == nullptr) return 0;
  switch (opcode) {
    case audioMasterAutomate:
      module->PushParameterChange(index, kParameterValueChange, opt);
      return 0;
    case audioMasterIdle:
      return host.IdleModules(module);
    case audioMasterWantMidi:
      return 1;
    case audioMasterGetTime:
      return AnswerTime(*module, value);
    case audioMasterProcessEvents:
      return ReceivePluginEvents(*module, static_cast<const VstEvents*>(ptr));
    case audioMasterTempoAt: {
      HostedEngine* engine = module->Engine();
      if (engine == nullptr) return 0;
      std::array<TempoMapEntry, HostedEngine::kTempoMapCapacity> map;
      const std::size_t entries = engine->CopyTempoMap(map);
      return TempoAtPosition({map.data(), entries}, engine->BlockStartPosition() + value, module->TimeOffset());
    }
    case audioMasterGetNumAutomatableParameters:
      return effect->numParams;
    case audioMasterIOChanged:
      if (module->MarkPinsChanged()) module->IoChanged.Raise();
      return 1;
    case audioMasterNeedIdle:
      module->SetNeedsIdle();
      return 1;
    case audioMasterSizeWindow:
      if (module->EditorParent() == nullptr) return 0;
      return ResizeEditorParent(module->EditorParent(), index, static_cast<std::int32_t>(value)) ? 1 : 0;
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(module->SampleRate());
    case audioMasterGetBlockSize:
      return module->BlockSize();
    case audioMasterGetCurrentProcessLevel: {
      HostedEngine* engine = module->Engine();
      return engine != nullptr && engine->RendersOffline() ? kVstProcessLevelOffline : 0;
    }
    case audioMasterGetDirectory:
      return reinterpret_cast<VstIntPtr>(module->Directory().c_str());
    case audioMasterUpdateDisplay:
      module->BumpChangeCounter();
      module->DisplayChanged.Raise();
      return 0;
    case audioMasterBeginEdit:
      return module->BeginEdit(index);
    case audioMasterEndEdit:
      return module->EndEdit(index);
    default:
      return 0;
  }
}
