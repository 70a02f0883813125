#pragma once
// A database object that holds a time-ordered event list: plain sequences
// and the base of arrangements and sounds. It owns its events, its undo
// history, its time base (ticks or samples), its selection, loop and punch
// ranges, its play position and ten signals.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/play_timeline.h"
#include "model/objects/database_object.h"
#include "model/events/event.h"
#include "model/sequences/undo_history.h"

class EventEditScope;
class ProgressTask;

namespace change_flags {
constexpr std::int32_t kInserted = 0x01;
constexpr std::int32_t kRemoved = 0x02;
constexpr std::int32_t kLengthChanging = 0x04;
constexpr std::int32_t kLengthChanged = 0x08;
constexpr std::int32_t kFieldsChanged = 0x10;
constexpr std::int32_t kContentMask = 0x1F;
constexpr std::int32_t kSelection = 0x20;
constexpr std::int32_t kBatchOpened = 0x40;
constexpr std::int32_t kEndMoved = 0x80;
constexpr std::int32_t kNotes = 0x100;
}  // namespace change_flags

// Sequence kinds.
enum class SequenceKind : std::int32_t { Arrangement = 0, Notes = 1, Curve = 2, Sound = 3 };

// 65536 ticks per whole note; 0.032768 ticks per microsecond is 120 quarter
// notes per minute.
constexpr std::int64_t kTicksPerWholeNote = 65536;
constexpr double kDefaultTicksPerMicrosecond = 0.032768;

class Sequence : public DatabaseObject, public PlayTimelineOwner {
 public:
  explicit Sequence(LockToken& token);
  // A copy of source's range [from, from + length); a negative length runs
  // to the source's end.
  Sequence(LockToken& token, const Sequence& source, std::int64_t from, std::int64_t length);
  ~Sequence() override;

  void OnDelete(LockToken& token, DatabaseObject* projectRoot) override;
  // The note-sequence icon for a note sequence, the curve icon otherwise.
  const Bitmap* GetIcon(int variant) const override;
  // Points the events at the parameters and sources copied in the same pass.
  void RelinkAfterCopy(LockToken& token) override;

  std::int64_t FromMicroseconds(LockToken& token, std::int64_t microseconds) const override;
  std::int64_t ToMicroseconds(LockToken& token, std::int64_t position) const override;
  virtual void SetEndPosition(LockToken& token, std::int64_t position) { endPosition_ = position; }
  // Pushes the action on the history, which performs it; false when it
  // could not be performed (the history then does not keep it).
  virtual bool PerformAction(LockToken& token, std::unique_ptr<UndoItem> action);
  // After the history undid or redid one of its steps.
  virtual void OnHistoryStep() {}

  // Names the object so that no other object of its type below searchRoot
  // (nor among extra) has the same name.
  void MakeUniqueChildName(LockToken& token, const std::wstring& wanted, const DatabaseObject* searchRoot,
                           const std::vector<DatabaseObject*>* extra, bool alwaysNumber);

  // Setters.
  void SetSampleRate(LockToken& token, std::int32_t rate);
  void SetTickBased(LockToken& token, bool on);
  void SetTicksPerMicrosecond(double value) noexcept { ticksPerMicrosecond_ = value; }
  void SetKind(SequenceKind kind) noexcept { kind_ = kind; }
  void SetLoopEnabled(LockToken& token, bool on);
  void SetPunchInEnabled(LockToken& token, bool on);
  void SetPunchOutEnabled(LockToken& token, bool on);
  void SetSelectionStart(LockToken& token, std::int64_t position);
  void SetSelectionEnd(LockToken& token, std::int64_t position);
  void SetSelectionRange(LockToken& token, std::int64_t a, std::int64_t b);
  void SetLoopStart(LockToken& token, std::int64_t position);
  void SetLoopEnd(LockToken& token, std::int64_t position);
  void SetLoopRange(LockToken& token, std::int64_t a, std::int64_t b);
  void SetPunchStart(LockToken& token, std::int64_t position);
  void SetPunchEnd(LockToken& token, std::int64_t position);
  void SetPunchRange(LockToken& token, std::int64_t a, std::int64_t b);

