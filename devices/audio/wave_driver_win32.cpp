/*
 * Maps the WaveDriver calls onto the winmm waveIn and waveOut functions, picking the side by
 * direction and turning result codes into true or false. A buffer carries its own WAVEHDR inside
 * its native bytes: Prepare builds it there, and Queue, IsDone and Unprepare find it again through
 * Header. So Prepare has to come first, and Unprepare and Close last, once the device has given
 * the buffers back. The driver object itself keeps no state.
 */
#include <windows.h>
#include <mmreg.h>
#include <mmsystem.h>
#include <ks.h>
#include <ksmedia.h>

#include <cstring>
#include <new>

#include "core/platform/waitable_event.h"
#include "devices/audio/wave_driver.h"

namespace {

static_assert(sizeof(WAVEHDR) <= sizeof(WaveBuffer::native));

// The integer PCM sub-format {00000001-0000-0010-8000-00aa00389b71}.
constexpr GUID kPcmSubFormat = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Valid only after Prepare has constructed a WAVEHDR in these bytes; std::launder is needed to
// reach that object through the raw storage.
WAVEHDR& Header(WaveBuffer& buffer) { return *std::launder(reinterpret_cast<WAVEHDR*>(buffer.native)); }
const WAVEHDR& Header(const WaveBuffer& buffer) {
  return *std::launder(reinterpret_cast<const WAVEHDR*>(buffer.native));
}

// Serves both kinds of format. With plain PCM the extension stays zero and cbSize is 0, so the
// driver reads just the leading WAVEFORMATEX; the extensible format has 22, the 40 bytes of the
// whole less the 18 of WAVEFORMATEX.
WAVEFORMATEXTENSIBLE NativeFormat(const WaveFormat& f) {
  WAVEFORMATEXTENSIBLE n{};
  n.Format.wFormatTag = f.tag;
  n.Format.nChannels = f.channels;
  n.Format.nSamplesPerSec = f.rate;
  n.Format.nAvgBytesPerSec = f.bytesPerSecond;
  n.Format.nBlockAlign = f.blockAlign;
  n.Format.wBitsPerSample = f.bits;
  n.Format.cbSize = f.extraSize;
  if (f.tag == kWaveFormatExtensible) {
    n.Samples.wValidBitsPerSample = f.validBits;
    n.dwChannelMask = f.channelMask;
    n.SubFormat = kPcmSubFormat;
  }
  return n;
}

class WinmmWaveDriver final : public WaveDriver {
 public:
  std::uint32_t DeviceCount(WaveDirection d) override {
    return d == WaveDirection::Input ? waveInGetNumDevs() : waveOutGetNumDevs();
  }

  bool Capabilities(WaveDirection d, std::uint32_t device, WaveCaps& caps) override {
    if (d == WaveDirection::Input) {
      WAVEINCAPSW c{};
      if (waveInGetDevCapsW(device, &c, sizeof c) != MMSYSERR_NOERROR) return false;
      // The length is capped at the array size, so a name that fills it without a terminator is
      // not read past its end.
      caps.name.assign(c.szPname, wcsnlen(c.szPname, MAXPNAMELEN));
      caps.channels = c.wChannels;
    } else {
      WAVEOUTCAPSW c{};
      if (waveOutGetDevCapsW(device, &c, sizeof c) != MMSYSERR_NOERROR) return false;
      caps.name.assign(c.szPname, wcsnlen(c.szPname, MAXPNAMELEN));
      caps.channels = c.wChannels;
    }
    return true;
  }

  bool QueryFormat(WaveDirection d, std::uint32_t device, const WaveFormat& format) override {
    WAVEFORMATEXTENSIBLE n = NativeFormat(format);
    auto* f = reinterpret_cast<WAVEFORMATEX*>(&n);
    // WAVE_FORMAT_QUERY only asks whether the format would be accepted; nothing is opened, so no
    // handle is passed.
    return (d == WaveDirection::Input ? waveInOpen(nullptr, device, f, 0, 0, WAVE_FORMAT_QUERY)
                                      : waveOutOpen(nullptr, device, f, 0, 0, WAVE_FORMAT_QUERY)) == MMSYSERR_NOERROR;
  }

