/*
 * Declares the C-style contract that a host and an effect compile against separately, so sizes,
 * numbers and field order matter more than the names. A host calls the entry point with its
 * callback and receives an AEffect; from then on it drives the effect through the function
 * pointers in that record, mostly through the dispatcher with an effect opcode. The effect calls
 * back with an audioMaster opcode. Both directions share one argument shape, and the opcode
 * decides what index, value, ptr and opt mean and which record ptr points to. The assertions at
 * the end stop the build when a record changes size.
 */
#pragma once

// The VST 2.4 binary interface between a host and an effect DLL: the effect
// record, the entry point and callback signatures, opcode numbers, flags,
// speaker arrangements and the capability strings. Header-only; shared by
// the plug-ins and by the host side. Layouts follow the published 64-bit
// interface (8-byte pointers, natural alignment); tests check every offset.

#include <cstddef>
#include <cstdint>

using VstInt32 = std::int32_t;
using VstIntPtr = std::intptr_t;

#if defined(_WIN32)
// The calling convention is part of each function pointer type, so both sides agree on who cleans
// the stack in 32-bit builds. On 64-bit Windows the compiler accepts the keyword and ignores it.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

// Declared ahead because the callback signatures take an AEffect pointer while the record itself
// stores pointers of those types.
struct AEffect;

// host callback: (effect, opcode, index, value, ptr, opt)
using audioMasterCallback = VstIntPtr(VSTCALLBACK*)(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float);
using AEffectDispatcherProc = VstIntPtr(VSTCALLBACK*)(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float);
using AEffectProcessProc = void(VSTCALLBACK*)(AEffect*, float**, float**, VstInt32);
using AEffectProcessDoubleProc = void(VSTCALLBACK*)(AEffect*, double**, double**, VstInt32);
using AEffectSetParameterProc = void(VSTCALLBACK*)(AEffect*, VstInt32, float);
using AEffectGetParameterProc = float(VSTCALLBACK*)(AEffect*, VstInt32);

// The exported entry point, `VSTPluginMain` (and the older alias `main`).
using VstPluginMainProc = AEffect*(VSTCALLBACK*)(audioMasterCallback);

