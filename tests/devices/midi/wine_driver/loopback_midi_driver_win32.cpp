// The MIDI half of the loopback driver: on each cable an input and an
// output named "Tarvik Loopback N". What an output sends, short or long,
// goes into its cable as bytes; every open input of the cable, in any
// process of the prefix, polls the cable each millisecond and, once
// started, reads the byte stream as a device's cable would arrive:
// channel and system messages as MIM_DATA, SysEx in its queued buffers as
// MIM_LONGDATA, stamped with the milliseconds since it started.

#include <windows.h>
#include <mmsystem.h>
#include <mmddk.h>

#include <atomic>
#include <deque>
#include <string>

#include "tests/devices/midi/wine_driver/loopback_cable.h"
#include "tests/devices/midi/wine_driver/midi_stream_parser.h"

extern "C" BOOL WINAPI DriverCallback(DWORD_PTR callback, DWORD flags, HDRVR device, DWORD message, DWORD_PTR user,
                                      DWORD_PTR param1, DWORD_PTR param2);

namespace {

std::wstring PortName(UINT device) { return L"Tarvik Loopback " + std::to_wstring(device + 1); }

// What the opener asked to be told, and how.
struct Client {
  MIDIOPENDESC desc{};
  DWORD callbackKind = 0;  // the DCB_ kind: the high word of the open flags

