#pragma once
// The render core's recording: what arrives as MIDI (from the MIDI input
// ports and from the outputs of hosted devices) and the parameter changes
// that hosted devices report become time-stamped records, one per receiving
// track, kept in five working lists until the commit turns those inside
// the current recording window into events, curves and takes. It also
// keeps the recording-now state: whether a player records at a given time
// (its record span reached and, with punch-in, the punch-in position).
//
// Engine thread only, with the project lock held by the caller (exclusive
// for the commit). Records come from the render core's pools and go back
// to them once committed, passed over or discarded.

#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "engine/players/player_records.h"
#include "engine/playback/render/recording_capture.h"

struct DeviceRecord;
class DatabaseObject;
class EditAction;
class GrowingSoundFile;
class EventPlayer;
class HostedDevice;
class Parameter;
class RenderCore;
class Sound;
class SoundPlayer;
class Track;
class TimedPlayer;
struct MidiInputEvent;
struct ParameterChange;

class Recorder final : public RecordingCapture {
 public:
  using NoteList = IntrusiveList<RecordedNote, PlayerRecordTag>;
  using ControllerList = IntrusiveList<RecordedController, PlayerRecordTag>;
  using SysExList = IntrusiveList<RecordedSysEx, PlayerRecordTag>;

  explicit Recorder(RenderCore& core) noexcept;
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Takes the device set's received MIDI and the hosted devices' output and
  // parameter changes into records.
  void CaptureMidi(LockToken& token) override;
  // Punch-in: sets the recording-active flag of top-level players whose
  // record span (and punch-in position) the time has reached; the result is
  // whether the player playing at the time records.
  bool UpdateRecordingFlag(LockToken& token, std::int64_t time) override;
  bool HasDataToCommit() const override;
  void CommitRecording(LockToken& token, std::int64_t time) override;

  // The tracks that receive a message of a MIDI input port: call with the
  // cursor at 0 and again until none comes back. A track with two routes
  // on the port receives the message twice.
  Track* NextRecordTrack(const MidiInputEvent& message, std::int32_t& cursor);
  void RecordNoteOn(Track& track, const MidiInputEvent& message);
  // Closes every open note of the message's note, channel and port.
  void RecordNoteOff(const MidiInputEvent& message);
  void RecordController(Track& track, const MidiInputEvent& message, std::int32_t value);
  // The message's bytes move into the record (or are freed when the message
  // matches a parameter's template and becomes a controller value).
  void RecordSysEx(Track& track, MidiInputEvent& message);
  void RecordParameterChange(Track& track, const ParameterChange& change);
  // Every record goes back to its pool (a stop of all players).
  void DiscardRecordedData() noexcept;

  // The microseconds by which the track's input reaches it late, added to
  // the times of its records.
  std::int64_t InputTimeOffset(const Track& track) const noexcept;

  // The commit's steps, for the current recording player and window.
  void CommitNote(LockToken& token, RecordedNote& note);
  void CommitParameter(LockToken& token, RecordedController& record);
  void CommitSysEx(LockToken& token, RecordedSysEx& record);
  // Audio takes for the armed tracks with an active audio input, and what
  // their recording rings captured copied into them.
  void CommitAudio(LockToken& token);
  // Copies what a take player's ring holds since its last copy into its
  // sound; true when the take has reached its end.
  bool CaptureAudio(LockToken& token, SoundPlayer& player);
  // The track that receives a recorded note (made in the pass when none
  // fits and the receiving track is armed); none.
  Track* FindNoteTrack(LockToken& token, const RecordedNote& note);
  // The player of the take on the track that covers the engine time: a
  // running take lengthened up to the next bar line (or second), else a
  // new take unless `findOnly`; none when there is nothing to play it in.
  EventPlayer* FindOrCreateTake(LockToken& token, std::int64_t time, std::int32_t kind, Track& track, bool findOnly,
                                const std::wstring& name = {});

