#pragma once
// The Event List pane: the edited object's events that lie in the editor's
// visible range, one row each in list order, with position, length, kind
// and a description. Selecting rows selects the events. The rows are
// rebuilt whenever the range, the object or the settings change, and
// patched for a single inserted or removed event.
//
// GUI thread, except OnEventsChanged, which runs on the thread that commits
// the change under its lock: on the GUI thread it patches the rows; on any
// other it only marks them stale (painting then reads no event) and posts
// the rebuild.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "editor/view/timeline_region.h"

class EventListControl;
class EventListRegionType;
class Painter;
struct Event;

// Widths of the texts the rows are laid out by, in the normal font.
struct EventListTextWidths {
  std::int32_t bar = 0;        // "99999"
  std::int32_t step = 0;       // "999:"
  std::int32_t division = 0;   // "999"
  std::int32_t percent = 0;    // "99%"
  std::int32_t noteName = 0;   // "C#1"
  std::int32_t attack = 0;     // "Att:"
  std::int32_t release = 0;    // "Rel:"
  std::int32_t velocity = 0;   // "9999"
  std::int32_t point = 0;      // "999.99%"
  std::int32_t kind = 0;       // "Unknown"
};

// The width of one position column and of the kind column.
struct EventListColumns {
  std::int32_t position = 0;
  std::int32_t kind = 0;
};
EventListColumns LayOutEventListColumns(const EventListTextWidths& widths, const EventListRegionType& settings);

class EventListRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kRegionId = 65689;
  static constexpr std::int32_t kRowHeight = 16;

  explicit EventListRegion(EventListRegionType& descriptor);
  ~EventListRegion() override;

  const EventListRegionType& Settings() const noexcept;
  EventListControl& List() noexcept { return *list_; }
  const EventListColumns& Columns() const noexcept { return columns_; }
  // The event of a row; none beyond the rows or while they are stale.
  Event* RowEvent(std::int32_t row) const noexcept;

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  void Rebuild() override;
  void ConnectSignals(LockToken& token) override;
  void OnEventsChanged() override;
  void ComputeRangeColumns(LockToken& token) override;

  // The list's calls: a row's selection changed by the user, and a row to
  // draw.
  void SelectRowEvent(std::int32_t row, bool selected);
  void DescribeEvent(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip);

 private:
  void InsertRow(Event* event);
  void RemoveRow(const Event* event);
  void FinishRowChange();
  EventListTextWidths MeasureTexts() const;
  void DrawPosition(Painter& painter, LockToken& token, std::int64_t value, std::int32_t x, const Rect& rowRect,
                    int division, bool selected, bool isLength, const Rect& clip);
  void DrawPercentBar(Painter& painter, std::int32_t x, const Rect& rowRect, std::int32_t percent, bool onStep,
                      const Rect& clip);

  std::unique_ptr<EventListControl> list_;
  EventListTextWidths widths_;
  EventListColumns columns_;
  // Set off the GUI thread when the rows may name events that are gone.
  std::atomic<bool> rowsStale_{false};
  std::thread::id guiThread_ = std::this_thread::get_id();
};
