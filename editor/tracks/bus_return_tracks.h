#pragma once
// Return tracks for buses: a track that sends to a bus (a bus mapping with
// audio channels and an audio output layout) is offered a track that plays
// the bus back (a bus mapping of the same bus index with audio channels and
// an audio input layout) when the arrangement has none yet.

#include <functional>
#include <string>

#include "core/project_lock.h"

class DatabaseObject;
class ObjectRef;
class Track;

// Whether a device map sends to a bus or returns one.
bool IsBusSend(const DatabaseObject* map) noexcept;
bool IsBusReturn(const DatabaseObject* map) noexcept;

// The track, when its device map sends to a bus that no track of the
// arrangement returns yet and the project has a mapping that returns it;
// none otherwise (also for a track of the master chain).
Track* FindMissingBusReturn(const Track& track);

// Puts a yes/no question to the user: the id of the button pressed (6 yes,
// 7 no).
using BusReturnQuestion = std::function<int(const std::wstring& caption, const std::wstring& text)>;
inline constexpr int kBusReturnYes = 6;
inline constexpr int kBusReturnNo = 7;
// The program's message box with the question icon (windows tree); no in
// the host tree.
int AskBusReturnQuestion(const std::wstring& caption, const std::wstring& text);

// Asks whether the return track of the linked track's bus should be made,
// and makes it on yes. Takes the project lock by itself; the caller holds
// none. An empty question uses AskBusReturnQuestion.
void OfferBusReturnTrack(ObjectRef& track, const BusReturnQuestion& ask = {});

// One undo step "New '<return>' track": a track playing the project's first
// mapping that returns the send track's bus, with gain, pan and a peak meter,
// automatic solo and an empty effect track above it, after the last chain
// that returns a bus (else as the first track under the send's top-level
// track). Nothing when a track already returns the bus.
void CreateBusReturnTrack(LockToken& token, Track& track);
