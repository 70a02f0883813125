/*
 * Works out what an event's box or label says, how its parts are sized, which points hit it and
 * which colours it gets; the drawing itself is done elsewhere. A zone serves one event at a time:
 * Fill attaches the event, UpdateColor derives fillColor from the event, its track and the pointer
 * state, and Detach lets the event go. ContentColor and the background painting read fillColor, so
 * UpdateColor has to run after Fill and before them. The selected flag is a snapshot taken by
 * Fill, not a live query.
 */
#include "regions/tracks/event_zones.h"

#include <algorithm>
#include <fmt/xchar.h>

#include "editor/view/region.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "model/events/event.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"

namespace {

constexpr int kMutedBlend = 208;
constexpr int kHoverBlend = 96;
constexpr int kDimmedLightness = 30;

ColorValue Palette(int entryFromOne) { return ResolveThemeColor(ThemeColorRef(entryFromOne - 1)); }

}  // namespace

int LabelWidth(int textWidth, bool muted, int mutedIconWidth) noexcept {
  return std::max(kLabelColumnWidth, textWidth + (muted ? mutedIconWidth + 12 : 8));
}

int ChannelStripHeight(int contentHeight, int channels) noexcept {
  if (channels < 1) return contentHeight;
  // The channels - 1 separator pixels come off before the division: 41 rows for 2 channels give 40
  // / 2 = 20, made odd as 19. The minimum of 3 can make the strips taller together than the
  // content, so the painters stop at its bottom edge.
  int strip = (contentHeight - channels + 1) / channels;
  if (strip % 2 == 0) --strip;
  return std::max(strip, 3);
}

std::wstring SourceBoxText(const Event& event) {
  const auto& source = static_cast<const SourceEvent&>(event);
  std::wstring name;
  // An empty name counts as no name, so the source's name is used for it too.
  if (source.name != nullptr && source.name[0] != 0)
    name = source.name;
  else if (const DatabaseObject* object = source.Source())
    name = object->GetName();
  // The flag decides whether a factor is shown, not the factor's value.
  if ((event.flags & event_flags::kStretched) == 0) return name;
  const std::wstring factor = fmt::format(L"({:.2f})", source.stretch);
  return name.empty() ? factor : name + L" " + factor;
}

ZoneColors CurrentZoneColors() {
  const ColorSetup& setup = TimelineColors();
  ZoneColors colors;
  colors.mutedEvent = ShadeOf(ColorSetup::kPanelShades, -1);
  colors.hover = ShadeOf(ColorSetup::kSelectionLightShades, 1);
  colors.inactiveHeader = ResolveThemeColor(setup.groupTrackColor);
  colors.parameterHeader = ResolveThemeColor(setup.paramTrackColor);
  colors.trackColorStrength = setup.TrackHeaderColorOpacity;
  return colors;
}

// ---------------------------------------------------------------------------
// The base.

void EventZone::Fill(Region* owner, Event* event, const Rect& box, bool header, int height) noexcept {
  // Only the base fields are set here; settings of the derived zones, such as a ghost span or the
  // content rectangle, keep their values when a zone is filled again. The fill colour goes back to
  // its default until UpdateColor runs.
  owner_ = owner;
  event_ = event;
  rect = box;
  showHeader = header;
  headerHeight = height;
  selected = event != nullptr && event->IsSelected();
  fillColor = 0xFFFFFFFF;
}

void EventZone::Detach() noexcept { event_ = nullptr; }

Track* EventZone::GetTrack() const noexcept {
  return event_ != nullptr ? static_cast<Track*>(event_->GetTrack()) : nullptr;
}

bool EventZone::HitTest(Point point) const noexcept { return Inside(rect, point); }

bool EventZone::OwnerFocused() const noexcept { return owner_ != nullptr && owner_->IsFocused(); }

void EventZone::UpdateColor(const ZoneColors&, bool, bool) {}

ColorValue EventZone::HeaderColor(const ZoneColors& colors, bool dimmed) const {
  // Selection wins over the track's colours and returns before the dimming, so a selected header
  // stays at full strength. The palette entry depends on whether the owning region has the focus.
  if (selected) return Palette(OwnerFocused() ? 5 : 7);
  const Track* track = GetTrack();
  ColorValue color = Palette(1);
  if (track != nullptr) {
    if (track->IsGroupTrack() || track->IsCompositeTrack() || track->HasChildrenButNoChainChild())
      color = colors.inactiveHeader;
    else if (track->IsParameterTrack())
      color = colors.parameterHeader;
    if (colors.trackColorStrength != 0)
      color = BlendColors(color, track->Derived().displayColour, colors.trackColorStrength * 255 / 100);
  }
  return dimmed ? AdjustColorLightness(color, kDimmedLightness) : color;
}

