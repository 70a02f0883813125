// The hovered event box's outline, handles and readouts in the Tracks pane.
#include <algorithm>
#include <string>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/painter_curve_canvas.h"
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"
#include "regions/tracks/fade_envelope_lane.h"
#include "regions/tracks/hover_parts.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Draws the fade envelopes of sound boxes and, on the hovered box, a frame, handles and a text
// readout. PaintFadeEnvelopes handles the boxes of a row that are not hovered and works their
// geometry out through DescribeBox, while PaintHoverReadouts handles the hovered one from
// hoverZone_, hoverParts_ and hoverPart_, which must already be up to date. Both choose between
// the same two helpers, one for straight and one for shaped envelopes.
constexpr ColorValue kHoverBlack = 0x000000;
constexpr ColorValue kHoverWhite = 0xFFFFFF;
constexpr std::uint8_t kHandleAlpha = 64;
constexpr std::uint8_t kFadeLineAlpha = 128;
constexpr int kEnvelopeDarkening = 96;  // 159/255

// Entries count from one here but from zero in ThemeColorRef, so HoverPalette(6) resolves
// reference 5.
ColorValue HoverPalette(int entryFromOne) { return ResolveThemeColor(ThemeColorRef(entryFromOne - 1)); }

// An outlined handle, lit while the pointer is on it.
void PaintHandle(Painter& painter, const Rect& handle, bool pointed, const Rect& clip) {
  painter.DrawFrame(handle, kHoverBlack, clip);
  // The translucent fill is inset one pixel on each side so that it does not tint the frame: a
  // handle at x 10 with width 9 is filled from 11 with width 7.
  painter.FillRectClipped({handle.x + 1, handle.y + 1, handle.width - 2, handle.height - 2}, pointed ? kHoverWhite : kHoverBlack,
                          kHandleAlpha, clip);
}

// The readout's text for the handle under the pointer; empty for none.
std::wstring ReadoutText(const SourceEvent& event, int part, const Arrangement* arrangement) {
  // This comes before the sound check, so sequences get a name readout too. The event's own name
  // wins, and its source's name is the fallback.
  if (part == kNameBar) {
    if (event.name != nullptr && event.name[0] != 0) return event.name;
    const DatabaseObject* source = event.Source();
    return source != nullptr ? source->GetName() : std::wstring();
  }
  if (!event.IsSound() || arrangement == nullptr) return {};
  const auto& sound = static_cast<const SoundEvent&>(event);
  // The floor of 1 keeps the divisions below from dividing by zero. A fade of 22050 at a rate of
  // 44100 is passed on as 0.5.
  const double rate = std::max(1, arrangement->EffectiveSampleRate());
  switch (part) {
    case kVolumeHandle:
      return GainReadout(sound.gain);
    case kFadeInHandle:
      return LengthReadout(static_cast<double>(sound.fadeIn) / rate);
    case kFadeOutHandle:
      return LengthReadout(static_cast<double>(sound.fadeOut) / rate);
    default:
      return {};
  }
}

// A straight envelope: up over the fade-in, the gain's level, down over the
// fade-out.
void DrawFadeEnvelope(Painter& painter, const Rect& content, int fadeInEnd, int fadeOutStart, int level,
                      ColorValue color, const Rect& clip) {
  const int bottom = content.Bottom() - 1;
  painter.SetColor(color);
  painter.DrawLine({content.x, bottom}, {fadeInEnd, level}, clip, true);
  painter.DrawLine({fadeInEnd, level}, {fadeOutStart, level}, clip, true);
  painter.DrawLine({fadeOutStart, level}, {content.Right() - 1, bottom}, clip, true);
}

// A shaped envelope through the curve painter, from the event's envelope
// points mapped into its box.
void DrawShapedFadeEnvelope(Painter& painter, const HoverBox& described, const SoundEvent& sound, ColorValue color,
                            const Rect& clip) {
  // The lane is built anew for this one drawing; its colour has to be set before Draw.
  FadeEnvelopeLane envelope = MakeFadeEnvelopeLane(described.envelope, sound.position, sound.length,
                                                   described.content, described.gain, sound);
  envelope.lane.lineColor = color;
  PainterCurveCanvas canvas(painter);
  envelope.Draw(canvas, clip);
}

}  // namespace

