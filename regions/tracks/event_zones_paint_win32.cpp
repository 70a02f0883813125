// How the zones draw themselves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/text/number_format.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/knobs/control_image.h"
#include "gui/knobs/curve_painter.h"
#include "gui/knobs/painter_curve_canvas.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/objects/object_type.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/note_map.h"
#include "model/tracks/track.h"
#include "regions/tracks/event_zones.h"
#include "regions/tracks/label_knob.h"
#include "regions/tracks/track_curve_lane.h"

namespace {

constexpr std::uint8_t kBodyLineAlpha = 128;
constexpr std::uint8_t kNamePlateAlpha = 160;
constexpr int kSeparatorDarkening = 32;

// Draws a mark vertically centred in a strip; returns the x after it.
int PaintMark(Painter& painter, Bitmap& mark, int x, const Rect& strip, const Rect& clip) {
  Rect area = clip;
  // A mark outside the clip still advances x, so the mark after it keeps its place whichever part
  // of the strip is being repainted.
  if (!IntersectRect(area, strip)) return x + mark.width;
  painter.DrawBitmapPart({x, strip.y + (strip.height - mark.height) / 2}, area, mark, 255);
  return x + mark.width;
}

ColorValue Palette(int entryFromOne) { return ResolveThemeColor(ThemeColorRef(entryFromOne - 1)); }

void DrawLine(Painter& painter, const Rect& rect, ColorValue color, std::uint8_t alpha, const Rect& clip) {
  painter.FillRectClipped(rect, color, alpha, clip);
}

// Where a miniature's notes go: the row of a pitch (negative: not shown)
// and the bars' height.
struct NoteRows {
  int barHeight = 1;
  std::function<int(int)> rowOf;
};

// A pitch window: an octave-aligned span of 48 to 96 pitches around the
// notes' mean pitch.
NoteRows PitchWindowRows(int meanPitch, int h) {
  // For a height of 60 and a mean pitch of 60, the span is 60 and low is 12 * ((60 - 30 + 6) / 12)
  // = 36, so the window runs from 36 to 96. Pitch 60 then lands on row 36 * 59 / 60 = 35. Pitches
  // above the window stick to the top row and those below it to the bottom row.
  const int span = std::clamp(12 * (h / 12), 48, 96);
  const int low = meanPitch <= span / 2 ? 0 : 12 * ((meanPitch - span / 2 + 6) / 12);
  const int high = low + span;
  return {std::clamp(h / span, 1, 5),
          [=](int pitch) { return pitch >= low ? std::max(0, (high - pitch) * (h - 1) / span) : h - 1; }};
}

// A drum-mode track: one row per row of its note map (128 without one),
// the notes the map hides left out.
NoteRows NoteMapRows(const NoteMap* map, int h) {
  const int rows = map != nullptr ? std::max(map->RowCount(), 1) : 128;
  // Rows grow to at most 10 pixels. From 4 pixels on, one of them is the gap between bars: a
  // height of 100 with 16 rows gives 6 pixels a row and bars of 5, so row 3 starts at 18. Below 2
  // pixels a row, bars are 2 high and positions are scaled instead: with 128 rows, row 64 of a
  // height of 100 starts at 50.
  const int k = std::min(h / rows, 10);
  const int bar = k <= 1 ? 2 : k <= 3 ? k : k - 1;
  const int pitch = k > 3 ? bar + 1 : bar;
  return {bar, [=](int note) {
            // Without a map the highest note takes the top row.
            int row = 127 - note;
            if (map != nullptr) {
              const std::uint8_t mapped = map->RowOf(note);
              // This test comes before the value is used as a row, since a hidden note would
              // otherwise be drawn. The caller skips negative rows.
              if (mapped == NoteMap::kNoRow) return -1;
              row = mapped;
            }
            // A mapped row past the map's row count is drawn as the lowest bar rather than outside
            // the content.
            if (row >= rows) return std::max(h - bar, 0);
            return k < 2 ? h * row / rows : row * pitch;
          }};
}

// Where a box plays its sequence: its event's span, or a ghost's own.
PlayedSpan BoxSpan(const SequenceZone& zone) {
  const auto& event = static_cast<const SourceEvent&>(*zone.GetEvent());
  const SequenceZone::Span& ghost = zone.ghostSpan;
  if (ghost.length == 0) return PlayedSpanOf(event);
  // A ghost brings its own position, length and stretch but starts at the same place in the source
  // as its event.
  return {ghost.position, ghost.length, event.sourceOffset, ghost.stretch};
}

// The notes of a played sequence, one bar per note.
void PaintNoteMiniature(Painter& painter, LockToken& token, const EditorView& view, const SequenceZone& zone,
                        const Sequence& source, const Rect& content, ColorValue color, const Rect& clip) {
  const PlayedSpan span = BoxSpan(zone);
  const double stretch = span.stretch;
  const std::int64_t position = span.position;
  const std::int64_t length = span.length;
  const std::int64_t from = span.sourceOffset;
  // The played range in source time is the length on the track with the stretch taken out: a
  // length of 2000 at stretch 2 from offset 100 ends at 1100. The stretch is a divisor here and
  // must not be 0.
  const std::int64_t to = from + static_cast<std::int64_t>(length / stretch);
  long sum = 0;
  int count = 0;
  // The first pass only finds the mean pitch for the pitch window. It stops at the first event at
  // or past the end, which relies on the sequence being in position order. Notes that begin before
  // the range but still sound in it count as well.
  for (const Event* e = source.FirstEvent(); e != nullptr && e->position < to; e = source.NextEvent(e)) {
    if (!e->IsNote() || e->End() <= from) continue;
    sum += static_cast<const NoteEvent*>(e)->note;
    ++count;
  }
  // Leaving here keeps the mean from dividing by 0 and the row calculations from getting an empty
  // height.
  if (count == 0 || content.height <= 0) return;
  const Track* track = zone.GetTrack();
  const NoteRows rows = track != nullptr && track->Properties().drumMapMode
                            ? NoteMapRows(track->GetNoteMap(), content.height)
                            : PitchWindowRows(static_cast<int>(sum / count), content.height);
  Rect area = content;
  if (!IntersectRect(area, clip)) return;
  const auto column = [&](std::int64_t sourceTime) {
    // Source time goes back to track time: with position 5000, range start 100 and stretch 2,
    // source time 600 becomes 6000. An event in the outer object is then placed directly as a view
    // time.
    const std::int64_t time = position + static_cast<std::int64_t>((sourceTime - from) * stretch);
    return zone.onViewAxis ? view.TimeToX(time) : view.ObjectTimeToX(token, time);
  };
  for (const Event* e = source.FirstEvent(); e != nullptr && e->position < to; e = source.NextEvent(e)) {
    if (!e->IsNote() || e->End() <= from) continue;
    const int row = rows.rowOf(static_cast<const NoteEvent*>(e)->note);
    if (row < 0) continue;
    const int x0 = column(std::max(e->position, from));
    // The bar is cut to the played range, and a note too short for the zoom still gets one pixel.
    const int x1 = std::max(column(std::min(e->End(), to)), x0 + 1);
    painter.FillSolidRect({x0, content.y + row, x1 - x0, rows.barHeight}, color, area);
  }
}

// A curve sequence's box: the track's flattened curve over the box's
// visible columns, or, when the track has none (or the box is a ghost of
// other times), the sequence's own points between the columns' times.
void PaintCurveMiniature(Painter& painter, LockToken& token, const EditorView& view, const SequenceZone& zone,
                         const Sequence& source, const Rect& clip) {
  const Rect& content = zone.content;
  // The lane is limited to the box's columns inside the time area, so a box that reaches far
  // beyond the pane costs no more than its visible part.
  const int from = std::max(content.x, view.FirstColumn());
  const int to = std::min(content.Right(), view.FirstColumn() + view.TimeAreaWidth());
  Rect area{from, content.y, to - from, content.height};
  if (!IntersectRect(area, clip)) return;
  PainterCurveCanvas canvas(painter);
  Track* track = zone.GetTrack();
  // The track's curve lies at the event's stored times, which a ghost does not share. When curves
  // are switched off or DrawTrackCurve reports false, the sequence's own points are drawn below.
  if (zone.showCurves && track != nullptr && zone.ghostSpan.length == 0) {
    CurvePainter lane = TimeAreaCurveLane(view, zone.onViewAxis, content);
    lane.lineColor = zone.ContentColor();
    if (DrawTrackCurve(canvas, token, *track, lane, area)) return;
  }
  const auto objectTime = [&](int x) {
    // The fallback lane compares the edges with the played span, so they must be on the same axis
    // as the event: view times for the outer object, converted ones for the edited object.
    const std::int64_t time = view.XToTime(x);
    return zone.onViewAxis ? time : view.FromViewTime(token, time);
  };
  std::optional<CurvePainter> lane = SourceCurveLane(BoxSpan(zone), from, to, objectTime(from), objectTime(to), content);
  if (!lane) return;
  lane->lineColor = zone.ContentColor();
  lane->showPointMarks = zone.showCurvePoints;
  const Parameter* parameter = track != nullptr ? CurveParameterOf(*track) : nullptr;
  const DeviceMap* device = track != nullptr ? CurveDeviceOf(*track) : nullptr;
  lane->DrawCurve(canvas, token, source, parameter, device, area);
}

}  // namespace

