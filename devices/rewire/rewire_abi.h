#pragma once
// The program's own declarations of the ReWire mixer interface: the records
// passed to and from the ReWire engine DLL and its entry points. Every
// record begins with its size, which the caller sets. Texts are UTF-8,
// zero-terminated when shorter than their field. Every entry point answers
// a result code (kReWireOk on success).

#include <cstddef>
#include <cstdint>

using ReWireResult = std::int32_t;
using ReWireHandle = std::uint64_t;

inline constexpr ReWireResult kReWireOk = 1;
inline constexpr ReWireResult kReWireOutOfMemoryForDll = 2;
inline constexpr ReWireResult kReWireInvalidParameter = 3;
inline constexpr ReWireResult kReWireAnotherMixer = 7;
inline constexpr ReWireResult kReWireUnableToLoadDll = 9;
inline constexpr ReWireResult kReWireDllNotFound = 100;
inline constexpr ReWireResult kReWireDllTooOld = 101;

inline constexpr std::int32_t kReWireMaxChannels = 256;
inline constexpr std::int32_t kReWireMaxBuses = 256;
inline constexpr std::int32_t kReWireChannelsPerBus = 16;
inline constexpr std::int32_t kReWireControllers = 128;
inline constexpr std::uint32_t kReWireInputEventCapacity = 1024;
inline constexpr std::uint32_t kReWireDefaultOutputEvents = 128;
// Positions are counted in 1/15360 of a quarter note, tempo in 1/1000 BPM.
inline constexpr double kReWirePositionScale = 15360.0;
inline constexpr double kReWireTempoScale = 1000.0;

#pragma pack(push, 8)

struct ReWireAudioInfo {
  std::int32_t size = sizeof(ReWireAudioInfo);
  std::int32_t sampleRate = 0;
  std::int32_t blockSize = 0;
};

struct ReWireOpenInfo {
  std::int32_t size = sizeof(ReWireOpenInfo);
  ReWireAudioInfo audioInfo;
};

struct ReWireDeviceInfo {
  std::int32_t size = sizeof(ReWireDeviceInfo);
  char name[64];
  std::int32_t channelCount;
  char channelNames[kReWireMaxChannels][32];
  // One bit per channel pair: the pair makes a stereo channel.
  std::uint32_t stereoPairBits[kReWireMaxChannels / 2 / 32];
  // Most events the device returns in one drive; 0 means 128.
  std::uint32_t maxOutputEvents;
  std::int32_t reserved;
};

// Event types (the first 16 bits of every event).
enum ReWireEventType : std::uint16_t {
  kReWireMidiEvent = 10,
  kReWireRepositionRequest = 11,
  kReWireSignatureRequest = 12,
  kReWireTempoRequest = 13,
  kReWireLoopRequest = 14,
  kReWirePlayRequest = 15,
  kReWireStopRequest = 16,
  kReWireFurtherRequest = 100,
  kReWireDevicesChanged = 101,
};

struct ReWireEventTarget {
  std::uint16_t bus;
  std::uint16_t channel;
};

// Every event is 24 bytes; its type decides which of these layouts it has.
struct ReWireEvent {
  std::uint16_t type;
  std::uint8_t bytes[22];
};

struct ReWireMidiEvent {
  std::uint16_t type;  // kReWireMidiEvent
  std::uint16_t midiType;  // status & 0xF0
  std::int32_t samplePosition;  // frames into the drive
  ReWireEventTarget target;
  std::uint16_t data1;
  std::uint16_t data2;
  std::uint8_t reserved[8];
};

struct ReWireRepositionEvent {
  std::uint16_t type;
  std::uint16_t reserved;
  std::int32_t position;  // 1/15360 quarter notes
  std::uint8_t unused[16];
};

struct ReWireSignatureEvent {
  std::uint16_t type;
  std::uint16_t reserved;
  std::int32_t numerator;
  std::int32_t denominator;
  std::uint8_t unused[12];
};

struct ReWireTempoEvent {
  std::uint16_t type;
  std::uint16_t reserved;
  std::int32_t tempo;  // 1/1000 beats per minute
  std::uint8_t unused[16];
};

struct ReWireLoopEvent {
  std::uint16_t type;
  std::uint8_t on;
  std::uint8_t reserved;
  std::int32_t start;  // 1/15360 quarter notes
  std::int32_t end;
  std::uint8_t unused[12];
};

struct ReWireFurtherEvent {
  std::uint16_t type;
  std::uint8_t values[2];
  std::uint8_t unused[20];
};

struct ReWireEventBuffer {
  std::int32_t size = sizeof(ReWireEventBuffer);
  std::uint32_t count = 0;     // events in the buffer
  std::uint32_t capacity = 0;  // room for events
  ReWireEvent* events = nullptr;
};

// The transport the mixer sends with each drive.
struct ReWireDriveTransport {
  std::int32_t playMode;  // 0 stopped, 1 keep playing, 2 chase and play
  std::int32_t position;  // 1/15360 quarter notes
  std::int32_t frames;
  std::int32_t tempo;  // 1/1000 beats per minute
  std::int32_t numerator;
  std::int32_t denominator;
  std::int32_t loopStart;
  std::int32_t loopEnd;
  std::int32_t loopOn;
};

struct ReWireDriveInput {
  std::int32_t size = sizeof(ReWireDriveInput);
  std::int32_t reserved = 0;
  ReWireEventBuffer events;
  // One bit per channel that the mixer wants rendered.
  std::uint32_t requestedChannels[kReWireMaxChannels / 32] = {};
  // Where the device renders each channel: frames float samples.
  float* channelBuffers[kReWireMaxChannels] = {};
  ReWireDriveTransport transport = {};
  std::int32_t padding = 0;
};

