#pragma once
// The on-screen boxes and labels of a track's events in the Tracks pane:
// boxes for Seq and Sound events, labels for Param and SysEx events. A
// zone knows its event, its rectangle in the pane's coordinates, its
// colours, how to paint itself and which points hit it. The pane keeps one
// zone per visible event of each row and reuses released zones by kind.
//
// A zone's event is valid while the pane's zones are current: the pane
// rebuilds them after every change of the arrangement's events, and reads
// them only under the shared project lock.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/waveform/waveform_painter.h"
#include "regions/tracks/editor_waveform_mapping.h"

class Painter;
class Region;
class Track;
struct Event;

enum class EventZoneKind : std::int32_t { kFlag = 1, kSequence = 2, kSound = 3, kParameterLabel = 4, kSysExLabel = 5 };

// Whether a point lies in a rectangle (its right and bottom edges outside).
bool Inside(const Rect& rect, Point point) noexcept;

// A label's left column, and the narrowest label.
inline constexpr int kLabelColumnWidth = 49;

// The width of a label whose text is textWidth wide: 8 more, or the muted
// icon's width and 12 more for a muted event; never below 49.
int LabelWidth(int textWidth, bool muted, int mutedIconWidth) noexcept;

// The text of a box's header: the event's own name, else its source's,
// with the stretch factor as "name (1.50)" or "(1.50)".
std::wstring SourceBoxText(const Event& event);

// The height of each channel's strip in a sound box: the content height
// shared by the channels with a pixel between them, odd, at least 3.
int ChannelStripHeight(int contentHeight, int channels) noexcept;

// The kind of zone an event gets, and whether it gets one (Seq, Sound,
// Param and SysEx events).
EventZoneKind ZoneKindOf(const Event& event);
bool HasEventZone(const Event& event);

// A label's text: the parameter's name of a Param event, the maker's name
// of a SysEx event.
std::wstring LabelText(const Event& event);

// Shades of the colour choices that the colour setup names for zones.
struct ZoneColors {
  ColorValue mutedEvent = 0;
  ColorValue hover = 0;
  ColorValue inactiveHeader = 0;
  ColorValue parameterHeader = 0;
  // Percent, 0..100: how much of the track colour tints the headers.
  int trackColorStrength = 0;
};
// The program's choices (the colour setup of the timeline panes).
ZoneColors CurrentZoneColors();

class EventZone {
 public:
  explicit EventZone(EventZoneKind kind) noexcept : kind_(kind) {}
  virtual ~EventZone() = default;
  EventZone(const EventZone&) = delete;
  EventZone& operator=(const EventZone&) = delete;

  EventZoneKind Kind() const noexcept { return kind_; }
  bool IsLabel() const noexcept { return kind_ == EventZoneKind::kParameterLabel || kind_ == EventZoneKind::kSysExLabel; }
  Event* GetEvent() const noexcept { return event_; }
  // Fills the zone for an event of its kind (the flags from the pane's
  // settings, the selected flag from the event).
  void Fill(Region* owner, Event* event, const Rect& rect, bool showHeader, int headerHeight) noexcept;
  // Drops the event.
  virtual void Detach() noexcept;

  Track* GetTrack() const noexcept;
  // Labels: their left column; boxes: the rectangle.
  virtual Rect GetRect() const noexcept { return rect; }
  virtual bool HitTest(Point point) const noexcept;
  virtual void UpdateColor(const ZoneColors& colors, bool hover, bool dimmed);
  virtual void PaintBackground(Painter& painter, bool hover, bool dimmed, const Rect& clip) = 0;
  virtual void PaintContent(Painter& painter, LockToken& token, const Rect& clip) = 0;
  // A dark line just outside the given sides (ShadeSides bits).
  virtual void PaintFrame(Painter& painter, std::int32_t sides, const Rect& clip);

  // The header colour: palette selection colours for a selected zone, else
  // by the kind of track, tinted toward the track colour.
  ColorValue HeaderColor(const ZoneColors& colors, bool dimmed) const;
  bool OwnerFocused() const noexcept;

  Rect rect;
  bool selected = false;
  bool showHeader = false;
  int headerHeight = 0;
  ColorValue fillColor = 0xFFFFFFFF;

 protected:
  Region* owner_ = nullptr;
  Event* event_ = nullptr;

 private:
  const EventZoneKind kind_;
};

// A box of a Seq event: its header strip, its content (notes or curve
// points of the played sequence) and its name.
class SequenceZone : public EventZone {
 public:
  SequenceZone() noexcept : EventZone(EventZoneKind::kSequence) {}

  void UpdateColor(const ZoneColors& colors, bool hover, bool dimmed) override;
  void PaintBackground(Painter& painter, bool hover, bool dimmed, const Rect& clip) override;
  void PaintContent(Painter& painter, LockToken& token, const Rect& clip) override;

  // The colour of what the content draws.
  ColorValue ContentColor() const;

  bool showName = true;
  bool showIcons = true;
  bool showCurves = true;
  bool showCurvePoints = false;
  // Below the header; height 0: no content.
  Rect content;
  ColorValue explicitContentColor = 0xFFFFFFFF;
  // A ghost's own span and stretch factor in place of its event's (the box
  // of a stretch drag); a length of 0 keeps the event's.
  struct Span {
    std::int64_t position = 0;
    std::int64_t length = 0;
    double stretch = 1.0;
  };
  Span ghostSpan;
  // The event lies in the view's outer object (a curve editor's parent
  // track), so its times are view times, not the edited object's.
  bool onViewAxis = false;

 protected:
  explicit SequenceZone(EventZoneKind kind) noexcept : EventZone(kind) {}
  void PaintHeaderText(Painter& painter, const Rect& clip);
};

// A box of a Sound event: the channels' waveforms one above the other.
class SoundZone final : public SequenceZone {
 public:
  SoundZone() noexcept : SequenceZone(EventZoneKind::kSound) {}

  // Also forgets the channels' waveforms.
  void Detach() noexcept override;
  void PaintBackground(Painter& painter, bool hover, bool dimmed, const Rect& clip) override;
  void PaintContent(Painter& painter, LockToken& token, const Rect& clip) override;

  bool showChannels = true;

 private:
  std::vector<WaveformPainter> waveforms_;
  EditorWaveformMapping mapping_;
};

// A label of a Param or SysEx event: a header strip of its text's width
// over a 49-pixel column.
class LabelZone : public EventZone {
 public:
  using EventZone::EventZone;

  Rect GetRect() const noexcept override { return {rect.x, rect.y, kLabelColumnWidth, rect.height}; }
  // The header strip at full width, or the left column below it.
  bool HitTest(Point point) const noexcept override;
  void UpdateColor(const ZoneColors& colors, bool hover, bool dimmed) override;
  void PaintBackground(Painter& painter, bool hover, bool dimmed, const Rect& clip) override;
  void PaintContent(Painter& painter, LockToken& token, const Rect& clip) override;
  void PaintFrame(Painter& painter, std::int32_t sides, const Rect& clip) override;

 private:
  // A parameter label's value below its header and, with room, its knob.
  void PaintValueKnob(Painter& painter, ColorValue ink, const Rect& clip);
};

class ParameterLabelZone final : public LabelZone {
 public:
  ParameterLabelZone() noexcept : LabelZone(EventZoneKind::kParameterLabel) {}
};

class SysExLabelZone final : public LabelZone {
 public:
  SysExLabelZone() noexcept : LabelZone(EventZoneKind::kSysExLabel) {}
};