  // The current window of the commit: own positions and engine times of
  // the recording player (the engine times include its latency).
  struct Window {
    std::int64_t start = 0, end = 0;
    std::int64_t startTime = 0, endTime = 0;
  };
  const Window& CommitWindow() const noexcept { return window_; }

  const NoteList& OpenNotes() const noexcept { return openNotes_; }
  const NoteList& ClosedNotes() const noexcept { return closedNotes_; }
  const ControllerList& OpenControllers() const noexcept { return openControllers_; }
  const ControllerList& Controllers() const noexcept { return controllers_; }
  const SysExList& SysExMessages() const noexcept { return sysEx_; }

 private:
  // One received message for every record track, or for `only` (a hosted
  // device's output), as the record filters let it through.
  void RecordMessage(MidiInputEvent& message, Track* only);
  void CaptureDeviceOutput(LockToken& token, const DeviceRecord& record, HostedDevice& device);
  // A controller record of the track (offset, time and identity set).
  RecordedController* NewController(Track& track, const MidiInputEvent& message, Parameter& parameter);
  void FinishController(RecordedController& record, const Parameter& parameter);
  // One record span's share of the commit for the recording player.
  void CommitSpan(LockToken& token, TimedPlayer& player, std::int64_t spanStart, std::int64_t spanEnd,
                  std::int64_t horizon);
  template <class List, class Pool, class Commit>
  void CommitInWindow(List& list, Pool& pool, Commit commit);
  // The active arrangement player of the track's arrangement whose event
  // span holds the time; none.
  TimedPlayer* ArrangementPlayerAt(const Track& track, std::int64_t time) const;
  // A recorded action into the pass of the player; keeps the player from
  // seeing its own edit as a foreign one.
  void AppendToPass(LockToken& token, TimedPlayer& player, std::unique_ptr<EditAction> action);
  // The parameter track a recorded value or SysEx message (no parameter)
  // of the device track gets in the pass.
  Track* NewParameterTrack(LockToken& token, Track& device, Parameter* parameter);
  void WriteParameterEvent(LockToken& token, const RecordedController& record, Track& target, Parameter& parameter);
  void WriteCurveValue(LockToken& token, const RecordedController& record, Track& target, const Parameter& parameter);
  // A new track for the pass, before `before` (none: at the end).
  void InsertTrack(LockToken& token, TimedPlayer& pass, Track* track, Track* before);

  // The take lane for the pass on a composite track, its audio take and the
  // composite track's event that plays it.
  void CommitCompositeTrack(LockToken& token, TimedPlayer& pass, Track& composite, std::int64_t time);
  // The composite track a take lane belongs to; none.
  Track* CompositeOf(const Track& lane) const noexcept;
  // Whether a sound is a take this pass made (only those are recorded into).
  bool IsTakeOfThisPass(const DatabaseObject* sound);
  void RememberTake(LockToken& token, Sound& sound);
  // The sound file a take is written to as it grows: a new WAVE or AIFC
  // file (by the preferences' file format) named after the sound in the
  // project's folder (none before the project has a folder, or when it
  // cannot be made).
  std::unique_ptr<GrowingSoundFile> OpenTakeFile(LockToken& token, Sound& sound);
  // The bits of a new take that is not a bounce: the preferences' bit
  // depth, or for 0 the input device's, else 16.
  std::int32_t NewTakeBits() const noexcept;

  RenderCore& core_;
  TimedPlayer* current_ = nullptr;  // the recording player of the commit
  // The sound takes of the current pass (its player and start time).
  const TimedPlayer* takePass_ = nullptr;
  std::int64_t takePassStart_ = 0;
  struct PassTake {
    ObjectRef sound;
    std::unique_ptr<GrowingSoundFile> file;  // none without a project folder
  };
  std::vector<std::unique_ptr<PassTake>> passSounds_;
  PassTake* FindPassTake(const DatabaseObject* sound);
  Window window_;
  NoteList openNotes_;
  NoteList closedNotes_;
  ControllerList openControllers_;
  ControllerList controllers_;
  SysExList sysEx_;
};