void EventZone::PaintFrame(Painter& painter, std::int32_t sides, const Rect& clip) {
  DrawOuterShade(painter, sides, rect, clip);
}

// ---------------------------------------------------------------------------
// Boxes.

void SequenceZone::PaintBackground(Painter& painter, bool /*hover*/, bool dimmed, const Rect& clip) {
  const ColorValue fill = ResolveThemeColor(fillColor);
  if (headerHeight == 0) {
    painter.FillSolidRect(rect, fill, clip);
    return;
  }
  // A box shorter than its header gives the header its whole height, which leaves the body 0 rows
  // rather than a negative number.
  const int header = std::min(headerHeight, rect.height);
  painter.FillSolidRect({rect.x, rect.y, rect.width, header}, HeaderColor(CurrentZoneColors(), dimmed), clip);
  const Rect body{rect.x, rect.y + header, rect.width, rect.height - header};
  painter.FillSolidRect(body, fill, clip);
  DrawLine(painter, {body.x, body.y, body.width, 1}, 0, kBodyLineAlpha, clip);
}

void SequenceZone::PaintHeaderText(Painter& painter, const Rect& clip) {
  if (!showName || event_ == nullptr) return;
  // Without a header strip, the name lies over the top of the content in at most 18 rows.
  const Rect strip{rect.x, rect.y, rect.width, headerHeight != 0 ? headerHeight : std::min(rect.height, 18)};
  Rect visible = strip;
  if (!IntersectRect(visible, clip)) return;
  const std::wstring text = SourceBoxText(*event_);
  if (text.empty()) return;
  // The font has to be selected before the text is measured, because the width places the name
  // plate and the marks.
  painter.SelectFont(GetEditorViewServices().normalFont);
  const int width = painter.TextWidth(text.data(), text.size());
  Rect box = strip;
  IntersectRect(box, rect);
  // Over bare content the name gets a translucent plate in the fill colour. It starts 2 pixels
  // before the text and ends 2 after it.
  if (headerHeight == 0)
    painter.FillRectClipped({rect.x + 2, strip.y + 2, width + 4, strip.height - 4}, ResolveThemeColor(fillColor),
                            kNamePlateAlpha, box);
  const ColorValue ink = selected && headerHeight == 0 ? Palette(OwnerFocused() ? 6 : 8) : Palette(4);
  painter.SetColor(ink);
  Rect textClip = clip;
  IntersectRect(textClip, box);
  painter.DrawText({rect.x + 4, strip.y, rect.width - 4, strip.height}, textClip, kTextCenterVertically, text.data(),
                   text.size());
  if (!showIcons) return;
  // The marks follow the text: a source other events play too, a muted event.
  const auto& source = static_cast<const SourceEvent&>(*event_);
  // A source that is not a sequence gives null here and gets no shared-source mark.
  const auto* played = dynamic_cast<const Sequence*>(source.Source());
  // The text starts 4 pixels in, so the marks begin 4 pixels after its end. For a box at 100 and a
  // text 60 wide, the text ends at 164 and the first mark starts at 168.
  int x = rect.x + width + 8;
  if (played != nullptr && played->GetSourceUserCount() >= 2)
    x = PaintMark(painter, ProgramSkin().sharedSourceIcon, x, strip, textClip) + 1;
  if (event_->IsMuted()) PaintMark(painter, ProgramSkin().mutedIcon, x, strip, textClip);
}

