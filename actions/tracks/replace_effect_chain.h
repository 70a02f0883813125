#pragma once
// Replaces the effect chain above a source track with copies of a
// clipboard's tracks, as steps of a compound action.

#include "core/project_lock.h"

class CompoundAction;
class ObjectClipboard;
class Track;

// Deletes the tracks of the chain above the source one by one, then puts
// copies of the clipboard's non-parameter tracks (up to its track depth),
// in order, above the source as new parents. The fader values of the old
// chain stay with the new one: the new chain's fader track gets the old
// fader track's gain, send and pan, and the source track takes the fader
// switches and meter flags of the clipboard's placeholder source track
// (the clipboard track after the chain).
void ReplaceEffectChain(LockToken& token, Track& source, CompoundAction* compound, const ObjectClipboard& clipboard);
