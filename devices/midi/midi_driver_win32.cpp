/*
 * Implements MidiDriver on the Windows multimedia API. Each MidiBuffer carries the system's
 * MIDIHDR inside its native bytes: Prepare builds it there, and the add, send, poll and unprepare
 * calls find it again through Header. Input events arrive at InputProc, which reaches the client's
 * callback through the InputRoute given to midiInOpen. The driver keeps each route until its input
 * closes, and owns at most one periodic timer.
 */
#include <windows.h>
#include <mmsystem.h>

#include <cwchar>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include <new>

#include "core/platform/clock.h"
#include "core/platform/thread_services.h"
#include "core/threads/timer.h"
#include "devices/midi/midi_driver.h"

namespace {

// Prepare constructs the header in place, so a larger MIDIHDR would run past the native bytes.
static_assert(sizeof(MIDIHDR) <= sizeof(MidiBuffer::native));

// Valid once Prepare has built a MIDIHDR in these bytes; launder lets the cast pointer refer to
// that object rather than to the raw storage.
MIDIHDR& Header(MidiBuffer& buffer) { return *std::launder(reinterpret_cast<MIDIHDR*>(buffer.native)); }
const MIDIHDR& Header(const MidiBuffer& buffer) {
  return *std::launder(reinterpret_cast<const MIDIHDR*>(buffer.native));
}

// The callback the system calls: a returned header is handed on as the
// MidiBuffer that holds it (its dwUser).
struct InputRoute {
  MidiInputProc callback;
  std::uintptr_t instance;
};

// For long data the system passes a header address in param1. It is swapped for the MidiBuffer
// address that Prepare stored, so clients need not know MIDIHDR, and a null header becomes 0.
// Other messages keep both parameters as they came.
void CALLBACK InputProc(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2) {
  const auto* route = reinterpret_cast<const InputRoute*>(instance);
  if (route == nullptr) return;
  if (message == MIM_LONGDATA || message == MIM_LONGERROR) {
    const auto* header = reinterpret_cast<const MIDIHDR*>(param1);
    param1 = header != nullptr ? header->dwUser : 0;
  }
  route->callback(handle, message, route->instance, param1, param2);
}

class TickTimer final : public Timer {
 public:
  TickTimer(MidiTickProc tick, void* context) : Timer(kMultimedia | kPeriodic), tick_(tick), context_(context) {}
  // Stopping must happen here: by the time the base destructor runs, OnTick no longer resolves to
  // this class.
  ~TickTimer() override { Stop(); }
  void OnTick() override { tick_(context_); }

 private:
  MidiTickProc tick_;
  void* context_;
};

class WinmmMidiDriver final : public MidiDriver {
 public:
  std::uint32_t DeviceCount(MidiDirection d) override {
    return d == MidiDirection::Input ? midiInGetNumDevs() : midiOutGetNumDevs();
  }

  MidiResult Capabilities(MidiDirection d, std::uint32_t device, MidiCaps& caps) override {
    if (d == MidiDirection::Input) {
      MIDIINCAPSW c{};
      const MMRESULT r = midiInGetDevCapsW(device, &c, sizeof c);
      if (r != MMSYSERR_NOERROR) return r;
      // The length is bounded by the array size, so a name without a terminator is still read
      // within it.
      caps.name.assign(c.szPname, wcsnlen(c.szPname, MAXPNAMELEN));
      caps.technology = 0;
    } else {
      MIDIOUTCAPSW c{};
      const MMRESULT r = midiOutGetDevCapsW(device, &c, sizeof c);
      if (r != MMSYSERR_NOERROR) return r;
      caps.name.assign(c.szPname, wcsnlen(c.szPname, MAXPNAMELEN));
      caps.technology = c.wTechnology;
    }
    return kMidiNoError;
  }

  MidiResult OpenInput(std::uint32_t device, MidiInputProc callback, std::uintptr_t instance,
                       MidiHandle& handle) override {
    // One route per open input; it lives until the input closes.
    auto route = std::make_unique<InputRoute>(InputRoute{callback, instance});
    HMIDIIN h = nullptr;
    const MMRESULT r = midiInOpen(&h, device, reinterpret_cast<DWORD_PTR>(&InputProc),
                                  reinterpret_cast<DWORD_PTR>(route.get()), CALLBACK_FUNCTION);
    // The local route is freed on this return; no input was opened that could call back with it.
    if (r != MMSYSERR_NOERROR) return r;
    std::lock_guard<std::mutex> hold(routesLock_);
    // InputProc uses the route's address and not this table, so an event that arrives before the
    // entry exists is still delivered.
    routes_.push_back({h, std::move(route)});
    handle = h;
    return kMidiNoError;
  }