void SequenceZone::PaintContent(Painter& painter, LockToken& token, const Rect& clip) {
  if (event_ == nullptr) return;
  const auto& source = static_cast<const SourceEvent&>(*event_);
  const DatabaseObject* object = source.Source();
  const EditorView* view = owner_ != nullptr ? owner_->View() : nullptr;
  // The type is tested before the cast below. Without a view there is no time axis to place
  // content on, yet the name is still drawn.
  if (content.height > 0 && view != nullptr && object != nullptr && object->GetType() == ObjectType::Sequence) {
    const auto& sequence = static_cast<const Sequence&>(*object);
    Rect area = content;
    if (sequence.GetKind() == SequenceKind::Curve)
      PaintCurveMiniature(painter, token, *view, *this, sequence, clip);
    else if (IntersectRect(area, clip))
      PaintNoteMiniature(painter, token, *view, *this, sequence, content, ContentColor(), area);
  }
  // The name comes last so that it and its plate lie over the notes or curve.
  PaintHeaderText(painter, clip);
}

void SoundZone::PaintBackground(Painter& painter, bool hover, bool dimmed, const Rect& clip) {
  SequenceZone::PaintBackground(painter, hover, dimmed, clip);
  if (!showChannels || event_ == nullptr) return;
  const DatabaseObject* object = static_cast<const SourceEvent&>(*event_).Source();
  if (object == nullptr || object->GetType() != ObjectType::Sound) return;
  const int channels = static_cast<const Sound&>(*object).GetChannelCount();
  if (channels < 2 || content.height <= 0) return;
  // PaintContent places its strips with the same height, so the lines fall into the gaps: with
  // strips of 19 rows, the first covers rows 0 to 18, the line is row 19 and the second strip
  // starts at row 20.
  const int strip = ChannelStripHeight(content.height, channels);
  const ColorValue line = DarkenColor(ResolveThemeColor(fillColor), kSeparatorDarkening);
  for (int k = 1; k < channels; ++k) {
    const int y = content.y + k * (strip + 1) - 1;
    if (y >= content.Bottom()) break;
    painter.FillSolidRect({content.x, y, content.width, 1}, line, clip);
  }
}