void TracksRegion::PaintFadeEnvelopes(Painter& painter, LockToken& token, const Row& row, const Rect& clip) {
  const TracksRegionType* settings = Settings();
  const Track* track = row.GetTrack();
  // These checks do not apply to the hovered box, whose envelope is drawn even with showFadeCurves
  // off.
  if (settings == nullptr || !settings->showFadeCurves || track == nullptr || track->IsBounceEnabled()) return;
  for (const auto& zone : row.zones) {
    // The hovered box gets its envelope from PaintHoverReadouts, so drawing it here would double
    // it. The kind and null checks must stay ahead of the casts below.
    if (zone.get() == hoverZone_ || zone->Kind() != EventZoneKind::kSound || zone->GetEvent() == nullptr) continue;
    if (zone->rect.Right() < clip.x || zone->rect.x > clip.Right()) continue;
    const auto& box = static_cast<const SequenceZone&>(*zone);
    const auto& sound = static_cast<const SoundEvent&>(*box.GetEvent());
    // All three must be zero to skip the box; this also spares the DescribeBox call.
    if (sound.gain == 0 && sound.fadeIn == 0 && sound.fadeOut == 0) continue;
    const HoverBox described = DescribeBox(token, box);
    if (!described.fades) continue;
    const ColorValue color = DarkenColor(box.fillColor, kEnvelopeDarkening);
    // The straight form turns down at fadeOutX - 1, just as the hovered box uses its fade-out
    // handle's Right() - 1.
    if (HasShapedFade(sound))
      DrawShapedFadeEnvelope(painter, described, sound, color, clip);
    else
      DrawFadeEnvelope(painter, described.content, described.fadeInX, described.fadeOutX - 1,
                       VolumeLineY(described.content, described.gain), color, clip);
  }
}

void TracksRegion::PaintHoverReadouts(Painter& painter, LockToken& token, const Rect& clip) {
  // Labels have to be turned away before the cast to SequenceZone.
  if (hoverZone_ == nullptr || hoverZone_->IsLabel() || hoverZone_->GetEvent() == nullptr) return;
  const auto& zone = static_cast<const SequenceZone&>(*hoverZone_);
  // A box whose content is too low gets nothing at all, not even the frame.
  if (zone.rect.height - zone.headerHeight < MinimumRowHeight()) return;
  const auto& event = static_cast<const SourceEvent&>(*zone.GetEvent());
  const auto& parts = hoverParts_.rects;
  painter.DrawFrame(zone.rect, kHoverBlack, clip);
  const Rect content{zone.rect.x, zone.rect.y + zone.headerHeight, zone.rect.width,
                     zone.rect.height - zone.headerHeight};
  // This one check also covers the reads of the fade-out rectangle, so the two fade handles must
  // be present together.
  if (hoverParts_.Has(kFadeInHandle)) {
    const int in = parts[kFadeInHandle].x;
    const int out = parts[kFadeOutHandle].Right() - 1;
    if (event.IsSound() && HasShapedFade(static_cast<const SoundEvent&>(event)))
      DrawShapedFadeEnvelope(painter, DescribeBox(token, zone), static_cast<const SoundEvent&>(event), HoverPalette(6),
                             clip);
    else
      DrawFadeEnvelope(painter, content, in, out, hoverParts_.volumeY, HoverPalette(6), clip);
    for (const int x : {in, out})
      painter.FillRectClipped({x, content.y, 1, content.height}, kHoverBlack, kFadeLineAlpha, clip);
  }
  // Handles are painted after the envelope and fade lines, so they lie on top. A part numbered
  // below kFadeInHandle gets no handle here.
  for (int part = kFadeInHandle; part < kHoverPartCount; ++part)
    if (hoverParts_.Has(part)) PaintHandle(painter, parts[static_cast<std::size_t>(part)], part == hoverPart_, clip);

  if (hoverPart_ != kVolumeHandle && hoverPart_ != kFadeInHandle && hoverPart_ != kFadeOutHandle &&
      hoverPart_ != kNameBar)
    return;
  const std::wstring text = ReadoutText(event, hoverPart_, EditedArrangement(token));
  if (text.empty()) return;
  // The font must be selected before TextExtent, which measures with the current one.
  painter.SelectFont(GetEditorViewServices().normalFont);
  const PixelSize size = painter.TextExtent(text.data(), text.size());
  const Rect& lower = parts[kLeftLowerHandle];
  const bool composite = hoverParts_.Has(kNameBar);
  // With a name bar the text sits above the lower left handle, otherwise beside it. For a handle
  // at x 10, y 80, 8 pixels square, that gives bottom 78 and left 13, or bottom 86 and left 21.
  const int bottom = (composite ? lower.y : lower.Bottom()) - 2;
  int left = composite ? lower.x + 3 : lower.Right() + 3;
  switch (hoverPart_) {
    case kVolumeHandle:
      left = std::max(left, parts[kVolumeHandle].x + 3);
      break;
    case kFadeInHandle:
      left = std::max(left, parts[kFadeInHandle].x + 3);
      break;
    case kFadeOutHandle:
      // Right-aligned: a handle ending at 200 and a text 40 wide start the text at 157.
      left = parts[kFadeOutHandle].Right() - 3 - size.width;
      break;
    default:
      left = parts[kNameBar].x;
      break;
  }
  painter.SetColor(HoverPalette(zone.selected ? 6 : 4));
  Rect textClip = clip;
  IntersectRect(textClip, zone.rect);
  painter.DrawText({left, bottom - size.height, size.width, size.height}, textClip, kTextCenterHorizontally,
                   text.data(), text.size());
}
