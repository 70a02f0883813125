#pragma once
// Playing a listed sound file through the engine without adding it to the
// project: the file is loaded into a temporary sound that belongs to no
// project, and the engine is asked to play it through a track of the
// arrangement it plays (or on its own). One file at a time; the
// progress, 0..50, follows the sound's play position.

#include <cstdint>
#include <functional>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "pages/browser/file_entry.h"

class Arrangement;
class DatabaseObject;
class PlaybackEngine;
class PlayTimeline;
class Sequence;
class Track;

// What the audition reaches of the program: the engine (none: nothing
// plays) and the application's tick; for MIDI files the project whose
// device mappings the channels take (none: no mappings) and the played
// arrangement's position (none: its start).
struct AuditionServices {
  std::function<PlaybackEngine*()> engine;
  Signal* tick = nullptr;
  std::function<DatabaseObject*()> project;
  std::function<std::int64_t(LockToken& token, Sequence* arrangement)> playPosition;
};

// The tempo factor a MIDI audition plays at: the arrangement's tempo in
// force at the position, else the arrangement's own.
double AuditionTempoFactor(const Arrangement& arrangement, std::int64_t position);

// The gain slider's text: "Off" at the lowest gain, "0.00" at 0 dB, else
// the signed decibels with two decimals ("+3.50", "-12.25").
std::wstring AuditionGainText(std::int32_t gain);

class FileAudition {
 public:
  static constexpr std::int32_t kSilentGain = -4800;
  static constexpr std::int32_t kHighestGain = 1200;
  static constexpr std::int32_t kProgressSteps = 51;

  explicit FileAudition(AuditionServices services);
  ~FileAudition();
  FileAudition(const FileAudition&) = delete;
  FileAudition& operator=(const FileAudition&) = delete;

  // The settings the browser page keeps.
  bool auditionControls = true;
  bool auditionOnFocusTrack = true;
  bool auditionOnBarStart = true;
  std::int32_t Gain() const { return gain_; }

  // Told when the audition's row is to be repainted (started, progressed,
  // stopped).
  std::function<void(const FileEntry& entry)> rowChanged;

  // A sound file starts playing (any running audition stops first); a MIDI
  // file plays through the focus track of the arrangement the engine plays
  // (not without one); other kinds change nothing. False when nothing
  // plays.
  bool Audition(const FileEntry& entry);
  void StopAudition();
  void OnAuditionTick();
  void SetAuditionControls(bool on);
  // Clamped to kSilentGain..kHighestGain.
  void SetAuditionGain(std::int32_t gain);

  const FileEntry* Entry() const { return entry_; }
  std::int32_t Progress() const { return progress_; }
  // The temporary sound while it exists.
  RefTarget* Object() const { return object_.Get(); }

 private:
  static void TickThunk(void* self) { static_cast<FileAudition*>(self)->OnAuditionTick(); }
  // The track a sound plays through, in the arrangement the engine plays:
  // its focus track, or with auditionOnFocusTrack off its first automation
  // lane in track order; either followed down the tracks it hosts.
  Track* TargetTrack(PlaybackEngine& engine) const;
  std::int32_t PostedGain() const { return auditionControls ? gain_ : 0; }
  // The note sequence of the MIDI file, detached from its import, with
  // the arrangement's tempo (none when the file gives none).
  Sequence* ImportedSequence(LockToken& token, const FileEntry& entry, const Arrangement& arrangement);
  void Start(const FileEntry& entry, DatabaseObject& object, PlayTimeline* timeline);
  void PostGain();

  AuditionServices services_;
  std::int32_t gain_ = 0;
  const FileEntry* entry_ = nullptr;
  std::int32_t progress_ = 0;
  bool tickConnected_ = false;
  ObjectRef object_;
  SignalCallback listener_{this, &TickThunk};
};
