#pragma once
// What the event-list code tells the playback engine about events it plays.

#include "core/project_lock.h"

class DatabaseObject;
struct Event;
struct ParamEvent;

// Stops every active player of the event at its current time and releases it.
void StopEventPlayers(LockToken& token, const Event* event);
// Re-synchronises the players of a Seq or Sound event; sound players also
// take the event's gain and pan (and re-derive fades while playing).
void UpdateEventPlayers(LockToken& token, const Event* event);
// Sends the value of a changed Param event of `object` at once to the device
// that plays its track, when the engine plays `object`, the event is not
// muted, its track is not silent and its parameter is set.
void PostParameterEventValue(const DatabaseObject& object, const ParamEvent& event);

// Linear gain of hundredths of a dB, 10^(gain / 100 / 20), and the pan
// -100..100 as 0..1.
float SoundEventLinearGain(int gainHundredths) noexcept;
float SoundEventPanPosition(int pan) noexcept;
