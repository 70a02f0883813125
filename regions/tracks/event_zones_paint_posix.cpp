// The host tree has no device contexts: zones paint nothing.
#include "regions/tracks/event_zones.h"

// These bodies stand in for the drawing ones of the Win32 source, and a build links one set or the
// other. PaintValueKnob needs none here, because only the drawing version of
// LabelZone::PaintContent calls it.
void EventZone::PaintFrame(Painter&, std::int32_t, const Rect&) {}
void SequenceZone::PaintBackground(Painter&, bool, bool, const Rect&) {}
void SequenceZone::PaintHeaderText(Painter&, const Rect&) {}
void SequenceZone::PaintContent(Painter&, LockToken&, const Rect&) {}
void SoundZone::PaintBackground(Painter&, bool, bool, const Rect&) {}
void SoundZone::PaintContent(Painter&, LockToken&, const Rect&) {}
void LabelZone::PaintBackground(Painter&, bool, bool, const Rect&) {}
void LabelZone::PaintContent(Painter&, LockToken&, const Rect&) {}
void LabelZone::PaintFrame(Painter&, std::int32_t, const Rect&) {}