struct ReWireDriveOutput {
  std::int32_t size = sizeof(ReWireDriveOutput);
  std::int32_t reserved = 0;
  ReWireEventBuffer events;
  // One bit per channel the device rendered.
  std::uint32_t servedChannels[kReWireMaxChannels / 32] = {};
};

struct ReWireEventInfo {
  std::int32_t size = sizeof(ReWireEventInfo);
  std::uint32_t busBits[kReWireMaxBuses / 32];
};

struct ReWireEventBusInfo {
  std::int32_t size = sizeof(ReWireEventBusInfo);
  std::uint16_t bus;
  std::uint16_t reserved;
  std::uint32_t channelBits;
  char name[28];
};

struct ReWireEventChannelInfo {
  std::int32_t size = sizeof(ReWireEventChannelInfo);
  // Non-zero in any of them: the channel plays an instrument.
  std::uint8_t instrumentFlags[4];
  char name[16];
  std::uint32_t controllerBits[kReWireControllers / 32];
  std::uint8_t details[28];
};

struct ReWireControllerInfo {
  std::int32_t size = sizeof(ReWireControllerInfo);
  std::int32_t controller;
  char name[16];
  char description[16];
  std::int32_t reserved;
};

#pragma pack(pop)

static_assert(sizeof(ReWireAudioInfo) == 12);
static_assert(sizeof(ReWireOpenInfo) == 16);
static_assert(sizeof(ReWireDeviceInfo) == 8288);
static_assert(sizeof(ReWireEvent) == 24 && sizeof(ReWireMidiEvent) == 24 && sizeof(ReWireRepositionEvent) == 24 &&
              sizeof(ReWireSignatureEvent) == 24 && sizeof(ReWireTempoEvent) == 24 && sizeof(ReWireLoopEvent) == 24 &&
              sizeof(ReWireFurtherEvent) == 24);
static_assert(sizeof(ReWireDriveInput) == 2152);
static_assert(sizeof(ReWireEventInfo) == 36);
static_assert(sizeof(ReWireEventBusInfo) == 40);
static_assert(sizeof(ReWireEventChannelInfo) == 68);
static_assert(sizeof(ReWireControllerInfo) == 44);

// The engine DLL's entry points, by the names it exports them under.
extern "C" {
using RWM2OpenFn = ReWireResult (*)(const ReWireOpenInfo* info);
using RWM2IsCloseOKFn = ReWireResult (*)(std::uint8_t* ok);
using RWM2CloseFn = ReWireResult (*)();
using RWM2GetDeviceCountFn = ReWireResult (*)(std::int32_t* count);
using RWM2GetDeviceInfoFn = ReWireResult (*)(std::int32_t index, ReWireDeviceInfo* info);
using RWM2OpenDeviceFn = ReWireResult (*)(std::int32_t index, ReWireHandle* handle);
using RWM2IsCloseDeviceOKFn = ReWireResult (*)(ReWireHandle handle, std::uint8_t* ok);
using RWM2CloseDeviceFn = ReWireResult (*)(ReWireHandle handle);
using RWM2DriveAudioFn = ReWireResult (*)(ReWireHandle handle, ReWireDriveInput* input, ReWireDriveOutput* output);
using RWM2IdleFn = ReWireResult (*)();
using RWM2LaunchPanelAppFn = ReWireResult (*)(ReWireHandle handle);
using RWM2IsPanelAppLaunchedFn = ReWireResult (*)(ReWireHandle handle, std::uint8_t* launched);
using RWM2QuitPanelAppFn = ReWireResult (*)(ReWireHandle handle);
using RWM2GetEventInfoFn = ReWireResult (*)(ReWireHandle handle, ReWireEventInfo* info);
using RWM2GetEventBusInfoFn = ReWireResult (*)(ReWireHandle handle, std::uint16_t bus, ReWireEventBusInfo* info);
using RWM2GetEventChannelInfoFn = ReWireResult (*)(ReWireHandle handle, const ReWireEventTarget* target,
                                                   ReWireEventChannelInfo* info);
using RWM2GetControllerInfoFn = ReWireResult (*)(ReWireHandle handle, const ReWireEventTarget* target,
                                                 std::int32_t controller, ReWireControllerInfo* info);
using RWM2SetAudioInfoFn = ReWireResult (*)(const ReWireAudioInfo* info);
}

// The resolved entry points; a table filled by the engine loader (or by a
// test standing in for the engine).
struct ReWireEntryPoints {
  RWM2OpenFn open = nullptr;
  RWM2IsCloseOKFn isCloseOk = nullptr;
  RWM2CloseFn close = nullptr;
  RWM2GetDeviceCountFn getDeviceCount = nullptr;
  RWM2GetDeviceInfoFn getDeviceInfo = nullptr;
  RWM2OpenDeviceFn openDevice = nullptr;
  RWM2IsCloseDeviceOKFn isCloseDeviceOk = nullptr;
  RWM2CloseDeviceFn closeDevice = nullptr;
  RWM2DriveAudioFn driveAudio = nullptr;
  RWM2IdleFn idle = nullptr;
  RWM2LaunchPanelAppFn launchPanelApp = nullptr;
  RWM2IsPanelAppLaunchedFn isPanelAppLaunched = nullptr;
  RWM2QuitPanelAppFn quitPanelApp = nullptr;
  RWM2GetEventInfoFn getEventInfo = nullptr;
  RWM2GetEventBusInfoFn getEventBusInfo = nullptr;
  RWM2GetEventChannelInfoFn getEventChannelInfo = nullptr;
  RWM2GetControllerInfoFn getControllerInfo = nullptr;
  RWM2SetAudioInfoFn setAudioInfo = nullptr;
};
