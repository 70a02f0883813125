// The test plug-ins: one source, one behaviour per DLL (TEST_PLUGIN_KIND).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "plugins/vst2/vst2.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"

namespace {

constexpr TestPluginKind kKind = static_cast<TestPluginKind>(TEST_PLUGIN_KIND);
constexpr VstInt32 kParameters = 4;
constexpr VstInt32 kPrograms = kKind == kTestManyPrograms ? kManyPrograms : 3;
constexpr std::size_t kLongText = 600;
#ifndef TEST_PLUGIN_VENDOR
#define TEST_PLUGIN_VENDOR "Tester"
#endif

struct TestPlugin {
  AEffect effect{};
  audioMasterCallback host = nullptr;
  TestPluginProbe probe;
  float values[kPrograms][kParameters] = {};
  char programNames[kPrograms][32] = {{"First"}, {"Second"}, {"Third"}};
  VstInt32 program = 0;
  std::vector<std::uint8_t> chunk;
  VstMidiEvent echo{};
  struct {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[1];
  } echoList{};
  float pendingNotes = 0.0f;
  std::int32_t shellCursor = 0;  // the next sub-plug-in a shell names
};

// The plug-in id the host asks a shell's entry point for; 0 for the shell.
std::int32_t CurrentShellRequest(audioMasterCallback host) {
  return kKind == kTestShell ? static_cast<std::int32_t>(host(nullptr, audioMasterCurrentId, 0, 0, nullptr, 0.0f)) : 0;
}

bool IsSynthKind() { return kKind == kTestMidi || kKind == kTestMonoSynth; }

TestPlugin* Self(AEffect* effect) { return static_cast<TestPlugin*>(effect->object); }

void FillLongText(void* ptr) {
  std::memset(ptr, 'w', kLongText);
  static_cast<char*>(ptr)[kLongText] = 0;
}

void CopyText(void* ptr, const char* text) { std::strcpy(static_cast<char*>(ptr), text); }

bool AnswerText(void* ptr, const char* text) {
  if (kKind == kTestLongText)
    FillLongText(ptr);
  else
    CopyText(ptr, text);
  return true;
}

// Asks the host for its vendor string into a 64-byte buffer followed by a
// guard zone, and counts the bytes written past the 64.
void CheckHostText(TestPlugin& plugin) {
  char buffer[64 + 64];
  std::memset(buffer, 0x5a, sizeof(buffer));
  plugin.host(&plugin.effect, audioMasterGetVendorString, 0, 0, buffer, 0.0f);
  for (std::size_t i = 64; i < sizeof(buffer); ++i)
    if (buffer[i] != 0x5a) ++plugin.probe.hostTextOverruns;
}

VstIntPtr GetChunk(TestPlugin& plugin, void** data) {
  plugin.chunk.assign(std::size_t(kLargeChunkBytes), 0);
  for (std::size_t i = 0; i < plugin.chunk.size(); i += 4096) plugin.chunk[i] = std::uint8_t(i >> 12);
  std::memcpy(plugin.chunk.data(), plugin.values, sizeof(plugin.values));
  *data = plugin.chunk.data();
  return static_cast<VstIntPtr>(plugin.chunk.size());
}

VstIntPtr SetChunk(TestPlugin& plugin, const void* data, VstIntPtr size) {
  plugin.probe.lastChunkSize = size;
  std::uint32_t sum = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (VstIntPtr i = 0; i < size; i += 4096) sum = sum * 31 + bytes[i];
  plugin.probe.lastChunkSum = sum;
  if (size >= VstIntPtr(sizeof(plugin.values))) std::memcpy(plugin.values, data, sizeof(plugin.values));
  return 1;
}

VstIntPtr ProcessEvents(TestPlugin& plugin, const VstEvents* events) {
  plugin.probe.lastEventCount = events->numEvents;
  // The record is declared with room for two; senders give it as many as
  // numEvents says.
  VstEvent* const* list = events->events;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(list[i]);
    const ProbeEvent received{midi->deltaFrames, std::uint8_t(midi->midiData[0]), std::uint8_t(midi->midiData[1]),
                              std::uint8_t(midi->midiData[2])};
    if (i < kProbeEvents) plugin.probe.lastEvents[i] = received;
    if (plugin.probe.eventLogCount < kProbeLogEvents)
      plugin.probe.eventLog[plugin.probe.eventLogCount++] = {plugin.probe.processCalls, received};
    if (midi->type != kVstMidiType || (midi->midiData[0] & 0xF0) != 0x90 || midi->midiData[2] == 0) continue;
    ++plugin.probe.notesReceived;
    plugin.pendingNotes += 1.0f;
    plugin.echo = *midi;
    plugin.echo.midiData[1] = static_cast<char>(midi->midiData[1] + 12);
    plugin.echoList.numEvents = 1;
    plugin.echoList.events[0] = reinterpret_cast<VstEvent*>(&plugin.echo);
    plugin.host(&plugin.effect, audioMasterProcessEvents, 0, 0, &plugin.echoList, 0.0f);
  }
  return 1;
}

