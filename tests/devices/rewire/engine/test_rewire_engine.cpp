// A ReWire engine for the tests: two devices with a tone on each channel,
// the transport of each drive kept, the MIDI it receives kept, the events
// the test asks for sent back, and every answer adjustable.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/devices/rewire/engine/test_rewire_control.h"

#if defined(_WIN32)
#define TEST_REWIRE_EXPORT extern "C" __declspec(dllexport)
#else
#define TEST_REWIRE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

TestReWireState state;
bool engineOpen = false;

void CopyName(char* to, std::size_t room, const char* text) {
  std::memset(to, 0, room);
  std::memcpy(to, text, std::min(std::strlen(text), room - 1));
}

void Defaults() {
  state = TestReWireState{};
  state.deviceCount = kTestReWireDevices;
  CopyName(state.devices[0].name, sizeof state.devices[0].name, "Tone A");
  state.devices[0].channels = 4;
  state.devices[0].stereoPairBits[0] = 0x1;  // channels 0 and 1 make a pair
  state.devices[0].frequency = 441.0f;
  state.devices[0].servedChannels = kReWireMaxChannels;
  CopyName(state.devices[1].name, sizeof state.devices[1].name, "Tone B");
  state.devices[1].channels = 2;
  state.devices[1].stereoPairBits[0] = 0x1;
  state.devices[1].frequency = 882.0f;
  state.devices[1].servedChannels = kReWireMaxChannels;
  state.closeOk = 1;
  state.closeDeviceOk[0] = state.closeDeviceOk[1] = 1;
  engineOpen = false;
}

struct DefaultsAtLoad {
  DefaultsAtLoad() { Defaults(); }
} defaultsAtLoad;

// Counts the call; the forced answer or success.
ReWireResult Enter(TestReWireCall call) {
  ++state.calls[call];
  return state.answers[call] != 0 ? state.answers[call] : kReWireOk;
}

int DeviceOf(ReWireHandle handle) {
  for (int i = 0; i < kTestReWireDevices; ++i)
    if (handle != 0 && state.handles[i] == handle) return i;
  return -1;
}

// Device 0: bus 0 channels 0 and 1, bus 2 channel 9; device 1: bus 0 channel 0.
std::uint32_t ChannelBits(int device, int bus) {
  if (device == 0) return bus == 0 ? 0x3u : bus == 2 ? 1u << 9 : 0u;
  return bus == 0 ? 0x1u : 0u;
}

const char* ChannelName(int device, int bus, int channel) {
  if (device == 1) return "Bass";
  if (bus == 2) return "Drums";
  return channel == 0 ? "Synth 1" : "Synth 2";
}

void Render(int device, ReWireDriveInput& input, ReWireDriveOutput& output) {
  const TestReWireDeviceSetup& setup = state.devices[device];
  const int channels = setup.channels < 0 ? 0 : setup.channels > kReWireMaxChannels ? kReWireMaxChannels : setup.channels;
  const double rate = state.audioInfo.sampleRate > 0 ? state.audioInfo.sampleRate : 44100.0;
  for (int c = 0; c < channels && c < setup.servedChannels; ++c) {
    if ((input.requestedChannels[c / 32] >> (c % 32) & 1u) == 0 || input.channelBuffers[c] == nullptr) continue;
    double& phase = state.phase[device][c];
    const double step = 2.0 * 3.14159265358979323846 * setup.frequency * (c + 1) / rate;
    for (int f = 0; f < input.transport.frames; ++f) {
      input.channelBuffers[c][f] = static_cast<float>(0.5 * std::sin(phase));
      phase += step;
    }
    phase = std::fmod(phase, 2.0 * 3.14159265358979323846);
    output.servedChannels[c / 32] |= 1u << (c % 32);
  }
}

}  // namespace

TEST_REWIRE_EXPORT TestReWireState* TestReWireGetState() { return &state; }
TEST_REWIRE_EXPORT void TestReWireReset() { Defaults(); }

