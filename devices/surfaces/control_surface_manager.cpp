/*
 * Keeps the running control surfaces in step with a fixed set of stored settings and passes timer
 * ticks and MIDI on to them. A changed setting posts Rebuild, which throws the whole list away,
 * builds a new one through the factory and restarts the timer. The MIDI entry points first check
 * the active flag and then walk the list under `surfacesLock_`, so a rebuild cannot take a surface
 * away in the middle of a call.
 */
#include "devices/surfaces/control_surface_manager.h"

#include <atomic>
#include <cstdio>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "devices/surfaces/control_surface.h"
#include "devices/surfaces/surface_bank_state.h"
#include "devices/surfaces/surface_midi_output.h"

namespace {

std::atomic<ControlSurfaceManager*> theManager{nullptr};

std::string SectionName(int n) { return "ControlSurface" + std::to_string(n); }

std::string Quoted(const std::wstring& name) { return "\"" + ToUtf8(name) + "\""; }

}  // namespace

ControlSurfaceManager* TheControlSurfaceManager() noexcept { return theManager.load(std::memory_order_acquire); }
void SetTheControlSurfaceManager(ControlSurfaceManager* manager) noexcept {
  theManager.store(manager, std::memory_order_release);
}

ControlSurfaceManager::ControlSurfaceManager(ControlSurfaceFactory factory)
    : Timer(kOwnThread | kPeriodic),
      factory_(std::move(factory)),
      rebuild_(this, [](void* self) { static_cast<ControlSurfaceManager*>(self)->Rebuild(); }),
      tick_(this, [](void* self) { static_cast<ControlSurfaceManager*>(self)->UpdateSurfaces(); }),
      numbering_(this, [](void* self) { static_cast<ControlSurfaceManager*>(self)->AssignChannelNumbers(); }) {
  rebuild_.SetPriority(1);
  tick_.SetPriority(0);
  numbering_.SetPriority(0);
  // Connected once for good; the timer itself is started only by Rebuild, when there is at least
  // one surface.
  Connect(tick_);
}

ControlSurfaceManager::~ControlSurfaceManager() {
  // A local copy is needed because a failed exchange writes into it. The published pointer is
  // cleared only if it still names this manager.
  ControlSurfaceManager* self = this;
  theManager.compare_exchange_strong(self, nullptr);
  // The timer stops before the pending tick is cancelled, so it cannot post another one behind the
  // cancellation.
  Stop();
  active_.store(false);
  rebuild_.CancelPending();
  numbering_.CancelPending();
  tick_.DisconnectFromAll();
  tick_.CancelPending();
  DestroySurfaces();
}

// A section lacking one of its three values, or with an offset that is no number, is skipped and
// its slot keeps the current setting. Sections count from 1 and slots from 0, so ControlSurface1
// fills slot 0.
bool ControlSurfaceManager::LoadSettings(IniFile& setup) {
  for (int n = 1; n <= kSettingCount; ++n) {
    const std::string section = SectionName(n);
    const auto input = setup.GetUnquotedValue(section, "InputInterfaceID");
    const auto output = setup.GetUnquotedValue(section, "OutputInterfaceID");
    const auto offsetText = setup.GetValue(section, "ChannelOffset");
    if (!input || !output || !offsetText) continue;
    int offset = 0;
    if (std::sscanf(offsetText->c_str(), "%d", &offset) != 1) continue;
    SetSurfaceSettings(n - 1, FromUtf8(*input), FromUtf8(*output), offset);
  }
  return true;
}

// Writes every slot, empty ones included, so a cleared surface also replaces its old entry. The
// names are quoted to match the unquoting read in LoadSettings.
bool ControlSurfaceManager::SaveSettings(IniFile& setup) const {
  for (int n = 1; n <= kSettingCount; ++n) {
    const SurfaceSettings& s = settings_[std::size_t(n - 1)];
    const std::string section = SectionName(n);
    setup.SetValue(section, "InputInterfaceID", Quoted(s.inputInterface));
    setup.SetValue(section, "OutputInterfaceID", Quoted(s.outputInterface));
    setup.SetValue(section, "ChannelOffset", std::to_string(s.channelOffset));
  }
  return true;
}

void ControlSurfaceManager::SetSurfaceSettings(int index, const std::wstring& input, const std::wstring& output,
                                               std::int32_t offset) {
  if (index < 0 || index >= kSettingCount) return;
  const SurfaceSettings wanted{input, output, offset};
  SurfaceSettings& stored = settings_[std::size_t(index)];
  // Equal settings post nothing, which spares the running surfaces a needless teardown.
  if (stored == wanted) return;
  stored = wanted;
  rebuild_.Post();
}

