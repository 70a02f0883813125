// The audio half of the loopback driver. Wine's multimedia layer takes its
// MIDI devices from the driver its audio device layer chose, so this
// driver is that choice: it hands every audio call on to the PulseAudio
// driver, and offers no audio devices when PulseAudio cannot be reached.

#include <windows.h>

namespace {

// Wine's driver priorities: 0 unavailable, 1 low, 2 neutral, 3 preferred.
constexpr int kLowPriority = 1;

int pulsePriority = 0;

FARPROC PulseEntry(const char* name) {
  static HMODULE pulse = LoadLibraryW(L"winepulse.drv");
  return pulse != nullptr ? GetProcAddress(pulse, name) : nullptr;
}

template <class Function>
Function Pulse(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(PulseEntry(name)));
}

}  // namespace

// Chosen even without PulseAudio, for the MIDI devices.
extern "C" int WINAPI GetPriority() {
  if (auto priority = Pulse<int(WINAPI*)()>("GetPriority")) pulsePriority = priority();
  return pulsePriority > 0 ? pulsePriority : kLowPriority;
}

extern "C" HRESULT WINAPI GetEndpointIDs(int flow, void** ids, void** keys, UINT* count, UINT* defaultIndex) {
  using Function = HRESULT(WINAPI*)(int, void**, void**, UINT*, UINT*);
  const auto forward = pulsePriority > 0 ? Pulse<Function>("GetEndpointIDs") : nullptr;
  if (forward != nullptr) return forward(flow, ids, keys, count, defaultIndex);
  *ids = nullptr;
  *keys = nullptr;
  *count = 0;
  *defaultIndex = 0;
  return S_OK;
}

extern "C" HRESULT WINAPI GetAudioEndpoint(void* key, void* device, void** client) {
  const auto forward = Pulse<HRESULT(WINAPI*)(void*, void*, void**)>("GetAudioEndpoint");
  return forward != nullptr ? forward(key, device, client) : E_NOTIMPL;
}

extern "C" HRESULT WINAPI GetAudioSessionManager(void* device, void** manager) {
  const auto forward = Pulse<HRESULT(WINAPI*)(void*, void**)>("GetAudioSessionManager");
  return forward != nullptr ? forward(device, manager) : E_NOTIMPL;
}

extern "C" HRESULT WINAPI GetPropValue(void* key, const void* property, void* value) {
  const auto forward = Pulse<HRESULT(WINAPI*)(void*, const void*, void*)>("GetPropValue");
  return forward != nullptr ? forward(key, property, value) : E_NOTIMPL;
}