TEST_REWIRE_EXPORT ReWireResult RWM2OpenImp(const ReWireOpenInfo* info) {
  const ReWireResult answer = Enter(kTestCallOpen);
  if (answer == kReWireOk) {
    state.audioInfo = info->audioInfo;
    engineOpen = true;
  }
  return answer;
}

TEST_REWIRE_EXPORT ReWireResult RWM2IsCloseOKImp(std::uint8_t* ok) {
  *ok = state.closeOk;
  return Enter(kTestCallIsCloseOK);
}

TEST_REWIRE_EXPORT ReWireResult RWM2CloseImp() {
  const ReWireResult answer = Enter(kTestCallClose);
  if (answer == kReWireOk) engineOpen = false;
  return answer;
}

TEST_REWIRE_EXPORT ReWireResult RWM2GetDeviceCountImp(std::int32_t* count) {
  *count = state.deviceCount;
  return Enter(kTestCallGetDeviceCount);
}

TEST_REWIRE_EXPORT ReWireResult RWM2GetDeviceInfoImp(std::int32_t index, ReWireDeviceInfo* info) {
  const ReWireResult answer = Enter(kTestCallGetDeviceInfo);
  if (answer != kReWireOk) return answer;
  if (index < 0 || index >= kTestReWireDevices || info->size != sizeof(ReWireDeviceInfo)) return kReWireInvalidParameter;
  const TestReWireDeviceSetup& setup = state.devices[index];
  std::memcpy(info->name, setup.name, sizeof info->name);
  info->channelCount = setup.channels;
  for (int c = 0; c < kReWireMaxChannels; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "%s %d", index == 0 ? "Mix" : "Out", c + 1);
    if (index == 0 && c < 2) std::snprintf(name, sizeof name, "Mix %c", c == 0 ? 'L' : 'R');
    CopyName(info->channelNames[c], sizeof info->channelNames[c], name);
  }
  std::memcpy(info->stereoPairBits, setup.stereoPairBits, sizeof info->stereoPairBits);
  info->maxOutputEvents = setup.maxOutputEvents;
  return kReWireOk;
}

TEST_REWIRE_EXPORT ReWireResult RWM2OpenDeviceImp(std::int32_t index, ReWireHandle* handle) {
  const ReWireResult answer = Enter(kTestCallOpenDevice);
  if (answer != kReWireOk) return answer;
  if (index < 0 || index >= kTestReWireDevices || !engineOpen) return kReWireInvalidParameter;
  state.handles[index] = 0x1000 + ReWireHandle(index);
  *handle = state.handles[index];
  return kReWireOk;
}

TEST_REWIRE_EXPORT ReWireResult RWM2IsCloseDeviceOKImp(ReWireHandle handle, std::uint8_t* ok) {
  const int device = DeviceOf(handle);
  *ok = device >= 0 ? state.closeDeviceOk[device] : 0;
  return device >= 0 ? Enter(kTestCallIsCloseDeviceOK) : 202;
}

TEST_REWIRE_EXPORT ReWireResult RWM2CloseDeviceImp(ReWireHandle handle) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallCloseDevice);
  state.handles[device] = 0;
  return answer;
}

TEST_REWIRE_EXPORT ReWireResult RWM2DriveAudioImp(ReWireHandle handle, ReWireDriveInput* input,
                                                  ReWireDriveOutput* output) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallDriveAudio);
  if (answer != kReWireOk) return answer;
  if (input->size != sizeof(ReWireDriveInput)) return kReWireInvalidParameter;
  state.lastTransport[device] = input->transport;
  std::memcpy(state.lastRequested[device], input->requestedChannels, sizeof input->requestedChannels);
  state.midiInCount[device] = input->events.count;
  for (std::uint32_t i = 0; i < input->events.count && i < 16; ++i)
    std::memcpy(&state.midiIn[device][i], &input->events.events[i], sizeof(ReWireMidiEvent));
  Render(device, *input, *output);
  state.outputCapacity[device] = output->events.capacity;
  const std::uint32_t count = state.returnEventCount[device];
  for (std::uint32_t i = 0; i < count && i < output->events.capacity; ++i)
    output->events.events[i] = state.returnEvents[device][i];
  output->events.count = state.reportedEvents[device] != 0 ? state.reportedEvents[device]
                                                           : (count < output->events.capacity ? count : output->events.capacity);
  state.returnEventCount[device] = 0;
  state.reportedEvents[device] = 0;
  return kReWireOk;
}

