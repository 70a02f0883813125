/*
 * Plays one browser file at a time through the playback engine. A sound file is loaded into a
 * temporary Sound and a MIDI file is imported into a temporary Sequence; Start records the object
 * and listens to its timeline before the engine is asked to play. OnAuditionTick then turns the
 * play position into row progress and ends the audition at the end of the file. A non-null entry_
 * marks an audition as running, and StopAudition clears it and dissolves the temporary object.
 */
#include "pages/browser/file_audition.h"

#include <algorithm>

#include "core/project_lock.h"
#include "engine/play_timeline.h"
#include "engine/playback/played_objects.h"
#include "engine/playback/playback_engine.h"
#include "actions/midiimport/midi_file_import.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/folder.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

FileAudition::FileAudition(AuditionServices services) : services_(std::move(services)) {}

FileAudition::~FileAudition() {
  StopAudition();
  listener_.Close();
}

namespace {

PlaybackEngine* EngineOf(const AuditionServices& services) { return services.engine ? services.engine() : nullptr; }

// A track followed down the tracks it hosts to the last one.
Track* InnermostOf(Track* track) { return track != nullptr ? track->ChainEnd() : nullptr; }

}  // namespace

// Null when the engine is not playing an arrangement or no track fits. With auditionOnFocusTrack
// off, the first automation lane in list order is taken, followed to the end of its chain.
Track* FileAudition::TargetTrack(PlaybackEngine& engine) const {
  auto* arrangement = dynamic_cast<Arrangement*>(const_cast<DatabaseObject*>(engine.PlayedObject()));
  if (arrangement == nullptr) return nullptr;
  if (auditionOnFocusTrack) return InnermostOf(arrangement->GetFocusTrack());
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t->IsAutomationLane()) return t->ChainEnd();
  return nullptr;
}

// Uses the tempo entry found for the position, or the arrangement's own tempo when there is none.
double AuditionTempoFactor(const Arrangement& arrangement, std::int64_t position) {
  const TempoEntry* tempo = arrangement.FindTempoEntry(position);
  return tempo != nullptr ? tempo->ticksPerMicrosecond : arrangement.GetTicksPerMicrosecond();
}

// Returns null if the file is no standard MIDI file, the import fails or it holds no note
// sequence. A returned sequence belongs to no folder, so the caller must see that it is dissolved.
Sequence* FileAudition::ImportedSequence(LockToken& token, const FileEntry& entry, const Arrangement& arrangement) {
  MidiFile file(entry.GetFullPath());
  if (!IsStandardMidiFile(file)) return nullptr;
  // The import builds a whole arrangement in a folder of its own; its first
  // note sequence is kept and the rest goes with the folder.
  auto folder = std::make_unique<Folder>();
  DatabaseObject* project = services_.project ? services_.project() : nullptr;
  Sequence* kept = nullptr;
  // Without a project, the temporary folder stands in for it as well as receiving the import.
  if (Succeeded(MidiFileImport(file).Import(token, project != nullptr ? *project : *folder, *folder, true))) {
    for (DatabaseObject* o = folder->FindFirst(ObjectType::Sequence); o != nullptr; o = DatabaseObject::FindNext(folder.get(), o))
      if (auto* sequence = static_cast<Sequence*>(o); sequence->GetKind() == SequenceKind::Notes) {
        kept = sequence;
        break;
      }
  }
  if (kept != nullptr) {
    // Must come before the folder is deleted, or the sequence would go with it.
    kept->Detach(token);
    // Start listens to this timeline and OnAuditionTick samples it; without one the tick would end
    // the audition at once.
    if (kept->GetPlayTimeline() == nullptr) kept->CreatePlayTimeline();
    const std::int64_t position =
        services_.playPosition ? services_.playPosition(token, const_cast<Arrangement*>(&arrangement)) : 0;
    kept->SetTicksPerMicrosecond(AuditionTempoFactor(arrangement, position));
  }
  // Runs after a failed import too. The pointer is released first because the folder is deleted
  // through Delete with the lock token, not by the unique_ptr.
  folder.release()->Delete(token);
  return kept;
}

void FileAudition::Start(const FileEntry& entry, DatabaseObject& object, PlayTimeline* timeline) {
  // Keeps the address, not a copy: the entry must stay in place until StopAudition has reported it
  // to rowChanged.
  entry_ = &entry;
  progress_ = 0;
  object_.Set(&object);
  if (timeline != nullptr) listener_.ConnectTo(timeline->PlayStateChanged);
  if (rowChanged) rowChanged(entry);
}

