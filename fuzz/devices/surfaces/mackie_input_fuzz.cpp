// Arbitrary MIDI bytes from a Mackie-protocol device, in pieces of any
// length, into a surface that follows an arrangement with a few tracks:
// the input ring, the parser, identification and the connection exchange,
// buttons, faders, V-Pots, the jog wheel and help mode, with a send after
// every update. The surface stays within its ring, its SysEx buffer and
// its output state, and what it sends is well-formed.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "devices/surfaces/surface_bank_state.h"
#include "devices/surfaces/surface_key_events.h"
#include "devices/surfaces/surface_midi_output.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "tests/devices/surfaces/recording_engine_link.h"

namespace {

// Checks every message for the shape the device expects.
class CheckedOutput final : public SurfaceMidiOutput {
 public:
  const std::wstring& InterfaceName() const noexcept override { return name_; }
  void QueueShort(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) override {
    if ((status & 0xF0) != 0xE0 || (status & 0x0F) > 8 || d1 > 0x7F || d2 > 0x7F) std::abort();
  }
  void QueueBytes(std::unique_ptr<std::uint8_t[]> data, std::uint32_t length) override {
    if (length < 2 || data[0] < 0x80) std::abort();
    const bool sysEx = data[0] == 0xF0;
    if (sysEx && data[length - 1] != 0xF7) std::abort();
    for (std::uint32_t i = 1; i + (sysEx ? 1 : 0) < length; ++i)
      if (data[i] > 0x7F) std::abort();
  }

 private:
  std::wstring name_ = L"fuzz";
};

// One arrangement for every input, built once (building one per input
// made the target too slow to replay its corpus); each input starts from
// the same track values and an empty history.
Arrangement& SharedArrangement(LockToken& token) {
  static Arrangement* arrangement = [&] {
    auto* a = new Arrangement(token);
    for (int i = 0; i < 3; ++i) {
      auto* track = new Track(token);
      track->SetLevel(token, 1);
      a->AddTrack(token, track, nullptr);
    }
    a->SetTickBased(token, true);
    return a;
  }();
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
    t->SetFaderControls(token, true, true, 0, -4800, 0);
    t->SetSolo(token, false);
    t->SetMute(token, false);
    t->SetRecordArm(token, false);
  }
  arrangement->SetLoopEnabled(token, false);
  arrangement->SetPunchInEnabled(token, false);
  arrangement->SetPunchOutEnabled(token, false);
  arrangement->History().Clear();
  arrangement->RebuildTrackStructure(token);
  return *arrangement;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TheSurfaceKeyEvents() = {[](std::uint8_t) {}, [](std::uint8_t) {}};
  tarvik_test::RecordingEngineLink engine;
  engine.hasMeter = true;
  engine.peak = 0.7f;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = &SharedArrangement(token);
  {
    auto bank = std::make_shared<SurfaceBankState>();
    MackieControlSurface surface({L"fuzz", L"fuzz", 0}, bank, engine);
    engine.current = arrangement;
    engine.objectsChanged.Emit();
    SignalQueue::DeliverPending();
    CheckedOutput output;
    // The first byte sets the piece length, so messages also arrive cut.
    const std::size_t piece = size > 0 ? data[0] % 64 + 1 : 1;
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += piece) {
      const std::size_t n = std::min(piece, size - at);
      surface.ReceiveMidi(data + at, std::uint32_t(n));
      surface.Update();
      SignalQueue::DeliverPending();
      surface.SendOutput(output);
    }
  }
  SignalQueue::DeliverPending();
  return 0;
}
