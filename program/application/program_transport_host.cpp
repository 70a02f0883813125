/*
 * Answers the transport's requests from the parts given at construction. The loader and the bounce
 * maker may be missing, and the methods that use them then do nothing or return a neutral value. A
 * bounce starts with BounceTask, whose dialog PumpMessages uses from then on.
 */
#include "program/application/program_transport_host.h"

#include "core/project_lock.h"
#include "devices/hosting/instances/instance_loader.h"
#include "engine/playback/playback_engine.h"
#include "model/arrangement/arrangement.h"

ProgressTask& ProgramTransportHost::BounceTask() {
  // The previous dialog is destroyed before the maker runs, so two never exist together. A task
  // reference from an earlier bounce must not be used after this.
  bounce_.reset();
  if (parts_.bounce) bounce_ = parts_.bounce();
  if (bounce_) return bounce_->Task();
  plainTask_ = std::make_unique<ProgressTask>(std::wstring_view{}, nullptr);
  return *plainTask_;
}

bool ProgramTransportHost::PumpMessages(std::uint32_t milliseconds) {
  return bounce_ ? bounce_->PumpMessages(milliseconds) : false;
}

std::int64_t ProgramTransportHost::Milliseconds() { return parts_.engine->SystemMilliseconds(); }

bool ProgramTransportHost::LoaderBusy() { return parts_.loader != nullptr && parts_.loader->IsBusy(); }

Signal* ProgramTransportHost::LoaderLoaded() { return parts_.loader != nullptr ? &parts_.loader->Finished : nullptr; }

void ProgramTransportHost::LoadProjectOf(DatabaseObject* played) {
  if (parts_.loader == nullptr) return;
  // The loader follows the played arrangement; a sound has no plug-ins.
  auto* arrangement = played != nullptr && played->GetType() == ObjectType::Arrangement
                          ? static_cast<Arrangement*>(played)
                          : nullptr;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // A null arrangement is passed on too, when nothing or a sound is played.
  parts_.loader->SetArrangement(token, arrangement);
}

void ProgramTransportHost::UnloadProject() {
  if (parts_.loader != nullptr) parts_.loader->ClearForExit();
}
