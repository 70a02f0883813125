// The test plug-ins: one source, one behaviour per DLL (TEST_PLUGIN_KIND).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "plugins/vst2/vst2.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/support/real_faults.h"

namespace {

constexpr TestPluginKind kKind = static_cast<TestPluginKind>(TEST_PLUGIN_KIND);
#ifndef TEST_PLUGIN_FAULT
#define TEST_PLUGIN_FAULT 0
#endif
constexpr TestPluginFault kFault = static_cast<TestPluginFault>(TEST_PLUGIN_FAULT);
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

bool FaultsIn(TestPluginFault site) { return kKind == kTestFaults && kFault == site; }

using real_faults::DivideByZero;
using real_faults::OverflowInLargeFrames;
using real_faults::OverflowInSmallFrames;
using real_faults::ThrowForeignException;
using real_faults::WriteThroughNull;

// An environment variable as the process has it now ("" when unset).
std::string EnvironmentText(const char* name) {
#ifdef _WIN32
  char buffer[256];
  const DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  return length > 0 && length < sizeof(buffer) ? std::string(buffer, length) : std::string();
#else
  const char* text = std::getenv(name);
  return text != nullptr ? std::string(text) : std::string();
#endif
}

std::int32_t EnvironmentNumber(const char* name, std::int32_t fallback) {
  const std::string text = EnvironmentText(name);
  return text.empty() ? fallback : static_cast<std::int32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// Whether a comma-separated list holds the name.
bool ListNames(const std::string& list, const char* name) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (list.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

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
  // The equaliser's curve request: an aligned address nothing is mapped at.
  if (kKind == kTestEqualizerImpostor && index == 0x01664500) return 0x10;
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
    case effOpen:
      if (FaultsIn(kFaultInOpen)) WriteThroughNull();
      if (FaultsIn(kOverflowInOpen)) OverflowInSmallFrames();
      return 0;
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
      if (kKind == kTestEqualizerImpostor) return AnswerText(ptr, "Fenwa");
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
      if (FaultsIn(kFaultInGetChunk)) ThrowForeignException();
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
      if (kKind == kTestFaults) return 1;  // an editor without a window of its own
      return kKind == kTestEditor ? OpenEditor(plugin, ptr) : 0;
    case effEditIdle:
      if (FaultsIn(kFaultInEditorIdle)) WriteThroughNull();
      if (FaultsIn(kOverflowInEditorIdle)) OverflowInSmallFrames();
      return 0;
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
  if (FaultsIn(kFaultInSetParameter)) __builtin_trap();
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
  if (plugin.probe.processCalls == 2) {
    if (FaultsIn(kFaultInSecondBlock)) DivideByZero();
    if (FaultsIn(kOverflowInSecondBlock)) OverflowInSmallFrames();
    if (FaultsIn(kOverflowInSecondBlockLargeFrames)) OverflowInLargeFrames();
  }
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

// The accumulating process of a kTestMisreports plug-in without replacing.
void VSTCALLBACK ProcessAccumulating(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
  TestPlugin& plugin = *Self(effect);
  ++plugin.probe.processCalls;
  const float gain = 2.0f * plugin.values[plugin.program][0];
  for (VstInt32 c = 0; c < std::min(effect->numInputs, effect->numOutputs); ++c)
    for (VstInt32 i = 0; i < frames; ++i) outputs[c][i] += inputs != nullptr ? inputs[c][i] * gain : 0.0f;
}

// Counts, latency and functions as the environment asks.
void Misreport(AEffect& effect) {
  effect.numInputs = EnvironmentNumber(kMisreportInputs, effect.numInputs);
  effect.numOutputs = EnvironmentNumber(kMisreportOutputs, effect.numOutputs);
  effect.numPrograms = EnvironmentNumber(kMisreportPrograms, effect.numPrograms);
  effect.initialDelay = EnvironmentNumber(kMisreportLatency, effect.initialDelay);
  effect.numParams = EnvironmentNumber(kMisreportParameters, effect.numParams);
  const std::string functions = EnvironmentText(kMisreportFunctions);
  if (ListNames(functions, "accumulating")) {
    effect.flags &= ~effFlagsCanReplacing;
    effect.process = &ProcessAccumulating;
    effect.processReplacing = nullptr;
  }
  if (ListNames(functions, "dispatcher")) effect.dispatcher = nullptr;
  if (ListNames(functions, "getParameter")) effect.getParameter = nullptr;
  if (ListNames(functions, "setParameter")) effect.setParameter = nullptr;
  if (ListNames(functions, "processReplacing")) effect.processReplacing = nullptr;
  if (ListNames(functions, "process")) effect.process = nullptr;
}

#ifdef _WIN32
DWORD WINAPI FaultOnThread(void*) {
  WriteThroughNull();
  return 0;
}
#endif

// A fault on a thread of the plug-in's own, which nothing of the host
// guards: the process ends.
void CrashOnOwnThread() {
#ifdef _WIN32
  HANDLE thread = ::CreateThread(nullptr, 0, &FaultOnThread, nullptr, 0, nullptr);
  if (thread != nullptr) ::WaitForSingleObject(thread, INFINITE);
#endif
  __builtin_trap();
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
  if (kKind == kTestCrashesInEntry) CrashOnOwnThread();
  if (FaultsIn(kFaultInEntry)) __builtin_trap();
  auto* plugin = new TestPlugin;
  plugin->host = host;
  AEffect& effect = plugin->effect;
  effect.magic = kKind == kTestWrongMagic ? VstFourCharCode('V', 's', 't', 'Q') : kEffectMagic;
  effect.dispatcher = &Dispatcher;
  effect.setParameter = &SetParameter;
  effect.getParameter = &GetParameter;
  effect.processReplacing = &ProcessReplacing;
  effect.numPrograms = kPrograms;
  // The impostor reports the equaliser's 30 (only the first few exist).
  effect.numParams = kKind == kTestEqualizerImpostor ? 30 : kParameters;
  effect.numInputs = IsSynthKind() ? 0 : 2;
  effect.numOutputs = kKind == kTestMonoSynth ? 1 : 2;
  const bool chunks = kKind == kTestLargeChunk || FaultsIn(kFaultInGetChunk);
  const bool editor = kKind == kTestEditor || kKind == kTestFaults;
  effect.flags = effFlagsCanReplacing | (IsSynthKind() ? effFlagsIsSynth : 0) | (chunks ? effFlagsProgramChunks : 0) |
                 (editor ? effFlagsHasEditor : 0);
  effect.initialDelay = kKind == kTestLatency ? 64 : 0;
  effect.object = plugin;
  effect.uniqueID = VstFourCharCode('T', 's', 't', static_cast<char>('0' + kKind));
  if (kKind == kTestShell) {
    const std::int32_t wanted = CurrentShellRequest(host);
    effect.uniqueID = wanted != 0 ? wanted : VstFourCharCode('S', 'h', 'e', 'l');
  }
  effect.version = 1;
  if (kKind == kTestEqualizerImpostor) {
    effect.uniqueID = 0x66456e01;
    effect.version = 1000;
  }
  for (auto& program : plugin->values) program[0] = 0.5f;
  if (kKind == kTestMisreports) Misreport(effect);
  if (kKind == kTestWrongMagic || effect.dispatcher == nullptr) {
    // The host must drop this record (no effClose can reach it); nothing
    // else owns it.
    static AEffect leftover;
    leftover = effect;
    delete plugin;
    return &leftover;
  }
  return &effect;
}
