#pragma once
// Track templates: small projects that carry tracks with everything they
// refer to. Saving builds such a project from a track; loading merges one
// into an open project as one undoable step of the target arrangement: new
// tracks, an effect chain inserted above a track, or a track's effect chain
// replaced.

#include "core/project_lock.h"

class Arrangement;
class DatabaseObject;
class Project;
class Track;

// What a template saved from a track holds.
enum class TemplateMode : int {
  EffectTrack = 0,    // the effect track and a placeholder source
  EffectChain = 1,    // the chain above the source and a placeholder source
  Track = 2,          // the track with its children (also composite and group tracks)
  TrackAndEvents = 3  // the same with the events on them
};

// A new project (attached nowhere, owned by the caller) holding the
// "Template" arrangement with copies of the chosen tracks and of the
// device objects they use.
Project* BuildTemplateProject(LockToken& token, Track& track, TemplateMode mode);

// Merge a loaded template project into the arrangement's project. The
// template project stays the caller's to delete; objects move out of it.
void NewTrackFromTemplate(LockToken& token, Arrangement& arrangement, Track* track, DatabaseObject& templateProject);
void InsertEffectChainFromTemplate(LockToken& token, Arrangement& arrangement, Track& track,
                                   DatabaseObject& templateProject);
void ReplaceEffectChainFromTemplate(LockToken& token, Arrangement& arrangement, Track& track,
                                    DatabaseObject& templateProject);
