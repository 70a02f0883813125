#pragma once
// Single-field edits of markers, tempo events, parameter events and Sound
// events, as the property dialogs and the tracks region make them.

#include <cstdint>
#include <memory>
#include <string>

#include "actions/properties/event_field_action.h"
#include "model/events/sound_event_fade.h"

struct Event;
struct MarkerEvent;
struct TempoEvent;
struct ParamEvent;
struct SoundEvent;

// The text and the type (segment or cue marker) of a marker.
class EditMarkerAction : public EventFieldAction {
 public:
  EditMarkerAction(MarkerEvent* marker, std::wstring text, bool segment);

 protected:
  void Write(EventEditScope& scope, bool newValues) override;

 private:
  MarkerEvent* event_;
  std::wstring newText_;
  bool newSegment_;
  std::int64_t newLength_;
  std::wstring oldText_;
  bool oldSegment_;
  std::int64_t oldLength_;
};

// Time signature, tempo and scale of a tempo event; an arrangement's tempo
// map follows before the views hear of the change.
class EditTempoAction : public EventFieldAction {
 public:
  EditTempoAction(TempoEvent* event, std::uint8_t numerator, std::uint8_t denominator, std::uint32_t tempo,
                  std::uint8_t scaleRoot, std::int16_t scaleMask, std::wstring scaleName);

 protected:
  void Write(EventEditScope& scope, bool newValues) override;

 private:
  struct Values {
    std::uint8_t numerator;
    std::uint8_t denominator;  // the value, 1 << exponent
    std::uint32_t tempo;
    std::uint8_t scaleRoot;
    std::int16_t scaleMask;
    std::wstring scaleName;
  };
  TempoEvent* event_;
  Values new_;
  Values old_;
};

// The denominator exponent of a denominator value: how often it can be
// halved while it is greater than 1.
std::uint8_t DenominatorExponent(std::uint8_t denominator) noexcept;

// The value of a parameter event; the caller stores the wanted value with
// SetNewValue before it performs the action.
class EditParameterEventAction : public EventFieldAction {
 public:
  explicit EditParameterEventAction(ParamEvent* event);
  void SetNewValue(std::uint32_t value) noexcept { newValue_ = value; }

 protected:
  void Write(EventEditScope& scope, bool newValues) override;

 private:
  ParamEvent* event_;
  std::uint32_t oldValue_;
  std::uint32_t newValue_;
};

class EditSoundEventNameAction : public EventFieldAction {
 public:
  EditSoundEventNameAction(SoundEvent* event, std::wstring name);

 protected:
  void Write(EventEditScope& scope, bool newValues) override;

 private:
  SoundEvent* event_;
  std::wstring newName_;
  std::wstring oldName_;
};

// The whole fade block of a Sound event; also the fade-curve menu's edit,
// named for the fade-in or fade-out curve.
class EditSoundEventFadeAction : public EventFieldAction {
 public:
  EditSoundEventFadeAction(SoundEvent* event, const SoundEventFade& fade);
  // A live drag changes the values the action writes and redoes it again.
  const SoundEventFade& NewFade() const noexcept { return new_; }
  void SetNewFade(const SoundEventFade& fade) noexcept { new_ = fade; }
  static std::unique_ptr<EditSoundEventFadeAction> FadeInCurve(SoundEvent* event, std::uint8_t a, std::uint8_t b);
  static std::unique_ptr<EditSoundEventFadeAction> FadeOutCurve(SoundEvent* event, std::uint8_t a, std::uint8_t b);

 protected:
  void Write(EventEditScope& scope, bool newValues) override;

 private:
  static std::unique_ptr<EditSoundEventFadeAction> WithCurve(SoundEvent* event, std::uint8_t (SoundEventFade::*curve)[2],
                                                             std::uint8_t a, std::uint8_t b, std::uint32_t name);

  SoundEvent* event_;
  SoundEventFade old_;
  SoundEventFade new_;
};

// The curves of a crossfade: the incoming event fades in with (a, b), the
// outgoing one fades out with the mirrored pair (b, a).
class EditCrossfadeCurvesAction : public EventFieldAction {
 public:
  EditCrossfadeCurvesAction(SoundEvent* outgoing, SoundEvent* incoming, std::uint8_t a, std::uint8_t b);

 protected:
  void Write(EventEditScope& scope, bool newValues) override;

 private:
  SoundEvent* outgoing_;
  SoundEvent* incoming_;
  SoundEventFade oldOutgoing_;
  SoundEventFade oldIncoming_;
  SoundEventFade newOutgoing_;
  SoundEventFade newIncoming_;
};