  void Notify(UINT message, DWORD_PTR param1, DWORD_PTR param2) const {
    DriverCallback(desc.dwCallback, callbackKind, reinterpret_cast<HDRVR>(desc.hMidi), message, desc.dwInstance,
                   param1, param2);
  }
};

Client MakeClient(DWORD_PTR desc, DWORD_PTR flags) {
  Client client;
  client.desc = *reinterpret_cast<const MIDIOPENDESC*>(desc);
  client.callbackKind = HIWORD(DWORD(flags) & CALLBACK_TYPEMASK);
  return client;
}

DWORD Prepare(DWORD_PTR header) {
  reinterpret_cast<MIDIHDR*>(header)->dwFlags |= MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

DWORD Unprepare(DWORD_PTR header) {
  auto* h = reinterpret_cast<MIDIHDR*>(header);
  if ((h->dwFlags & MHDR_INQUEUE) != 0) return MIDIERR_STILLPLAYING;
  h->dwFlags &= ~DWORD(MHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

class Input final : public MidiStreamSink {
 public:
  Input(UINT device, const Client& client) : cable_(LoopbackCable::At(int(device))), client_(client) {
    InitializeCriticalSection(&lock_);
    position_ = cable_->End();
    thread_ = CreateThread(nullptr, 0, &Input::Poll, this, 0, nullptr);
  }
  ~Input() override {
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    DeleteCriticalSection(&lock_);
  }

  const Client& Owner() const { return client_; }

  DWORD AddBuffer(MIDIHDR* header) {
    if ((header->dwFlags & MHDR_PREPARED) == 0) return MIDIERR_UNPREPARED;
    header->dwFlags = (header->dwFlags | MHDR_INQUEUE) & ~DWORD(MHDR_DONE);
    header->dwBytesRecorded = 0;
    EnterCriticalSection(&lock_);
    queued_.push_back(header);
    LeaveCriticalSection(&lock_);
    return MMSYSERR_NOERROR;
  }
  void Start() {
    startMs_ = timeGetTime();
    started_ = true;
  }
  void Stop() { started_ = false; }
  // Stops and hands every queued buffer back (the one being filled with
  // what it holds).
  void Reset() {
    started_ = false;
    EnterCriticalSection(&lock_);
    std::deque<MIDIHDR*> all;
    all.swap(queued_);
    LeaveCriticalSection(&lock_);
    for (MIDIHDR* header : all) Return(header);
  }
  bool HasBuffers() {
    EnterCriticalSection(&lock_);
    const bool any = !queued_.empty();
    LeaveCriticalSection(&lock_);
    return any;
  }

  void OnShortMessage(std::uint32_t packed) override { client_.Notify(MIM_DATA, packed, Stamp()); }
  // SysEx fills the first queued buffer, which goes back when it is full
  // or the message ends; without a buffer the bytes are lost.
  void OnSysExByte(std::uint8_t byte) override {
    EnterCriticalSection(&lock_);
    MIDIHDR* header = queued_.empty() ? nullptr : queued_.front();
    if (header != nullptr) {
      header->lpData[header->dwBytesRecorded++] = char(byte);
      if (header->dwBytesRecorded < header->dwBufferLength) header = nullptr;
      else queued_.pop_front();
    }
    LeaveCriticalSection(&lock_);
    if (header != nullptr) Return(header);
  }
  void OnSysExEnd() override {
    EnterCriticalSection(&lock_);
    MIDIHDR* header = !queued_.empty() && queued_.front()->dwBytesRecorded > 0 ? queued_.front() : nullptr;
    if (header != nullptr) queued_.pop_front();
    LeaveCriticalSection(&lock_);
    if (header != nullptr) Return(header);
  }

 private:
  static DWORD WINAPI Poll(void* self) {
    auto* input = static_cast<Input*>(self);
    while (!input->stop_) {
      Sleep(1);
      const std::vector<std::uint8_t> bytes = input->cable_->ReadFrom(input->position_);
      if (!input->started_) continue;
      for (const std::uint8_t byte : bytes) input->parser_.Take(byte, *input);
    }
    return 0;
  }

  DWORD Stamp() const { return timeGetTime() - startMs_; }

  void Return(MIDIHDR* header) {
    header->dwFlags = (header->dwFlags & ~DWORD(MHDR_INQUEUE)) | MHDR_DONE;
    client_.Notify(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(header), Stamp());
  }

  LoopbackCable* cable_;
  Client client_;
  MidiStreamParser parser_;
  CRITICAL_SECTION lock_;
  std::deque<MIDIHDR*> queued_;
  std::int64_t position_ = 0;
  std::atomic<bool> started_{false};
  std::atomic<bool> stop_{false};
  DWORD startMs_ = 0;
  HANDLE thread_ = nullptr;
};

class Output {
 public:
  Output(UINT device, const Client& client) : cable_(LoopbackCable::At(int(device))), client_(client) {}
  const Client& Owner() const { return client_; }
  LoopbackCable& Cable() const { return *cable_; }

 private:
  LoopbackCable* cable_;
  Client client_;
};

std::uint32_t ShortLength(std::uint8_t status) {
  if (status >= 0xF8 || status == 0xF6) return 1;
  if (status == 0xF1 || status == 0xF3 || (status >= 0xC0 && status < 0xE0)) return 2;
  return 3;
}

bool ValidDevice(UINT device) { return device < UINT(LoopbackCable::kCount) && LoopbackCable::At(int(device)); }

template <class Caps>
DWORD FillCaps(UINT device, DWORD_PTR caps, DWORD_PTR size, WORD technology) {
  Caps filled{};
  filled.wMid = 0xFFFF;  // no registered maker
  filled.wPid = WORD(device + 1);
  filled.vDriverVersion = 0x0100;
  lstrcpynW(filled.szPname, PortName(device).c_str(), MAXPNAMELEN);
  if constexpr (sizeof(Caps) == sizeof(MIDIOUTCAPSW)) {
    filled.wTechnology = technology;
    filled.wChannelMask = 0xFFFF;
  }
  CopyMemory(reinterpret_cast<void*>(caps), &filled, std::min<std::size_t>(size, sizeof filled));
  return MMSYSERR_NOERROR;
}

bool IsLifeCycleMessage(UINT message) {
  return message == DRVM_INIT || message == DRVM_EXIT || message == DRVM_ENABLE || message == DRVM_DISABLE;
}

// The new port's instance goes where the caller's pointer says.
template <class Port>
DWORD OpenPort(UINT device, DWORD_PTR instance, DWORD_PTR desc, DWORD_PTR flags, UINT notice) {
  if (!ValidDevice(device)) return MMSYSERR_BADDEVICEID;
  auto* opened = new Port(device, MakeClient(desc, flags));
  *reinterpret_cast<DWORD_PTR*>(instance) = reinterpret_cast<DWORD_PTR>(opened);
  opened->Owner().Notify(notice, 0, 0);
  return MMSYSERR_NOERROR;
}

template <class Port>
DWORD ClosePort(Port* port, UINT notice) {
  const Client owner = port->Owner();
  delete port;
  owner.Notify(notice, 0, 0);
  return MMSYSERR_NOERROR;
}

}  // namespace

extern "C" DWORD WINAPI midMessage(UINT device, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2) {
  if (IsLifeCycleMessage(message)) return MMSYSERR_NOERROR;
  auto* input = reinterpret_cast<Input*>(user);
  switch (message) {
    case MIDM_GETNUMDEVS:
      return LoopbackCable::kCount;
    case MIDM_GETDEVCAPS:
      return ValidDevice(device) ? FillCaps<MIDIINCAPSW>(device, param1, param2, 0) : MMSYSERR_BADDEVICEID;
    case MIDM_OPEN:
      return OpenPort<Input>(device, user, param1, param2, MIM_OPEN);
    case MIDM_CLOSE:
      return input->HasBuffers() ? MIDIERR_STILLPLAYING : ClosePort(input, MIM_CLOSE);
    case MIDM_PREPARE:
      return Prepare(param1);
    case MIDM_UNPREPARE:
      return Unprepare(param1);
    case MIDM_ADDBUFFER:
      return input->AddBuffer(reinterpret_cast<MIDIHDR*>(param1));
    case MIDM_START:
      input->Start();
      return MMSYSERR_NOERROR;
    case MIDM_STOP:
      input->Stop();
      return MMSYSERR_NOERROR;
    case MIDM_RESET:
      input->Reset();
      return MMSYSERR_NOERROR;
    default:
      return MMSYSERR_NOTSUPPORTED;
  }
}

extern "C" DWORD WINAPI modMessage(UINT device, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2) {
  if (IsLifeCycleMessage(message)) return MMSYSERR_NOERROR;
  auto* output = reinterpret_cast<Output*>(user);
  switch (message) {
    case MODM_GETNUMDEVS:
      return LoopbackCable::kCount;
    case MODM_GETDEVCAPS:
      return ValidDevice(device) ? FillCaps<MIDIOUTCAPSW>(device, param1, param2, MOD_MIDIPORT)
                                 : MMSYSERR_BADDEVICEID;
    case MODM_OPEN:
      return OpenPort<Output>(device, user, param1, param2, MOM_OPEN);
    case MODM_CLOSE:
      return ClosePort(output, MOM_CLOSE);
    case MODM_PREPARE:
      return Prepare(param1);
    case MODM_UNPREPARE:
      return Unprepare(param1);
    case MODM_DATA: {
      const auto packed = DWORD(param1);
      std::uint8_t bytes[3] = {std::uint8_t(packed), std::uint8_t(packed >> 8), std::uint8_t(packed >> 16)};
      output->Cable().Write(bytes, ShortLength(bytes[0]));
      return MMSYSERR_NOERROR;
    }
    case MODM_LONGDATA: {
      auto* header = reinterpret_cast<MIDIHDR*>(param1);
      if ((header->dwFlags & MHDR_PREPARED) == 0) return MIDIERR_UNPREPARED;
      output->Cable().Write(reinterpret_cast<const std::uint8_t*>(header->lpData), header->dwBufferLength);
      header->dwFlags = (header->dwFlags & ~DWORD(MHDR_INQUEUE)) | MHDR_DONE;
      output->Owner().Notify(MOM_DONE, param1, 0);
      return MMSYSERR_NOERROR;
    }
    case MODM_RESET:
      return MMSYSERR_NOERROR;
    default:
      return MMSYSERR_NOTSUPPORTED;
  }
}

extern "C" LRESULT WINAPI DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM param1, LPARAM param2) {
  switch (message) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_OPEN:
    case DRV_CLOSE:
    case DRV_ENABLE:
    case DRV_DISABLE:
      return 1;
    case DRV_QUERYCONFIGURE:
      return 0;
    case DRV_CONFIGURE:
      return DRVCNF_OK;
    case DRV_INSTALL:
    case DRV_REMOVE:
      return DRVCNF_RESTART;
    default:
      return DefDriverProc(id, driver, message, param1, param2);
  }
}