  MidiResult OpenOutput(std::uint32_t device, MidiHandle& handle) override {
    HMIDIOUT h = nullptr;
    const MMRESULT r = midiOutOpen(&h, device, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) return r;
    handle = h;
    return kMidiNoError;
  }

  MidiResult Close(MidiDirection d, MidiHandle h) override {
    if (d == MidiDirection::Output) return midiOutClose(HMIDIOUT(h));
    const MMRESULT r = midiInClose(HMIDIIN(h));
    // A refused close leaves the input open and able to call back, so its route must stay.
    if (r == MMSYSERR_NOERROR) {
      std::lock_guard<std::mutex> hold(routesLock_);
      std::erase_if(routes_, [h](const auto& route) { return route.first == h; });
    }
    return r;
  }

  MidiResult Reset(MidiDirection d, MidiHandle h) override {
    return d == MidiDirection::Input ? midiInReset(HMIDIIN(h)) : midiOutReset(HMIDIOUT(h));
  }

  MidiResult Prepare(MidiDirection d, MidiHandle h, MidiBuffer& buffer) override {
    // A fresh header clears the flags of an earlier use, so that use must have been unprepared
    // first.
    MIDIHDR& m = *new (buffer.native) MIDIHDR{};
    m.lpData = reinterpret_cast<LPSTR>(buffer.data);
    m.dwBufferLength = buffer.length;
    m.dwBytesRecorded = d == MidiDirection::Output ? buffer.length : 0;
    // InputProc hands this address back to the client, so the buffer must not move while it is
    // prepared.
    m.dwUser = reinterpret_cast<DWORD_PTR>(&buffer);
    return d == MidiDirection::Input ? midiInPrepareHeader(HMIDIIN(h), &m, sizeof m)
                                     : midiOutPrepareHeader(HMIDIOUT(h), &m, sizeof m);
  }

  MidiResult Unprepare(MidiDirection d, MidiHandle h, MidiBuffer& buffer) override {
    MIDIHDR& m = Header(buffer);
    return d == MidiDirection::Input ? midiInUnprepareHeader(HMIDIIN(h), &m, sizeof m)
                                     : midiOutUnprepareHeader(HMIDIOUT(h), &m, sizeof m);
  }

  bool IsDone(const MidiBuffer& buffer) override {
    // The driver sets the flag from its own thread.
    const volatile DWORD& flags = Header(buffer).dwFlags;
    return (flags & MHDR_DONE) != 0;
  }

  std::uint32_t BytesRecorded(const MidiBuffer& buffer) override {
    const volatile DWORD& recorded = Header(buffer).dwBytesRecorded;
    return recorded;
  }

  MidiResult AddInputBuffer(MidiHandle h, MidiBuffer& buffer) override {
    MIDIHDR& m = Header(buffer);
    return midiInAddBuffer(HMIDIIN(h), &m, sizeof m);
  }

  MidiResult StartInput(MidiHandle h) override { return midiInStart(HMIDIIN(h)); }
  MidiResult StopInput(MidiHandle h) override { return midiInStop(HMIDIIN(h)); }

  MidiResult SendShort(MidiHandle h, std::uint32_t message) override { return midiOutShortMsg(HMIDIOUT(h), message); }

  MidiResult SendLong(MidiHandle h, MidiBuffer& buffer) override {
    MIDIHDR& m = Header(buffer);
    return midiOutLongMsg(HMIDIOUT(h), &m, sizeof m);
  }

  std::uint32_t Milliseconds() override { return MillisecondTime(); }
  void Sleep(std::uint32_t milliseconds) override { SleepMilliseconds(milliseconds); }

  std::uint32_t TimerResolution() override { return MultimediaTimerResolution(); }

  bool StartTimer(std::uint32_t periodMs, MidiTickProc tick, void* context) override {
    // The new timer is built but not yet running when the assignment destroys the old one, whose
    // destructor stops it, so the two do not tick together.
    timer_ = std::make_unique<TickTimer>(tick, context);
    timer_->Start(periodMs);
    return timer_->IsActive();
  }

  void StopTimer() override { timer_.reset(); }

 private:
  // The route of every open input, handed to the system as its instance
  // data, so that the callback looks nothing up.
  std::mutex routesLock_;
  // Each route is its own allocation, so growth of the vector leaves the address held by the
  // system valid.
  std::vector<std::pair<MidiHandle, std::unique_ptr<InputRoute>>> routes_;
  std::unique_ptr<TickTimer> timer_;
};

}  // namespace

MidiDriver& SystemMidiDriver() {
  static WinmmMidiDriver driver;
  return driver;
}