void ControlSurfaceManager::DestroySurfaces() {
  std::vector<std::unique_ptr<ControlSurface>> old;
  {
    // Only the swap needs the lock. Once it is done no MIDI call can still be using the old
    // surfaces, and their destructors run without making the MIDI thread wait.
    std::lock_guard hold(surfacesLock_);
    old.swap(surfaces_);
  }
  // Newest first, so extension units let go of their bank before the main unit.
  while (!old.empty()) old.pop_back();
}

// The order matters: the flag turns new MIDI calls away, then the timer stops and its pending tick
// is cancelled, and only then are the surfaces destroyed.
void ControlSurfaceManager::Rebuild() {
  active_.store(false, std::memory_order_release);
  Stop();
  tick_.CancelPending();
  DestroySurfaces();
  std::vector<std::unique_ptr<ControlSurface>> built;
  std::shared_ptr<SurfaceBankState> lastMainBank;
  for (const SurfaceSettings& s : settings_) {
    if (s.IsEmpty()) continue;
    std::shared_ptr<SurfaceBankState> bank;
    // An extension unit shares the bank of the nearest main unit before it in slot order. With
    // none before it, it gets a bank of its own, which later extensions do not share.
    if (s.IsMainUnit() || lastMainBank == nullptr) bank = std::make_shared<SurfaceBankState>();
    else bank = lastMainBank;
    if (s.IsMainUnit()) lastMainBank = bank;
    // A main unit at offset 0 asks for 8 channels, and an extension at offset 8 then asks the same
    // bank for 16.
    bank->RaiseChannelCount(s.channelOffset + 8);
    // The factory may return null; that slot then has no surface.
    if (auto surface = factory_(s, bank)) built.push_back(std::move(surface));
  }
  const bool any = !built.empty();
  {
    std::lock_guard hold(surfacesLock_);
    surfaces_ = std::move(built);
  }
  // Raised only after the new list is in place, so a MIDI call that sees the flag finds the new
  // surfaces.
  active_.store(any, std::memory_order_release);
  if (any) Start(kUpdatePeriodMs);
}

void ControlSurfaceManager::UpdateSurfaces() {
  // Surfaces are replaced only on this thread, so the list can be walked
  // without the lock the MIDI thread takes.
  for (const auto& surface : surfaces_) surface->Update();
}

// Takes the exclusive project lock once for all surfaces and hands it to each as the token.
void ControlSurfaceManager::AssignChannelNumbers() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  for (const auto& surface : surfaces_) surface->AssignChannelNumbers(token);
}

// Every surface on this input gets the message, even after another has taken it, since `|=` still
// makes the call.
bool ControlSurfaceManager::ReceiveMidi(const std::wstring& inputInterface, const std::uint8_t* data,
                                        std::uint32_t length) {
  if (!IsActive()) return false;
  std::lock_guard hold(surfacesLock_);
  bool taken = false;
  for (const auto& surface : surfaces_)
    if (surface->InputInterface() == inputInterface) taken |= surface->ReceiveMidi(data, length);
  return taken;
}

// True means only that the manager is active, not that something was sent. A surface is asked to
// send when it has output pending and was built for this port's interface.
bool ControlSurfaceManager::FlushOutput(SurfaceMidiOutput& port) {
  if (!IsActive()) return false;
  std::lock_guard hold(surfacesLock_);
  for (const auto& surface : surfaces_)
    if (surface->OutputPending() && surface->OutputInterface() == port.InterfaceName()) surface->SendOutput(port);
  return true;
}

void ControlSurfaceManager::OnOutputClosing(SurfaceMidiOutput& port) {
  if (!IsActive()) return;
  std::lock_guard hold(surfacesLock_);
  for (const auto& surface : surfaces_)
    if (surface->OutputInterface() == port.InterfaceName()) surface->OnOutputClosing(port);
}

std::size_t ControlSurfaceManager::SurfaceCount() const {
  std::lock_guard hold(surfacesLock_);
  return surfaces_.size();
}

// An index past the end gives null. The list keeps ownership, so the pointer is good only until
// the next Rebuild.
ControlSurface* ControlSurfaceManager::SurfaceAt(std::size_t index) const {
  std::lock_guard hold(surfacesLock_);
  return index < surfaces_.size() ? surfaces_[index].get() : nullptr;
}