void SoundZone::PaintContent(Painter& painter, LockToken& token, const Rect& clip) {
  if (event_ == nullptr) return;
  const auto& event = static_cast<const SoundEvent&>(*event_);
  const DatabaseObject* object = event.Source();
  const EditorView* view = owner_ != nullptr ? owner_->View() : nullptr;
  if (content.height > 0 && view != nullptr && object != nullptr && object->GetType() == ObjectType::Sound) {
    const auto& sound = static_cast<const Sound&>(*object);
    const int channels = sound.GetChannelCount();
    // There is one painter per channel, kept from one paint to the next until Detach.
    waveforms_.resize(static_cast<std::size_t>(std::max(channels, 0)));
    // The waveforms below share this mapping through a pointer, so its view and axis must be set
    // before they paint. The zone cannot be copied, which keeps the pointer valid as long as the
    // zone lives.
    mapping_.SetView(view);
    mapping_.SetOuterAxis(onViewAxis);
    // With showChannels off the strip fills the content, so the second channel's top falls past
    // the bottom and the loop ends: only the first channel is drawn.
    const int strip = showChannels && channels > 1 ? ChannelStripHeight(content.height, channels) : content.height;
    const int left = std::max(content.x, view->FirstColumn());
    const int right = std::min(content.Right(), view->FirstColumn() + view->TimeAreaWidth());
    for (int k = 0; k < channels && right > left; ++k) {
      const int top = content.y + k * (strip + 1);
      if (top >= content.Bottom()) break;
      WaveformPainter& waveform = waveforms_[std::size_t(k)];
      waveform.SetMapping(&mapping_);
      // The last strip is cut at the content's bottom, since the minimum strip height can exceed
      // the room left.
      waveform.SetRect({left, top, right - left, std::min(strip, content.Bottom() - top)});
      waveform.color = ContentColor();
      waveform.Paint(painter, token, sound, k, &event, clip);
    }
  }
  PaintHeaderText(painter, clip);
}

// ---------------------------------------------------------------------------
// Labels.

