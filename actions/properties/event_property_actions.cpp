/*
 * Edits the fields of single marker, tempo, parameter and sound events, and the curves of two
 * crossfaded sound events. Each constructor copies the event's present values as the old set and
 * prepares the new one. The base class calls Write with one of the two sets inside an open scope,
 * and Write puts it into the event and reports the change. The actions keep plain pointers, so the
 * events must outlive them.
 */
#include "actions/properties/event_property_actions.h"

#include <memory>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

namespace {
// A std::wstring must not be built from a null pointer, so an event without text is recorded as
// having an empty one.
std::wstring TextOf(const wchar_t* text) { return text != nullptr ? std::wstring(text) : std::wstring(); }
constexpr std::uint8_t kSegmentMarker = 0x01;
constexpr std::uint8_t kMarkerTypeBits = 0x03;
}  // namespace

EditMarkerAction::EditMarkerAction(MarkerEvent* marker, std::wstring text, bool segment)
    : event_(marker),
      newText_(std::move(text)),
      newSegment_(segment),
      newLength_(segment ? marker->length : 0),
      oldText_(TextOf(marker->text)),
      oldSegment_((marker->flags & kMarkerTypeBits) != 0),
      oldLength_(marker->length) {
  SetName(GetText(text_id::edit_EditMarker));
}

void EditMarkerAction::Write(EventEditScope& scope, bool newValues) {
  event_->SetText((newValues ? newText_ : oldText_).c_str());
  // Both type bits are cleared before the segment bit is set, and the other flags pass through:
  // 0x05 becomes 0x04 for a plain marker and 0x05 again for a segment.
  event_->flags &= static_cast<std::uint8_t>(~kMarkerTypeBits);
  if (newValues ? newSegment_ : oldSegment_) event_->flags |= kSegmentMarker;
  event_->length = newValues ? newLength_ : oldLength_;
  scope.EventChanged(event_);
}

// Counts the halvings down to 1, the base-2 logarithm rounded down: 8 goes 4, 2, 1 and gives 3,
// while 6 goes 3, 1 and gives 2. Both 0 and 1 give 0.
std::uint8_t DenominatorExponent(std::uint8_t denominator) noexcept {
  std::uint8_t exponent = 0;
  for (unsigned d = denominator; d > 1; d >>= 1) ++exponent;
  return exponent;
}

EditTempoAction::EditTempoAction(TempoEvent* event, std::uint8_t numerator, std::uint8_t denominator,
                                 std::uint32_t tempo, std::uint8_t scaleRoot, std::int16_t scaleMask,
                                 std::wstring scaleName)
    : event_(event),
      new_{numerator, denominator, tempo, scaleRoot, scaleMask, std::move(scaleName)},
      old_{event->numerator, static_cast<std::uint8_t>(event->Denominator()), event->tempo, event->scaleRoot,
           event->scaleNotes, TextOf(event->text)} {
  SetName(GetText(text_id::edit_EditTempo));
}

void EditTempoAction::Write(EventEditScope& scope, bool newValues) {
  const Values& v = newValues ? new_ : old_;
  event_->numerator = v.numerator;
  event_->denominatorShift = DenominatorExponent(v.denominator);
  event_->tempo = v.tempo;
  event_->scaleRoot = v.scaleRoot;
  event_->scaleNotes = v.scaleMask;
  event_->SetText(v.scaleName.c_str());
  scope.EventChanged(event_);
  // An arrangement derives its tempo map from its tempo events, so the map is rebuilt after the
  // new values are in place and before the scope commits. Other owners skip this.
  if (scope.Object().GetType() == ObjectType::Arrangement) static_cast<Arrangement&>(scope.Object()).RebuildTempoMap(scope);
}

// Both values start as the event's current one, so the action changes nothing until a new value is
// stored in it. The unsigned copies keep the bit pattern: -1 is held as 0xFFFFFFFF and written
// back as -1.
EditParameterEventAction::EditParameterEventAction(ParamEvent* event)
    : event_(event),
      oldValue_(static_cast<std::uint32_t>(event->value)),
      newValue_(static_cast<std::uint32_t>(event->value)) {
  SetName(GetText(text_id::edit_EditParameterEvent));
}