namespace {

// The hover and dimmed rules that boxes and labels share.
ColorValue HoverAndDimmed(ColorValue color, const ZoneColors& colors, bool hover, bool dimmed, bool plainHover) {
  // A plain hover replaces the colour; otherwise the hover colour is mixed in, so that a selected
  // zone without a header still shows its selection under the pointer.
  if (hover) color = plainHover ? colors.hover : BlendColors(color, colors.hover, kHoverBlend);
  return dimmed ? AdjustColorLightness(color, kDimmedLightness) : color;
}

bool IsSilenced(const Event& event, const Track* track) {
  return event.IsMuted() || (track != nullptr && track->silent);
}

}  // namespace

// ---------------------------------------------------------------------------
// Boxes.

void SequenceZone::UpdateColor(const ZoneColors& colors, bool hover, bool dimmed) {
  if (event_ == nullptr) return;
  const Track* track = GetTrack();
  const auto& source = static_cast<const SourceEvent&>(*event_);
  // An event without a source or a track starts from the muted colour.
  ColorValue color = source.Source() != nullptr && track != nullptr ? track->Derived().displayColour : colors.mutedEvent;
  if (IsSilenced(*event_, track)) color = BlendColors(color, colors.mutedEvent, kMutedBlend);
  // This follows the muted blend so that selection replaces it. With a header shown, the header
  // carries the selection colour and the body keeps the track's.
  if (selected && !showHeader) color = Palette(OwnerFocused() ? 5 : 7);
  fillColor = HoverAndDimmed(color, colors, hover, dimmed, !selected || showHeader);
}

ColorValue SequenceZone::ContentColor() const {
  if (explicitContentColor != 0xFFFFFFFF) return explicitContentColor;
  const ColorValue text = selected && !showHeader ? Palette(OwnerFocused() ? 6 : 8) : Palette(4);
  int amount = 128;
  // A larger amount moves the ink closer to the fill, so the waveform of a silenced sound looks
  // fainter than the usual half-way mix.
  if (Kind() == EventZoneKind::kSound && event_ != nullptr && IsSilenced(*event_, GetTrack())) amount = 224;
  return BlendColors(text, ResolveThemeColor(fillColor), amount);
}

void SoundZone::Detach() noexcept {
  EventZone::Detach();
  // PaintContent only resizes this list, which would keep the old painters when the zone gets
  // another event.
  waveforms_.clear();
}

// ---------------------------------------------------------------------------
// Labels.

bool LabelZone::HitTest(Point point) const noexcept {
  const Rect header{rect.x, rect.y, rect.width, headerHeight};
  const Rect column{rect.x, rect.y + headerHeight, kLabelColumnWidth, rect.height - headerHeight};
  // The area right of the column and below the header is no hit, even though it lies inside rect.
  return Inside(header, point) || Inside(column, point);
}

void LabelZone::UpdateColor(const ZoneColors& colors, bool hover, bool dimmed) {
  if (event_ == nullptr) return;
  const Track* track = GetTrack();
  ColorValue color = track != nullptr ? track->Derived().displayColour : colors.mutedEvent;
  if (IsSilenced(*event_, track)) color = BlendColors(color, colors.mutedEvent, kMutedBlend);
  if (selected && !showHeader) color = Palette(OwnerFocused() ? 5 : 7);
  fillColor = HoverAndDimmed(color, colors, hover, dimmed, !selected || showHeader);
}

std::wstring LabelText(const Event& event) {
  if (event.IsParam()) {
    const DatabaseObject* parameter = static_cast<const ParamEvent&>(event).GetParameter();
    return parameter != nullptr ? parameter->GetName() : std::wstring();
  }
  if (event.Kind() == EventKind::SysEx) return static_cast<const SysExEvent&>(event).GetManufacturerName();
  return {};
}

EventZoneKind ZoneKindOf(const Event& event) {
  switch (event.Kind()) {
    case EventKind::Seq:
      return EventZoneKind::kSequence;
    case EventKind::Sound:
      return EventZoneKind::kSound;
    case EventKind::Param:
      return EventZoneKind::kParameterLabel;
    default:
      // Every other kind lands here, a note included, so HasEventZone has to be asked first.
      return EventZoneKind::kSysExLabel;
  }
}

bool HasEventZone(const Event& event) {
  return event.IsSource() || event.IsParam() || event.Kind() == EventKind::SysEx;
}

bool Inside(const Rect& r, Point p) noexcept {
  return p.x >= r.x && p.x < r.Right() && p.y >= r.y && p.y < r.Bottom();
}