void LabelZone::PaintBackground(Painter& painter, bool /*hover*/, bool dimmed, const Rect& clip) {
  painter.FillSolidRect({rect.x, rect.y, rect.width, headerHeight}, HeaderColor(CurrentZoneColors(), dimmed), clip);
  // This is the same column that HitTest accepts, so the coloured shape and the clickable one must
  // change together.
  const Rect column{rect.x, rect.y + headerHeight, kLabelColumnWidth, rect.height - headerHeight};
  painter.FillSolidRect(column, ResolveThemeColor(fillColor), clip);
  DrawLine(painter, {column.x, column.y, column.width, 1}, 0, kBodyLineAlpha, clip);
}

void LabelZone::PaintContent(Painter& painter, LockToken& /*token*/, const Rect& clip) {
  if (event_ == nullptr || rect.width <= 6 || rect.x + 4 < clip.x || rect.x + 4 >= clip.Right()) return;
  const bool selectedInk = selected && !showHeader;
  const ColorValue ink = selectedInk ? Palette(OwnerFocused() ? 6 : 8) : Palette(4);
  const std::wstring text = LabelText(*event_);
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(ink);
  painter.DrawText({rect.x + 4, rect.y, rect.width - 4, headerHeight}, clip, kTextCenterVertically, text.data(),
                   text.size());
  if (event_->IsMuted()) {
    const int width = painter.TextWidth(text.data(), text.size());
    // LabelWidth leaves room for this place: with a text of 40 and an icon of 10 the muted label
    // is 62 wide, and the icon covers 48 to 58, leaving 4 pixels at the end.
    PaintMark(painter, ProgramSkin().mutedIcon, rect.x + width + 8, {rect.x, rect.y, rect.width, headerHeight}, clip);
  }
  if (Kind() == EventZoneKind::kParameterLabel) PaintValueKnob(painter, ink, clip);
}

void LabelZone::PaintValueKnob(Painter& painter, ColorValue ink, const Rect& clip) {
  const Parameter* parameter = KnobParameter(*event_);
  // The value needs a parameter to be read against and at least 4 rows below the header.
  if (parameter == nullptr || rect.height < headerHeight + 4) return;
  const std::int32_t stored = static_cast<const ParamEvent&>(*event_).value;
  wchar_t value[16];
  // The value is shown relative to the parameter's zero: a stored 20 with a zero offset of 64
  // reads as -44. The knob further down takes the stored value unchanged.
  const int length = FormatDecimal(stored - parameter->GetZeroOffset(), value);
  const std::optional<LabelKnob> place = LabelKnobOf(rect, LabelKnobBandTop());
  // With a knob the value takes the line above it, else the whole column.
  const int top = rect.y + headerHeight + 2;
  // A negative length from the formatter becomes 0, as the conversion to an unsigned size would
  // turn it into a huge count.
  const int line = painter.TextExtent(value, static_cast<std::size_t>(std::max(length, 0))).height;
  const Rect column{rect.x, top, kLabelColumnWidth, place ? line : rect.Bottom() - top};
  painter.SetColor(ink);
  painter.DrawText(column, clip, kTextCenterHorizontally | kTextCenterVertically, value,
                   static_cast<std::size_t>(std::max(length, 0)));
  if (!place) return;
  ControlImage knob;
  knob.SetRange(*parameter, stored);
  // SetRange must come first, because the limits used here are the ones it sets. A zero offset
  // outside the range is moved to the nearer end, so the knob's origin lies on its scale.
  knob.origin = std::clamp(parameter->GetZeroOffset(), knob.minimum, knob.maximum);
  knob.SetSize(place->center, place->radius);
  const ColorSetup& colors = TimelineColors();
  knob.color = colors.shadeSets[ColorSetup::kPanelShades][1];
  knob.DrawFrame(painter, stored, clip, colors);
}

void LabelZone::PaintFrame(Painter& painter, std::int32_t /*sides*/, const Rect& clip) {
  // The given sides are ignored, since a label's outline is not its rectangle. The header is
  // framed on every side and the column on three, starting one row lower because the header's
  // bottom shade takes the row between them.
  DrawOuterShade(painter, kShadeAllSides, {rect.x, rect.y, rect.width, headerHeight}, clip);
  DrawOuterShade(painter, kShadeLeft | kShadeBottom | kShadeRight,
                 {rect.x, rect.y + headerHeight + 1, kLabelColumnWidth, rect.height - headerHeight - 1}, clip);
}