ERect editorRect{0, 0, kEditorHeight, kEditorWidth};

// The editor is one child window filling the rectangle. Like some plug-ins
// it leaves that window behind when it is closed.
VstIntPtr OpenEditor(TestPlugin& plugin, void* parent) {
#ifdef _WIN32
  plugin.probe.editorWindow = ::CreateWindowExW(0, L"STATIC", L"Test editor", WS_CHILD | WS_VISIBLE, 0, 0, kEditorWidth,
                                                kEditorHeight, static_cast<HWND>(parent), nullptr, nullptr, nullptr);
#else
  (void)parent;
#endif
  return plugin.probe.editorWindow != nullptr ? 1 : 0;
}

std::atomic<std::int32_t> entryCalls{0};

void WaitForLoadDelay() {
  const char* text = std::getenv(kLoadDelayVariable);
  const long delay = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

VstIntPtr VendorSpecific(TestPlugin& plugin, VstInt32 index, VstIntPtr value) {
  if (index == kProbeQuery) {
    plugin.probe.entryCalls = entryCalls.load();
    return reinterpret_cast<VstIntPtr>(&plugin.probe);
  }
  if (index == kProbeResize)
    return plugin.host(&plugin.effect, audioMasterSizeWindow, VstInt32(value >> 16), value & 0xFFFF, nullptr, 0.0f);
  return 0;
}

VstIntPtr VSTCALLBACK Dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
  TestPlugin& plugin = *Self(effect);
  if (opcode >= 0 && opcode < kProbeOpcodes) ++plugin.probe.opcodeCalls[opcode];
  switch (opcode) {
    case effClose:
      delete &plugin;
      return 1;
    case effSetProgram:
      if (value < 0 || value >= kPrograms) {
        ++plugin.probe.outOfRangeCalls;
        return 0;
      }
      plugin.program = static_cast<VstInt32>(value);
      return 1;
    case effGetProgram:
      return plugin.program;
    case effSetProgramName:
      std::strncpy(plugin.programNames[plugin.program], static_cast<const char*>(ptr), 24);
      return 1;
    case effGetProgramName:
      return AnswerText(ptr, plugin.programNames[plugin.program]);
    case effGetProgramNameIndexed:
      if (index < 0 || index >= kPrograms) return 0;
      return AnswerText(ptr, plugin.programNames[index]);
    case effGetParamName:
      return AnswerText(ptr, "Gain");
    case effGetParamLabel:
      return AnswerText(ptr, "dB");
    case effGetParamDisplay:
      return AnswerText(ptr, "1.0");
    case effGetVendorString:
      CheckHostText(plugin);
      return AnswerText(ptr, TEST_PLUGIN_VENDOR);
    case effGetEffectName:
      return AnswerText(ptr, kKind == kTestMidi ? "Test Synth" : "Test Effect");
    case effGetVstVersion:
      return 2400;
    case effGetPlugCategory:
      if (kKind == kTestShell && effect->uniqueID == VstFourCharCode('S', 'h', 'e', 'l')) return kPlugCategShell;
      return IsSynthKind() ? kPlugCategSynth : kPlugCategEffect;
    case effShellGetNextPlugin:
      if (kKind != kTestShell || plugin.shellCursor >= 3) return 0;
      CopyText(ptr, "Sub");
      return kShellSubIds[plugin.shellCursor++];
    case effCanDo:
      if (kKind == kTestMidi && std::strcmp(static_cast<const char*>(ptr), kPlugCanDoReceiveVstMidiEvent) == 0)
        return 1;
      return std::strcmp(static_cast<const char*>(ptr), "1in1out") == 0 ? 1 : -1;
    case effGetNumMidiInputChannels:
      return kKind == kTestMidi ? 40 : 0;  // more than MIDI has
    case effProcessEvents:
      return ProcessEvents(plugin, static_cast<const VstEvents*>(ptr));
    case effGetChunk:
      return kKind == kTestLargeChunk ? GetChunk(plugin, static_cast<void**>(ptr)) : 0;
    case effSetChunk:
      return kKind == kTestLargeChunk ? SetChunk(plugin, ptr, value) : 0;
    case effSetSpeakerArrangement: {
      const auto* input = reinterpret_cast<const VstSpeakerArrangement*>(value);
      const auto* output = static_cast<const VstSpeakerArrangement*>(ptr);
      return input->type == kSpeakerArrStereo && output->type == kSpeakerArrStereo ? 1 : 0;
    }
    case effVendorSpecific:
      return VendorSpecific(plugin, index, value);
    case effEditGetRect:
      if (kKind != kTestEditor) return 0;
      *static_cast<ERect**>(ptr) = &editorRect;
      return 1;
    case effEditOpen:
      return kKind == kTestEditor ? OpenEditor(plugin, ptr) : 0;
    case effEditClose:
      plugin.probe.editorWindow = nullptr;
      return 1;
    default:
      return 0;
  }
}