bool FileAudition::Audition(const FileEntry& entry) {
  if (entry.kind != kFileSound && entry.kind != kFileMidi) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // The previous audition ends even if the new one then fails, but an entry of another kind has
  // already returned above and leaves it playing. StopAudition takes the exclusive lock again
  // inside this one, so the lock has to allow nesting.
  StopAudition();
  PlaybackEngine* engine = EngineOf(services_);
  if (engine == nullptr) return false;
  if (entry.kind == kFileMidi) {
    // Only through the focus track of a playing arrangement.
    auto* arrangement = dynamic_cast<Arrangement*>(const_cast<DatabaseObject*>(engine->PlayedObject()));
    Track* target = arrangement != nullptr ? InnermostOf(arrangement->GetFocusTrack()) : nullptr;
    if (target == nullptr) return false;
    Sequence* sequence = ImportedSequence(hold, entry, *arrangement);
    if (sequence == nullptr) return false;
    Start(entry, *sequence, sequence->GetPlayTimeline());
    engine->PostPlay(sequence, -1, target, auditionOnBarStart, 0);
    return true;
  }
  auto* sound = new Sound(hold);
  sound->SetFilePath(hold, entry.GetFullPath());
  const FileStatus loaded = sound->LoadFile(hold);
  // A file that was cut short still plays with what could be loaded. On other failures the sound
  // is dissolved here, since StopAudition knows only objects passed to Start.
  if (!Succeeded(loaded) && loaded != kFileCutShort) {
    sound->Dissolve(hold);
    return false;
  }
  Start(entry, *sound, sound->GetPlayTimeline());
  engine->PostPlay(sound, -1, TargetTrack(*engine), auditionOnBarStart, PostedGain());
  return true;
}

void FileAudition::StopAudition() {
  if (entry_ == nullptr) return;
  listener_.DisconnectFromAll();
  listener_.CancelPending();
  // entry_ is cleared before the callback, so a row repainted from it no longer finds itself
  // auditioned; the local pointer still names the row.
  const FileEntry* stopped = entry_;
  entry_ = nullptr;
  progress_ = 0;
  tickConnected_ = false;
  if (rowChanged) rowChanged(*stopped);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // The engine's watched references to the sound clear themselves, which
  // ends its playback.
  if (DatabaseObject* object = ObjectOf(object_)) {
    // The object is fetched first, then the reference is dropped before the object goes.
    object_.Reset();
    object->Dissolve(hold);
  }
}

void FileAudition::OnAuditionTick() {
  if (entry_ == nullptr) return;
  // The end is only noted under the shared lock; StopAudition needs the exclusive one and so runs
  // after this guard's scope has closed.
  bool ended = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    auto* sound = dynamic_cast<Sequence*>(ObjectOf(object_));
    if (sound == nullptr) return;
    PlaybackEngine* engine = EngineOf(services_);
    PlayTimeline* timeline = sound->GetPlayTimeline();
    if (engine == nullptr || timeline == nullptr || !sound->IsPlaying()) {
      ended = true;
    } else {
      const PlayTimeline::Sampled sampled = timeline->Sample(engine->Now());
      std::int64_t position = sound->playPosition.load(std::memory_order_acquire);
      if (sampled.found)
        position = sound->FromMicroseconds(hold, sound->ToMicroseconds(hold, sampled.startPosition) + sampled.elapsed);
      const auto* file = dynamic_cast<const Sound*>(sound);
      const std::int64_t length = file != nullptr ? file->GetLength() : sound->GetEndPosition();
      if (position >= length) {
        ended = true;
      } else {
        // Position 10000 of 40000 gives a quarter of kProgressSteps. The row is notified only when
        // the whole step changes, not on every tick.
        const auto progress = std::int32_t(length > 0 ? position * kProgressSteps / length : 0);
        if (progress != progress_) {
          progress_ = progress;
          if (rowChanged) rowChanged(*entry_);
        }
      }
    }
  }
  if (ended) {
    StopAudition();
    return;
  }
  // The periodic tick is joined once per audition; StopAudition resets the flag along with the
  // connections.
  if (!tickConnected_ && services_.tick != nullptr) {
    tickConnected_ = true;
    listener_.ConnectTo(*services_.tick);
  }
}

void FileAudition::PostGain() {
  if (entry_ == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  PlaybackEngine* engine = EngineOf(services_);
  // A MIDI file plays at the track's own level: only sounds take the gain.
  if (auto* sound = dynamic_cast<Sound*>(ObjectOf(object_)); engine != nullptr && sound != nullptr)
    engine->PostAuditionGain(sound, PostedGain());
}

void FileAudition::SetAuditionControls(bool on) {
  if (auditionControls == on) return;
  auditionControls = on;
  PostGain();
}

void FileAudition::SetAuditionGain(std::int32_t gain) {
  // Clamped before the comparison, so a value beyond the range does nothing when the gain already
  // sits at that limit.
  gain = std::clamp(gain, kSilentGain, kHighestGain);
  if (gain_ == gain) return;
  gain_ = gain;
  // While the controls are off the gain is only remembered; SetAuditionControls posts when they
  // are switched.
  if (auditionControls) PostGain();
}

// The gain counts hundredths: 205 becomes +2.05. The sign is added separately because -50 / 100 is
// 0 and would lose its minus; the text is -0.50.
std::wstring AuditionGainText(std::int32_t gain) {
  if (gain <= FileAudition::kSilentGain) return L"Off";
  if (gain == 0) return L"0.00";
  const std::int32_t magnitude = gain < 0 ? -gain : gain;
  std::wstring text = gain < 0 ? L"-" : L"+";
  text += std::to_wstring(magnitude / 100) + L".";
  const std::int32_t cents = magnitude % 100;
  if (cents < 10) text += L"0";
  return text + std::to_wstring(cents);
}
