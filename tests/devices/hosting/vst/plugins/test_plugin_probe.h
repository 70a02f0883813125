#pragma once
// What the test plug-ins report to the tests through effVendorSpecific
// (index kProbeQuery): a record of the calls they received.

#include <cstdint>

constexpr std::int32_t kProbeQuery = 0x50726f62;  // 'Prob'
// effVendorSpecific (index kProbeResize, value width << 16 | height): the
// editor asks the host to resize its window; answers the host's reply.
constexpr std::int32_t kProbeResize = 0x5273697a;  // 'Rsiz'

enum TestPluginKind : std::int32_t {
  kTestGain = 0,         // two in, two out, gain by parameter 0; 4 parameters, 3 programs
  kTestWrongMagic = 1,   // answers with an effect record of the wrong magic
  kTestLatency = 2,      // latency 64, 128 after its second block (reported as changed pins)
  kTestMidi = 3,         // a synth: counts notes into its output, echoes each note an octave up
  kTestLongText = 4,     // every text answer far longer than the interface allows
  kTestLargeChunk = 5,   // program and bank chunks of 65 MiB
  kTestThrows = 6,       // throws from its second block on
  kTestEditor = 7,       // an editor of kEditorWidth × kEditorHeight (a child window it leaves behind when closed)
  kTestExitsInEntry = 8,     // its entry point ends the process (exit code 3)
  kTestCrashesInEntry = 9,   // its entry point waits for a thread of its own that faults (no guard reaches it)
  kTestShell = 10,           // a shell of three two-in, two-out effects (kShellSubIds)
  kTestMonoSynth = 11,       // a synth with no inputs and one output
  kTestManyPrograms = 12,    // kTestGain with kManyPrograms programs
  kTestFaults = 13,          // kTestGain with an editor and chunks, faulting where TEST_PLUGIN_FAULT says
  kTestMisreports = 14,      // kTestGain with the counts and null functions the environment names (kMisreport*)
  kTestEqualizerImpostor = 15,  // claims the own equaliser's identity; answers its curve request with a wild pointer
};

// Where a kTestFaults plug-in faults, and how.
enum TestPluginFault : std::int32_t {
  kFaultInEntry = 1,         // an illegal instruction in its entry point
  kFaultInOpen = 2,          // an access violation in effOpen
  kFaultInSecondBlock = 3,   // an integer division by zero in its second processed block
  kFaultInGetChunk = 4,      // a C++ exception of another compiler's runtime (0xE06D7363) out of effGetChunk
  kFaultInSetParameter = 5,  // an illegal instruction in setParameter
  kFaultInEditorIdle = 6,    // an access violation in effEditIdle
  // Stack overflows: recursion without end in small frames (about 64
  // bytes) or in frames of 4 KiB.
  kOverflowInSecondBlock = 7,             // small frames, in its second processed block
  kOverflowInSecondBlockLargeFrames = 8,  // 4 KiB frames, in its second processed block
  kOverflowInOpen = 9,                    // small frames, in effOpen
  kOverflowInEditorIdle = 10,             // small frames, in effEditIdle
};

// What a kTestMisreports plug-in reports, read from the environment when
// its entry point runs: decimal numbers for its pins, programs, initial
// delay and parameters, and a comma-separated list of the functions it leaves null
// ("dispatcher", "getParameter", "setParameter", "processReplacing",
// "process"; "accumulating" drops the replacing flag and gives it an
// accumulating process).
constexpr const char* kMisreportInputs = "TEST_PLUGIN_INPUTS";
constexpr const char* kMisreportOutputs = "TEST_PLUGIN_OUTPUTS";
constexpr const char* kMisreportPrograms = "TEST_PLUGIN_PROGRAMS";
constexpr const char* kMisreportLatency = "TEST_PLUGIN_LATENCY";
constexpr const char* kMisreportFunctions = "TEST_PLUGIN_FUNCTIONS";
constexpr const char* kMisreportParameters = "TEST_PLUGIN_PARAMETERS";

constexpr std::int32_t kShellSubIds[3] = {0x53756231, 0x53756232, 0x53756233};  // 'Sub1' 'Sub2' 'Sub3'
constexpr std::int32_t kManyPrograms = 129;

constexpr std::int32_t kEditorWidth = 320;
constexpr std::int32_t kEditorHeight = 200;
constexpr std::int32_t kProbeEvents = 64;

// One MIDI event of the last list the plug-in received.
struct ProbeEvent {
  std::int32_t deltaFrames;
  std::uint8_t status, data1, data2;
};

// Every MIDI event received, with the block it came with (the number of
// blocks processed before it), the first kProbeLogEvents of them.
constexpr std::int32_t kProbeLogEvents = 256;
struct ProbeLoggedEvent {
  std::int32_t block;
  ProbeEvent event;
};

constexpr std::int32_t kProbeOpcodes = 128;
constexpr std::int64_t kLargeChunkBytes = (std::int64_t(65) << 20) + 3;

struct TestPluginProbe {
  std::int32_t opcodeCalls[kProbeOpcodes] = {};
  std::int32_t outOfRangeCalls = 0;      // setParameter / effSetProgram past the counts
  std::int32_t hostTextOverruns = 0;     // bytes the host wrote past a 64-byte string
  std::int32_t processCalls = 0;
  std::int32_t nullInputBlocks = 0;
  std::int32_t notesReceived = 0;
  std::int64_t lastChunkSize = 0;
  std::uint32_t lastChunkSum = 0;
  float lastProcessFirstInput = 0.0f;
  // The time record the host answered during the last block (every block
  // asks, as plug-ins that follow the transport do).
  const void* processTimeInfo = nullptr;
  // The MIDI events of the last effProcessEvents call (the first
  // kProbeEvents of them) and how many it carried.
  ProbeEvent lastEvents[kProbeEvents] = {};
  std::int32_t lastEventCount = 0;
  ProbeLoggedEvent eventLog[kProbeLogEvents] = {};
  std::int32_t eventLogCount = 0;
  // The editor's child window while the editor is open (kTestEditor).
  void* editorWindow = nullptr;
  // How often the DLL's entry point ran since the DLL was loaded.
  std::int32_t entryCalls = 0;
};

// The entry point waits this many milliseconds (a decimal number in the
// environment variable) before it answers, like a plug-in that is slow to
// load.
constexpr const char* kLoadDelayVariable = "TEST_PLUGIN_LOAD_DELAY_MS";