void VSTCALLBACK SetParameter(AEffect* effect, VstInt32 index, float value) {
  TestPlugin& plugin = *Self(effect);
  if (index < 0 || index >= kParameters) {
    ++plugin.probe.outOfRangeCalls;
    return;
  }
  // Parameter 3 is a switch: it keeps only off and on.
  plugin.values[plugin.program][index] = index == 3 ? (value >= 0.5f ? 1.0f : 0.0f) : value;
}

float VSTCALLBACK GetParameter(AEffect* effect, VstInt32 index) {
  TestPlugin& plugin = *Self(effect);
  if (index < 0 || index >= kParameters) {
    ++plugin.probe.outOfRangeCalls;
    return 0.0f;
  }
  return plugin.values[plugin.program][index];
}

void VSTCALLBACK ProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
  TestPlugin& plugin = *Self(effect);
  ++plugin.probe.processCalls;
  if (kKind == kTestThrows && plugin.probe.processCalls >= 2) throw std::runtime_error("test plug-in failure");
  if (inputs == nullptr) ++plugin.probe.nullInputBlocks;
  if (inputs != nullptr && effect->numInputs > 0 && frames > 0) plugin.probe.lastProcessFirstInput = inputs[0][0];
  const float gain = 2.0f * plugin.values[plugin.program][0];
  for (VstInt32 c = 0; c < effect->numOutputs; ++c) {
    for (VstInt32 i = 0; i < frames; ++i) {
      const float in = inputs != nullptr && c < effect->numInputs ? inputs[c][i] : 0.0f;
      outputs[c][i] = in * gain + (kKind == kTestMidi && i == 0 ? plugin.pendingNotes : 0.0f);
    }
  }
  plugin.pendingNotes = 0.0f;
  plugin.probe.processTimeInfo =
      reinterpret_cast<const void*>(plugin.host(effect, audioMasterGetTime, 0, kVstTempoValid, nullptr, 0.0f));
  if (kKind == kTestLatency && plugin.probe.processCalls == 2) {
    effect->initialDelay = 128;
    plugin.host(effect, audioMasterIOChanged, 0, 0, nullptr, 0.0f);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback host) {
  if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  ++entryCalls;
  WaitForLoadDelay();
  if (kKind == kTestExitsInEntry) {
#ifdef _WIN32
    ::ExitProcess(3);
#else
    std::_Exit(3);
#endif
  }
  if (kKind == kTestCrashesInEntry) __builtin_trap();
  auto* plugin = new TestPlugin;
  plugin->host = host;
  AEffect& effect = plugin->effect;
  effect.magic = kKind == kTestWrongMagic ? VstFourCharCode('V', 's', 't', 'Q') : kEffectMagic;
  effect.dispatcher = &Dispatcher;
  effect.setParameter = &SetParameter;
  effect.getParameter = &GetParameter;
  effect.processReplacing = &ProcessReplacing;
  effect.numPrograms = kPrograms;
  effect.numParams = kParameters;
  effect.numInputs = IsSynthKind() ? 0 : 2;
  effect.numOutputs = kKind == kTestMonoSynth ? 1 : 2;
  effect.flags = effFlagsCanReplacing | (IsSynthKind() ? effFlagsIsSynth : 0) |
                 (kKind == kTestLargeChunk ? effFlagsProgramChunks : 0) | (kKind == kTestEditor ? effFlagsHasEditor : 0);
  effect.initialDelay = kKind == kTestLatency ? 64 : 0;
  effect.object = plugin;
  effect.uniqueID = VstFourCharCode('T', 's', 't', static_cast<char>('0' + kKind));
  if (kKind == kTestShell) {
    const std::int32_t wanted = CurrentShellRequest(host);
    effect.uniqueID = wanted != 0 ? wanted : VstFourCharCode('S', 'h', 'e', 'l');
  }
  effect.version = 1;
  for (auto& program : plugin->values) program[0] = 0.5f;
  if (kKind == kTestWrongMagic) {
    // The host must drop this record; nothing else owns it.
    static AEffect leftover;
    leftover = effect;
    delete plugin;
    return &leftover;
  }
  return &effect;
}