  bool Open(WaveDirection d, std::uint32_t device, const WaveFormat& format, WaitableEvent* doneEvent,
            WaveHandle& handle) override {
    WAVEFORMATEXTENSIBLE n = NativeFormat(format);
    auto* f = reinterpret_cast<WAVEFORMATEX*>(&n);
    if (d == WaveDirection::Input) {
      HWAVEIN h = nullptr;
      if (waveInOpen(&h, device, f, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
      handle = h;
    } else {
      HWAVEOUT h = nullptr;
      // The event is used for outputs only, and without one the device opens with no callback; a
      // finished buffer then shows only in its flag.
      const DWORD_PTR event = doneEvent != nullptr ? reinterpret_cast<DWORD_PTR>(doneEvent->NativeHandle()) : 0;
      if (waveOutOpen(&h, device, f, event, 0, event != 0 ? CALLBACK_EVENT : CALLBACK_NULL) != MMSYSERR_NOERROR)
        return false;
      handle = h;
    }
    return true;
  }

  bool Close(WaveDirection d, WaveHandle h) override {
    return (d == WaveDirection::Input ? waveInClose(HWAVEIN(h)) : waveOutClose(HWAVEOUT(h))) == MMSYSERR_NOERROR;
  }

  // Starts from a zeroed header, so no flags survive from an earlier use. The header points at
  // buffer.data, which must stay in place until Unprepare.
  bool Prepare(WaveDirection d, WaveHandle h, WaveBuffer& buffer) override {
    WAVEHDR& w = *new (buffer.native) WAVEHDR{};
    w.lpData = reinterpret_cast<LPSTR>(buffer.data);
    w.dwBufferLength = buffer.bytes;
    return (d == WaveDirection::Input ? waveInPrepareHeader(HWAVEIN(h), &w, sizeof w)
                                      : waveOutPrepareHeader(HWAVEOUT(h), &w, sizeof w)) == MMSYSERR_NOERROR;
  }

  bool Unprepare(WaveDirection d, WaveHandle h, WaveBuffer& buffer) override {
    WAVEHDR& w = Header(buffer);
    return (d == WaveDirection::Input ? waveInUnprepareHeader(HWAVEIN(h), &w, sizeof w)
                                      : waveOutUnprepareHeader(HWAVEOUT(h), &w, sizeof w)) == MMSYSERR_NOERROR;
  }

  bool Queue(WaveDirection d, WaveHandle h, WaveBuffer& buffer) override {
    WAVEHDR& w = Header(buffer);
    // A reused buffer still carries WHDR_DONE from its last round, which would make IsDone report
    // it finished at once. Only that bit goes: WHDR_PREPARED must stay for the call to succeed.
    w.dwFlags &= ~DWORD(WHDR_DONE);
    w.dwBytesRecorded = 0;
    return (d == WaveDirection::Input ? waveInAddBuffer(HWAVEIN(h), &w, sizeof w)
                                      : waveOutWrite(HWAVEOUT(h), &w, sizeof w)) == MMSYSERR_NOERROR;
  }

  bool IsDone(const WaveBuffer& buffer) override {
    // The driver sets the flag from its own thread.
    const volatile DWORD& flags = Header(buffer).dwFlags;
    return (flags & WHDR_DONE) != 0;
  }

  bool Start(WaveDirection d, WaveHandle h) override {
    return (d == WaveDirection::Input ? waveInStart(HWAVEIN(h)) : waveOutRestart(HWAVEOUT(h))) == MMSYSERR_NOERROR;
  }

  bool Pause(WaveDirection d, WaveHandle h) override {
    return d == WaveDirection::Output && waveOutPause(HWAVEOUT(h)) == MMSYSERR_NOERROR;
  }

  // Stops the device and returns the queued buffers marked done. Unprepare and Close fail while
  // buffers are still queued, so this comes before them.
  bool Reset(WaveDirection d, WaveHandle h) override {
    return (d == WaveDirection::Input ? waveInReset(HWAVEIN(h)) : waveOutReset(HWAVEOUT(h))) == MMSYSERR_NOERROR;
  }
};

}  // namespace

WaveDriver& SystemWaveDriver() {
  static WinmmWaveDriver driver;
  return driver;
}