void EditParameterEventAction::Write(EventEditScope& scope, bool newValues) {
  event_->value = static_cast<std::int32_t>(newValues ? newValue_ : oldValue_);
  scope.EventChanged(event_);
}

EditSoundEventNameAction::EditSoundEventNameAction(SoundEvent* event, std::wstring name)
    : event_(event), newName_(std::move(name)), oldName_(TextOf(event->name)) {
  SetName(L"Edit sound event name");
}

void EditSoundEventNameAction::Write(EventEditScope& scope, bool newValues) {
  event_->SetName((newValues ? newName_ : oldName_).c_str());
  scope.EventChanged(event_);
}

// The old fade is taken from the event here, so the action must be built before the event's fade
// is changed.
EditSoundEventFadeAction::EditSoundEventFadeAction(SoundEvent* event, const SoundEventFade& fade)
    : event_(event), old_(SoundEventFade::Of(*event)), new_(fade) {
  SetName(GetText(text_id::edit_EditSoundEventFade));
}

std::unique_ptr<EditSoundEventFadeAction> EditSoundEventFadeAction::WithCurve(SoundEvent* event,
                                                                              std::uint8_t (SoundEventFade::*curve)[2],
                                                                              std::uint8_t a, std::uint8_t b,
                                                                              std::uint32_t name) {
  // Starting from the event's present fade means that only the two bytes of the chosen curve
  // differ in the new set. The member pointer selects the fade-in or fade-out curve.
  SoundEventFade fade = SoundEventFade::Of(*event);
  (fade.*curve)[0] = a;
  (fade.*curve)[1] = b;
  auto action = std::make_unique<EditSoundEventFadeAction>(event, fade);
  // Replaces the general fade name set by the constructor with the one for this curve.
  action->SetName(GetText(name));
  return action;
}

std::unique_ptr<EditSoundEventFadeAction> EditSoundEventFadeAction::FadeInCurve(SoundEvent* event, std::uint8_t a,
                                                                                std::uint8_t b) {
  return WithCurve(event, &SoundEventFade::fadeInCurve, a, b, text_id::edit_EditFadeInCurve);
}

std::unique_ptr<EditSoundEventFadeAction> EditSoundEventFadeAction::FadeOutCurve(SoundEvent* event, std::uint8_t a,
                                                                                 std::uint8_t b) {
  return WithCurve(event, &SoundEventFade::fadeOutCurve, a, b, text_id::edit_EditFadeOutCurve);
}

void EditSoundEventFadeAction::Write(EventEditScope& scope, bool newValues) {
  (newValues ? new_ : old_).WriteTo(*event_);
  scope.EventChanged(event_);
}

EditCrossfadeCurvesAction::EditCrossfadeCurvesAction(SoundEvent* outgoing, SoundEvent* incoming, std::uint8_t a,
                                                     std::uint8_t b)
    : outgoing_(outgoing),
      incoming_(incoming),
      oldOutgoing_(SoundEventFade::Of(*outgoing)),
      oldIncoming_(SoundEventFade::Of(*incoming)),
      newOutgoing_(oldOutgoing_),
      newIncoming_(oldIncoming_) {
  SetName(GetText(text_id::edit_EditCrossfadeCurves));
  // The outgoing event gets the pair in reverse order: with a = 10 and b = 20, its fade-out curve
  // is {20, 10} and the incoming event's fade-in curve is {10, 20}.
  newOutgoing_.fadeOutCurve[0] = b;
  newOutgoing_.fadeOutCurve[1] = a;
  newIncoming_.fadeInCurve[0] = a;
  newIncoming_.fadeInCurve[1] = b;
}

void EditCrossfadeCurvesAction::Write(EventEditScope& scope, bool newValues) {
  (newValues ? newOutgoing_ : oldOutgoing_).WriteTo(*outgoing_);
  // Each event is reported on its own, and both lie in the same scope, so one step changes or
  // restores the two sides of the crossfade together.
  scope.EventChanged(outgoing_);
  (newValues ? newIncoming_ : oldIncoming_).WriteTo(*incoming_);
  scope.EventChanged(incoming_);
}