  // Queries.
  SequenceKind GetKind() const noexcept { return kind_; }
  std::int32_t GetSampleRate() const noexcept { return sampleRate_; }
  // The rate every conversion between frames and time divides by: the
  // stored rate, else the application's default (never 0).
  std::int32_t EffectiveSampleRate() const noexcept;
  double GetTicksPerMicrosecond() const noexcept { return ticksPerMicrosecond_; }
  bool IsTickBased() const noexcept { return tickBased_; }
  bool IsLoopEnabled() const noexcept { return loopEnabled_; }
  bool IsPunchInEnabled() const noexcept { return punchInEnabled_; }
  bool IsPunchOutEnabled() const noexcept { return punchOutEnabled_; }
  std::int64_t GetSelectionStart() const noexcept { return selectionStart_; }
  std::int64_t GetSelectionEnd() const noexcept { return selectionEnd_; }
  std::int64_t GetSelectionLength() const noexcept { return selectionEnd_ - selectionStart_; }
  // A time range is selected: its end lies after 0.
  bool HasTimeSelection() const noexcept { return selectionEnd_ > 0; }
  std::int64_t GetLoopStart() const noexcept { return loopStart_; }
  std::int64_t GetLoopEnd() const noexcept { return loopEnd_; }
  std::int64_t GetPunchStart() const noexcept { return punchStart_; }
  std::int64_t GetPunchEnd() const noexcept { return punchEnd_; }
  std::int64_t GetEndPosition() const noexcept { return endPosition_; }
  bool GetSelectionExtent(std::int64_t& start, std::int64_t& end) const;
  std::int32_t GetSelectedEventCount() const noexcept { return selectedCount_; }
  std::int32_t GetEventCount() const noexcept { return events_.Count(); }
  Event* FirstEvent() const noexcept { return events_.First(); }
  Event* LastEvent() const noexcept { return events_.Last(); }
  Event* NextEvent(const Event* e) const noexcept { return events_.Next(e); }
  Event* PreviousEvent(const Event* e) const noexcept { return events_.Prev(e); }
  Event* GetCurrentEvent() const noexcept { return currentEvent_; }
  std::uint32_t GetChangeCounter() const noexcept { return changeCounter_; }
  std::int32_t GetChangeFlags() const noexcept { return changeFlags_; }
  std::int32_t GetChangeDepth() const noexcept { return changeDepth_; }
  const EventEditScope* GetChangeScope() const noexcept { return changeScope_; }
  // The one event the notice being delivered is about; none during a
  // batch's notice and once the notice is over (a removed event is then
  // the undo step's, which may free it at any time).
  const Event* GetChangeEvent() const noexcept { return changeEvent_; }
  std::int32_t GetSourceUserCount() const noexcept { return sourceUsers_.Count(); }
  const SourceUserList& SourceUsers() const noexcept { return sourceUsers_; }
  UndoHistory& History() noexcept { return history_; }
  bool IsPlaying() const noexcept;
  PlayTimeline* GetPlayTimeline() const noexcept { return playTimeline_.get(); }
  void CreatePlayTimeline();

  std::atomic<std::int64_t> playPosition{0};
  std::atomic<bool> holdPosition{false};
  std::int32_t playerCount = 0;
  ProgressTask* currentProgress = nullptr;

  // The position that lies `samples` (at this object's rate) after position.
  std::int64_t AddSampleLength(LockToken& token, std::int64_t position, std::int64_t samples) const;
  // The position as text: "bar|beat" or "bar|beat|percent%" for ticks, a
  // time for samples. Returns the length written, -1 when it does not fit.
  int FormatPosition(wchar_t* buffer, std::size_t capacity, std::int64_t position) const;

  // Changes.
  void BeginChange() noexcept;
  void EndChange(LockToken& token);

  Signal SampleRateChanged;
  Signal LengthChanged;
  Signal SelectionRangeChanged;
  Signal LoopChanged;
  Signal PunchChanged;
  Signal PlayPositionChanged;
  Signal PlaybackEnded;
  Signal SharedChanged;
  Signal CurrentEventChanged;
  Signal EventsChanged;

  // Lengths the sequence fits by itself when its end moves (see
  // OnContentLengthChanged). An edit keeps them from before its redo so
  // that its undo gives them back: undo moves the end back, and the fit
  // that follows must not change events the edit never touched.
  struct FittedLength {
    const Event* event;
    std::int64_t length;
  };
  virtual std::vector<FittedLength> FittedLengths() const { return {}; }
  virtual void RestoreFittedLengths(LockToken& token, const std::vector<FittedLength>& lengths) {}

 protected:
  // Arrangements rebuild their tempo map when a committed scope changed
  // Tempo events; plain sequences have none.
  virtual void OnTempoEventsChanged(EventEditScope& scope) {}
  // Called when an outermost change that moved the end position ends.
  virtual void OnContentLengthChanged(LockToken& token) {}
  void DeselectAllEvents(LockToken& token);
  // Deletes the object's events and clears its history (deletion upkeep).
  void ReleaseContent(LockToken& token);

 private:
  friend class EventEditScope;
  void MarkRangeChanged(LockToken& token, Signal& signal, bool markModified);
  void ForgetChangeEvent() noexcept {
    changeEvent_ = nullptr;
    changeScope_ = nullptr;
  }

  SequenceKind kind_ = SequenceKind::Notes;
  std::int32_t sampleRate_;
  double ticksPerMicrosecond_ = kDefaultTicksPerMicrosecond;
  bool tickBased_ = true;
  bool loopEnabled_ = false;
  bool punchInEnabled_ = false;
  bool punchOutEnabled_ = false;
  SourceUserList sourceUsers_;
  OwnerEventList events_;
  Event* currentEvent_ = nullptr;
  UndoHistory history_;
  std::int32_t selectedCount_ = 0;
  std::uint32_t changeCounter_ = 1;
  std::int32_t changeDepth_ = 0;
  std::int64_t selectionStart_ = 0, selectionEnd_ = 0;
  std::int64_t loopStart_ = 0, loopEnd_ = 0;
  std::int64_t punchStart_ = 0, punchEnd_ = 0;
  std::int64_t endPosition_ = 0;
  std::unique_ptr<PlayTimeline> playTimeline_;
  std::int32_t changeFlags_ = 0;
  const EventEditScope* changeScope_ = nullptr;
  const Event* changeEvent_ = nullptr;
};