// Packs four characters with the first in the highest byte, whatever the machine's byte order:
// 'V', 's', 't', 'P' give 0x56737450. Each goes through unsigned char because a negative char
// would sign-extend and set all higher bits, and the shifts are done unsigned so that a first
// character of 0x80 or more does not shift into a sign bit.
constexpr VstInt32 VstFourCharCode(char a, char b, char c, char d) {
  return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                               (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                               (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

constexpr VstInt32 kEffectMagic = VstFourCharCode('V', 's', 't', 'P');

// The field order is binary contract. With 8-byte pointers the compiler leaves 4 bytes of padding
// after magic and after flags, which puts dispatcher at 8 and resvd1 at 64. Never reorder, insert
// or resize a field.
struct AEffect {
  VstInt32 magic;
  AEffectDispatcherProc dispatcher;
  AEffectProcessProc process;  // old accumulating process, unused in 2.4
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 numInputs;
  VstInt32 numOutputs;
  VstInt32 flags;
  VstIntPtr resvd1;
  VstIntPtr resvd2;
  // Delay of the output behind the input, in samples, which hosts use to line up tracks.
  // PitchEffect reports its engine's latency here, and follows a change with ioChanged() when the
  // host accepts I/O changes.
  VstInt32 initialDelay;
  VstInt32 realQualities;
  VstInt32 offQualities;
  float ioRatio;
  void* object;
  void* user;
  VstInt32 uniqueID;
  VstInt32 version;
  // Overwrites the output buffers, whereas the old process added to them. The double version below
  // has the same contract, and hosts look for effFlagsCanDoubleReplacing before using it.
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  // Fills the record up to its fixed size: with 8-byte pointers it starts at 136, and 136 + 56 =
  // 192. A field added before it has to be taken out of this array.
  char future[56];
};

// Single bits that are combined with OR into AEffect::flags; the unlisted positions between them
// are not free for private use.
enum VstAEffectFlags : VstInt32 {
  effFlagsHasEditor = 1 << 0,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in, through the dispatcher.
enum AEffectOpcodes : VstInt32 {
  // Every opcode has its number written out because the sequence has gaps, such as 9 and 16 to 18.
  // Relying on implicit numbering after a gap would send the wrong request to the other side.
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  // The rate travels in the float argument opt, while effSetBlockSize passes its frame count in
  // value.
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  // value is 1 to switch processing on (resume) and 0 to switch it off (suspend).
  effMainsChanged = 12,
  // ptr is an ERect**: the effect stores the address of its own rectangle there, so that rectangle
  // has to outlive the call.
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effIdentify = 22,
  // ptr is a void** that receives the address of the effect's data, and the return value is its
  // size in bytes. The effect keeps ownership, so the block must remain valid after the call
  // returns.
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  effString2Parameter = 27,
  effGetProgramNameIndexed = 29,
  effConnectInput = 31,
  effConnectOutput = 32,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effOfflineNotify = 38,
  effOfflinePrepare = 39,
  effOfflineRun = 40,
  effProcessVarIo = 41,
  effSetSpeakerArrangement = 42,
  effSetBypass = 44,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effIdle = 53,
  effGetParameterProperties = 56,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,
  effGetMidiProgramName = 62,
  effGetCurrentMidiProgram = 63,
  effGetMidiProgramCategory = 64,
  effHasMidiProgramsChanged = 65,
  effGetMidiKeyName = 66,
  effBeginSetProgram = 67,
  effEndSetProgram = 68,
  effGetSpeakerArrangement = 69,
  effShellGetNextPlugin = 70,
  effStartProcess = 71,
  effStopProcess = 72,
  effSetTotalSampleToProcess = 73,
  effSetPanLaw = 74,
  effBeginLoadBank = 75,
  effBeginLoadProgram = 76,
  effSetProcessPrecision = 77,
  effGetNumMidiInputChannels = 78,
  effGetNumMidiOutputChannels = 79,
};

// Plug-in to host, through the host callback.
enum AudioMasterOpcodes : VstInt32 {
  // Tells the host that the effect itself changed a parameter: index names the parameter and opt
  // carries the new value.
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterWantMidi = 6,
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterTempoAt = 10,
  audioMasterGetNumAutomatableParameters = 11,
  audioMasterGetParameterQuantization = 12,
  audioMasterIOChanged = 13,
  audioMasterNeedIdle = 14,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetAutomationState = 24,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterVendorSpecific = 35,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterGetDirectory = 41,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
  audioMasterOpenFileSelector = 45,
  audioMasterCloseFileSelector = 46,
};

// Passed in value with effSetProcessPrecision; it selects between processReplacing and
// processDoubleReplacing for the calls that follow.
enum VstProcessPrecision : VstInt32 {
  kVstProcessPrecision32 = 0,
  kVstProcessPrecision64 = 1,
};

// Answers to audioMasterGetCurrentProcessLevel. PitchEffect compares the level with
// kVstProcessLevelOffline at each resume and hands the result to its engine.
enum VstProcessLevels : VstInt32 {
  kVstProcessLevelUnknown = 0,
  kVstProcessLevelUser = 1,
  kVstProcessLevelRealtime = 2,
  kVstProcessLevelPrefetch = 3,
  kVstProcessLevelOffline = 4,
};

enum VstPlugCategory : VstInt32 {
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
  kPlugCategAnalysis = 3,
  kPlugCategMastering = 4,
  kPlugCategSpacializer = 5,
  kPlugCategRoomFx = 6,
  kPlugSurroundFx = 7,
  kPlugCategRestoration = 8,
  kPlugCategOfflineProcess = 9,
  kPlugCategShell = 10,
  kPlugCategGenerator = 11,
};

// Nominal string sizes of the interface (without the terminating zero).
enum VstStringConstants : VstInt32 {
  kVstMaxProgNameLen = 24,
  kVstMaxParamStrLen = 8,
  kVstMaxVendorStrLen = 64,
  kVstMaxProductStrLen = 64,
  kVstMaxEffectNameLen = 32,
};

// The values are identifiers, not channel counts: kSpeakerArr51 is 15 but describes six channels.
// Take the count from VstSpeakerArrangement::numChannels.
enum VstSpeakerArrangementType : VstInt32 {
  kSpeakerArrUserDefined = -2,
  kSpeakerArrEmpty = -1,
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1,
  kSpeakerArrStereoSurround = 2,
  kSpeakerArrStereoCenter = 3,
  kSpeakerArrStereoSide = 4,
  kSpeakerArrStereoCLfe = 5,
  kSpeakerArr30Cine = 6,
  kSpeakerArr30Music = 7,
  kSpeakerArr31Cine = 8,
  kSpeakerArr31Music = 9,
  kSpeakerArr40Cine = 10,
  kSpeakerArr40Music = 11,
  kSpeakerArr41Cine = 12,
  kSpeakerArr41Music = 13,
  kSpeakerArr50 = 14,
  kSpeakerArr51 = 15,
  kSpeakerArr60Cine = 16,
  kSpeakerArr60Music = 17,
  kSpeakerArr61Cine = 18,
  kSpeakerArr61Music = 19,
  kSpeakerArr70Cine = 20,
  kSpeakerArr70Music = 21,
  kSpeakerArr71Cine = 22,
  kSpeakerArr71Music = 23,
  kSpeakerArr80Cine = 24,
  kSpeakerArr80Music = 25,
  kSpeakerArr81Cine = 26,
  kSpeakerArr81Music = 27,
  kSpeakerArr102 = 28,
};

// The undefined marker is the largest VstInt32, well away from the real speaker numbers, because 0
// already means the mono speaker.
enum VstSpeakerType : VstInt32 {
  kSpeakerUndefined = 0x7fffffff,
  kSpeakerM = 0,
  kSpeakerL = 1,
  kSpeakerR = 2,
  kSpeakerC = 3,
  kSpeakerLfe = 4,
  kSpeakerLs = 5,
  kSpeakerRs = 6,
  kSpeakerLc = 7,
  kSpeakerRc = 8,
  kSpeakerS = 9,
};

struct VstSpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  VstInt32 type;
  char future[28];
};

// Hosts may allocate the record with fewer speaker entries than eight
// (numChannels of them); read only that many.
constexpr int kVstSpeakerArrangementCapacity = 8;

// An 8-byte header followed by 112 bytes for each speaker. A host that allocates two entries
// provides 8 + 2 x 112 = 232 bytes, so copying the whole 904-byte struct would read past its
// block.
struct VstSpeakerArrangement {
  VstInt32 type;
  VstInt32 numChannels;
  VstSpeakerProperties speakers[kVstSpeakerArrangementCapacity];
};

// Events passed to effProcessEvents and audioMasterProcessEvents.
enum VstEventTypes : VstInt32 {
  kVstMidiType = 1,
  kVstSysExType = 6,
};

// Generic view of an event: look at type first, then cast the pointer to the matching record. The
// first four fields are the same in VstMidiEvent, and deltaFrames is the event's sample position
// within the block.
struct VstEvent {
  VstInt32 type;
  VstInt32 byteSize;  // of the whole event record minus the first 8 bytes, by convention
  VstInt32 deltaFrames;
  VstInt32 flags;
  char data[16];
};

// Has to begin with the four fields of VstEvent and keep its 32 bytes, since lists carry it
// through VstEvent pointers. The message itself is in the first three bytes of midiData.
struct VstMidiEvent {
  VstInt32 type;
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  VstInt32 noteLength;
  VstInt32 noteOffset;
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

// The list record; senders allocate it with room for numEvents pointers.
struct VstEvents {
  VstInt32 numEvents;
  VstIntPtr reserved;
  // The bound of 2 is nominal; loop to numEvents instead. With 8-byte pointers a list of n events
  // needs 16 + 8n bytes, so five events take 56, and sizeof(VstEvents) covers only two.
  VstEvent* events[2];
};

// Transport and tempo, answered to audioMasterGetTime.
enum VstTimeInfoFlags : VstInt32 {
  // The bits up to kVstAutomationReading describe the transport's state; the Valid bits say which
  // VstTimeInfo fields the host filled in. Playing with a known tempo gives 2 + 1024 = 1026.
  kVstTransportChanged = 1,
  kVstTransportPlaying = 1 << 1,
  kVstTransportCycleActive = 1 << 2,
  kVstTransportRecording = 1 << 3,
  kVstAutomationWriting = 1 << 6,
  kVstAutomationReading = 1 << 7,
  kVstNanosValid = 1 << 8,
  kVstPpqPosValid = 1 << 9,
  kVstTempoValid = 1 << 10,
  kVstBarsValid = 1 << 11,
  kVstCyclePosValid = 1 << 12,
  kVstTimeSigValid = 1 << 13,
  kVstSmpteValid = 1 << 14,
  kVstClockValid = 1 << 15,
};

// Check flags before using a field that has a Valid bit; samplePos and sampleRate have none and
// can be read directly. Musical positions count quarter notes: with a constant 120 BPM from the
// start at 48000 Hz, sample 96000 is 2 seconds in, so ppqPos is 4.
struct VstTimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  VstInt32 timeSigNumerator;
  VstInt32 timeSigDenominator;
  VstInt32 smpteOffset;
  VstInt32 smpteFrameRate;
  VstInt32 samplesToNextClock;
  VstInt32 flags;
};

enum VstPinPropertiesFlags : VstInt32 {
  kVstPinIsActive = 1 << 0,
  kVstPinIsStereo = 1 << 1,
  kVstPinUseSpeaker = 1 << 2,
};

struct VstPinProperties {
  char label[64];
  VstInt32 flags;
  VstInt32 arrangementType;
  char shortLabel[8];
  char future[48];
};

// The four single bytes after name sit together so that parentCategoryIndex lands on a 4-byte
// boundary, at 72, without padding.
struct MidiProgramName {
  VstInt32 thisProgramIndex;
  char name[64];
  char midiProgram;
  char midiBankMsb;
  char midiBankLsb;
  char reserved;
  VstInt32 parentCategoryIndex;
  VstInt32 flags;
};

struct MidiProgramCategory {
  VstInt32 thisCategoryIndex;
  char name[64];
  VstInt32 parentCategoryIndex;
  VstInt32 flags;
};

struct MidiKeyName {
  VstInt32 thisProgramIndex;
  VstInt32 thisKeyNumber;
  char keyName[64];
  VstInt32 reserved;
  VstInt32 flags;
};

// The editor's rectangle answered to effEditGetRect.
struct ERect {
  // The order is top, left, bottom, right in 16-bit fields, unlike the Win32 RECT, which starts
  // with left and uses 32-bit fields. Copy it field by field, never by cast.
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};

// Virtual keys of effEditKeyDown / effEditKeyUp (value), and the modifier
// bits (opt).
enum VstVirtualKey : VstInt32 {
  // Numbering runs on implicitly from 1, so a key inserted or removed shifts all later ones:
  // VKEY_NUMPAD0 is 24 and VKEY_F1 is 40.
  VKEY_BACK = 1, VKEY_TAB, VKEY_CLEAR, VKEY_RETURN, VKEY_PAUSE, VKEY_ESCAPE, VKEY_SPACE, VKEY_NEXT, VKEY_END,
  VKEY_HOME, VKEY_LEFT, VKEY_UP, VKEY_RIGHT, VKEY_DOWN, VKEY_PAGEUP, VKEY_PAGEDOWN, VKEY_SELECT, VKEY_PRINT,
  VKEY_ENTER, VKEY_SNAPSHOT, VKEY_INSERT, VKEY_DELETE, VKEY_HELP, VKEY_NUMPAD0, VKEY_NUMPAD1, VKEY_NUMPAD2,
  VKEY_NUMPAD3, VKEY_NUMPAD4, VKEY_NUMPAD5, VKEY_NUMPAD6, VKEY_NUMPAD7, VKEY_NUMPAD8, VKEY_NUMPAD9,
  VKEY_MULTIPLY, VKEY_ADD, VKEY_SEPARATOR, VKEY_SUBTRACT, VKEY_DECIMAL, VKEY_DIVIDE, VKEY_F1, VKEY_F2, VKEY_F3,
  VKEY_F4, VKEY_F5, VKEY_F6, VKEY_F7, VKEY_F8, VKEY_F9, VKEY_F10, VKEY_F11, VKEY_F12, VKEY_NUMLOCK, VKEY_SCROLL,
  VKEY_SHIFT, VKEY_CONTROL, VKEY_ALT, VKEY_EQUALS,
};

// Bits that may be combined, so test them with a mask: shift and control together arrive as 1 + 8
// = 9.
enum VstModifierKey : VstInt32 {
  MODIFIER_SHIFT = 1 << 0,
  MODIFIER_ALTERNATE = 1 << 1,
  MODIFIER_COMMAND = 1 << 2,
  MODIFIER_CONTROL = 1 << 3,
};

// effCanDo and audioMasterCanDo answer 1 (yes), -1 (no) or 0 (don't know).
inline constexpr const char kHostCanDoStartStopProcess[] = "startStopProcess";
inline constexpr const char kHostCanDoAcceptIOChanges[] = "acceptIOChanges";
inline constexpr const char kHostCanDoSendVstEvents[] = "sendVstEvents";
inline constexpr const char kHostCanDoSendVstMidiEvent[] = "sendVstMidiEvent";
inline constexpr const char kHostCanDoSendVstTimeInfo[] = "sendVstTimeInfo";
inline constexpr const char kHostCanDoReceiveVstEvents[] = "receiveVstEvents";
inline constexpr const char kHostCanDoReceiveVstMidiEvent[] = "receiveVstMidiEvent";
inline constexpr const char kHostCanDoReportConnectionChanges[] = "reportConnectionChanges";
inline constexpr const char kHostCanDoSizeWindow[] = "sizeWindow";
inline constexpr const char kHostCanDoOffline[] = "offline";
inline constexpr const char kHostCanDoOpenFileSelector[] = "openFileSelector";
inline constexpr const char kHostCanDoCloseFileSelector[] = "closeFileSelector";
inline constexpr const char kHostCanDoShellCategory[] = "shellCategory";

// Several texts equal those of the host list, "sendVstEvents" among them. The direction of the
// question tells them apart: effCanDo asks the effect, audioMasterCanDo asks the host. Compare the
// characters, not the pointers.
inline constexpr const char kPlugCanDoSendVstEvents[] = "sendVstEvents";
inline constexpr const char kPlugCanDoSendVstMidiEvent[] = "sendVstMidiEvent";
inline constexpr const char kPlugCanDoReceiveVstEvents[] = "receiveVstEvents";
inline constexpr const char kPlugCanDoReceiveVstMidiEvent[] = "receiveVstMidiEvent";
inline constexpr const char kPlugCanDoReceiveVstTimeInfo[] = "receiveVstTimeInfo";
inline constexpr const char kPlugCanDoOffline[] = "offline";
inline constexpr const char kPlugCanDoMidiProgramNames[] = "midiProgramNames";
inline constexpr const char kPlugCanDoBypass[] = "bypass";

// Records that contain pointers are checked only in builds with 8-byte pointers, where the stated
// size applies; the pointer-free ones below have the same size in 32-bit builds and are checked in
// both.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192, "effect record layout");
static_assert(sizeof(VstSpeakerProperties) == 112, "speaker properties layout");
static_assert(sizeof(VstSpeakerArrangement) == 8 + 8 * 112, "speaker arrangement layout");
static_assert(sizeof(VstMidiEvent) == 32, "MIDI event layout");
static_assert(sizeof(void*) != 8 || sizeof(VstEvents) == 32, "event list layout");
static_assert(sizeof(VstTimeInfo) == 88, "time info layout");
static_assert(sizeof(VstPinProperties) == 128, "pin properties layout");
static_assert(sizeof(MidiProgramName) == 80, "MIDI program name layout");
static_assert(sizeof(MidiProgramCategory) == 76, "MIDI program category layout");
static_assert(sizeof(MidiKeyName) == 80, "MIDI key name layout");
// Pins the last key's number, which catches an added or dropped key but not two that have swapped
// places.
static_assert(VKEY_EQUALS == 57, "virtual key numbering");
