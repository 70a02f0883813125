// Export Bounced Audio to Sound File, and the render it may ask for first.
// A render the export asked for is taken back once the sound is exported:
// every action done from the render's start on is undone and destroyed,
// found by serial id, so the user's earlier edits stay even when the undo
// limit dropped some of them during the render.
#include "editor/trackmenu/track_menu.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <string>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/view/commands/editor_command_services.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/objects/database_object.h"
#include "model/sequences/undo_history.h"
#include "model/sounds/sound.h"
#include "model/sequences/undo_item.h"
#include "model/tracks/track.h"

namespace {

// The sound of the first event on the chain's bounce track, when that
// event plays a sound.
DatabaseObject* BouncedSound(Track& track) {
  const Track* bounce = track.FindBounceTrack();
  const Event* first = bounce != nullptr ? bounce->FirstEvent() : nullptr;
  if (first == nullptr || first->Kind() != EventKind::Sound) return nullptr;
  return static_cast<const SoundEvent*>(first)->Source();
}

constexpr wchar_t kTextNothingToExport[] = L"'{}' plays no sound: nothing was exported.";

bool HoldsSamples(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::Sound &&
         static_cast<const Sound*>(object)->GetLength() > 0;
}

void ExportSound(const ObjectRef& sound) {
  const EditorCommandServices& services = GetEditorCommandServices();
  if (sound.Get() != nullptr && services.exportSound) services.exportSound(sound, false);
}

// The one render an export waits for (the transport renders one at a
// time): the track, where the render's actions begin, and the receivers
// of the render's end.
class PendingBounceExport {
 public:
  // Never destroyed: its receivers may outlive no source at exit.
  static PendingBounceExport& The() {
    static auto* pending = new PendingBounceExport;
    return *pending;
  }

  void Start(const ObjectRef& link) {
    if (running_) return;
    const TrackMenuHooks& hooks = TheTrackMenuHooks();
    Signal* finished = hooks.renderFinished ? hooks.renderFinished() : nullptr;
    Signal* cancelled = hooks.renderCancelled ? hooks.renderCancelled() : nullptr;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      auto* track = static_cast<Track*>(link.Get());
      Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
      if (arrangement == nullptr) return;
      running_ = true;
      firstSerial_ = PeekNextSerialId();
      DatabaseObject* project = arrangement->GetProject();
      projectWasModified_ = project == nullptr || project->IsModified();
      track_.SetTarget(token, track);
      arrangement_.SetTarget(token, arrangement);
      ToggleTrackBounce(token, *track, 0);
      const Track* bounce = track->FindBounceTrack();
      if (bounce != nullptr && bounce->Properties().bouncePlayback) {
        finished_.Post();
        return;
      }
    }
    if (finished == nullptr) {
      End(false);  // no transport renders
      return;
    }
    finished_.ConnectTo(*finished);
    if (cancelled != nullptr) cancelled_.ConnectTo(*cancelled);
  }

 private:
  PendingBounceExport() = default;

  static void OnFinished(void* self) { static_cast<PendingBounceExport*>(self)->End(true); }
  static void OnCancelled(void* self) { static_cast<PendingBounceExport*>(self)->End(false); }

  void End(bool exportIt) {
    if (!running_) return;
    finished_.DisconnectFromAll();
    cancelled_.DisconnectFromAll();
    ObjectRef sound;
    std::wstring emptyRender;
    if (exportIt) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      auto* track = static_cast<Track*>(track_.Get());
      DatabaseObject* bounced = track != nullptr ? BouncedSound(*track) : nullptr;
      if (HoldsSamples(bounced)) sound.SetTarget(token, bounced);
      else if (auto* arrangement = static_cast<Arrangement*>(arrangement_.Get()))
        emptyRender = fmt::format(fmt::runtime(kTextNothingToExport), arrangement->GetName());
    }
    ExportSound(sound);
    if (!emptyRender.empty() && TheTrackMenuHooks().queueInformation) TheTrackMenuHooks().queueInformation(emptyRender);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      sound.Reset();
      if (auto* arrangement = static_cast<Arrangement*>(arrangement_.Get())) {
        arrangement->History().Withdraw(firstSerial_);
        // Nothing of the render is left: a project that was saved before
        // counts as saved again.
        if (DatabaseObject* project = arrangement->GetProject(); project != nullptr && !projectWasModified_)
          project->MarkModified(token, false);
      }
      track_.Reset();
      arrangement_.Reset();
    }
    running_ = false;
  }

  bool running_ = false;
  bool projectWasModified_ = true;
  std::int32_t firstSerial_ = 0;
  ObjectRef track_;
  ObjectRef arrangement_;
  SignalCallback finished_{this, &PendingBounceExport::OnFinished};
  SignalCallback cancelled_{this, &PendingBounceExport::OnCancelled};
};

}  // namespace

void ExportBouncedAudio(const ObjectRef& link, bool renderFirst) {
  ObjectRef sound;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    auto* track = static_cast<Track*>(link.Get());
    if (track == nullptr) return;
    const Track* bounce = track->FindBounceTrack();
    const bool rendered = bounce != nullptr && (bounce->Properties().realtimeBounce || bounce->Properties().bouncePlayback);
    if (renderFirst && !rendered) {
      token.Release();
      PendingBounceExport::The().Start(link);
      return;
    }
    sound.SetTarget(token, BouncedSound(*track));
  }
  ExportSound(sound);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  sound.Reset();
}