TEST_REWIRE_EXPORT ReWireResult RWM2IdleImp() { return Enter(kTestCallIdle); }

TEST_REWIRE_EXPORT ReWireResult RWM2LaunchPanelAppImp(ReWireHandle handle) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallLaunchPanelApp);
  if (answer == kReWireOk) state.panelLaunched[device] = 1;
  return answer;
}

TEST_REWIRE_EXPORT ReWireResult RWM2IsPanelAppLaunchedImp(ReWireHandle handle, std::uint8_t* launched) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  *launched = state.panelLaunched[device];
  return Enter(kTestCallIsPanelAppLaunched);
}

TEST_REWIRE_EXPORT ReWireResult RWM2QuitPanelAppImp(ReWireHandle handle) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallQuitPanelApp);
  if (answer == kReWireOk) state.panelLaunched[device] = 0;
  return answer;
}

TEST_REWIRE_EXPORT ReWireResult RWM2GetEventInfoImp(ReWireHandle handle, ReWireEventInfo* info) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallGetEventInfo);
  if (answer != kReWireOk) return answer;
  std::memset(info->busBits, 0, sizeof info->busBits);
  info->busBits[0] = device == 0 ? 0x5u : 0x1u;  // buses 0 and 2, or bus 0
  return kReWireOk;
}

TEST_REWIRE_EXPORT ReWireResult RWM2GetEventBusInfoImp(ReWireHandle handle, std::uint16_t bus, ReWireEventBusInfo* info) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallGetEventBusInfo);
  if (answer != kReWireOk) return answer;
  info->bus = bus;
  info->channelBits = ChannelBits(device, bus);
  return kReWireOk;
}

TEST_REWIRE_EXPORT ReWireResult RWM2GetEventChannelInfoImp(ReWireHandle handle, const ReWireEventTarget* target,
                                                           ReWireEventChannelInfo* info) {
  const int device = DeviceOf(handle);
  if (device < 0) return 202;
  const ReWireResult answer = Enter(kTestCallGetEventChannelInfo);
  if (answer != kReWireOk) return answer;
  std::memset(info->instrumentFlags, 0, sizeof info->instrumentFlags);
  if (!(device == 0 && target->bus == 2)) info->instrumentFlags[2] = 1;  // the drums are no instrument
  CopyName(info->name, sizeof info->name, ChannelName(device, target->bus, target->channel));
  std::memset(info->controllerBits, 0, sizeof info->controllerBits);
  if (device == 0 && target->bus == 0 && target->channel == 0)
    info->controllerBits[0] = 1u << 1 | 1u << 7 | 1u << 10;  // modulation, volume, pan
  return kReWireOk;
}

TEST_REWIRE_EXPORT ReWireResult RWM2GetControllerInfoImp(ReWireHandle handle, const ReWireEventTarget* /*target*/,
                                                         std::int32_t controller, ReWireControllerInfo* info) {
  if (DeviceOf(handle) < 0) return 202;
  const ReWireResult answer = Enter(kTestCallGetControllerInfo);
  if (answer != kReWireOk) return answer;
  info->controller = controller;
  CopyName(info->name, sizeof info->name, controller == 1 ? "Modulation" : controller == 7 ? "Volume" : "Pan");
  CopyName(info->description, sizeof info->description, controller == 1 ? "" : "Mixer");
  return controller == 1 ? 3 : kReWireOk;  // described only in part
}

TEST_REWIRE_EXPORT ReWireResult RWM2SetAudioInfoImp(const ReWireAudioInfo* info) {
  const ReWireResult answer = Enter(kTestCallSetAudioInfo);
  if (answer == kReWireOk) state.audioInfo = *info;
  return answer;
}
