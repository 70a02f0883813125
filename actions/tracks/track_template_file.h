#pragma once
// Track templates kept in project files: saving writes the template built
// from a track to a file; inserting reads such a file and merges it into the
// arrangement's project as one undoable step.

#include <string>

#include "actions/tracks/track_templates.h"
#include "core/files/file_status.h"
#include "core/project_lock.h"

// Builds the template of the track, writes it to path (an existing file is
// replaced only when the whole write succeeded) and destroys it again.
FileStatus SaveTrackTemplateFile(LockToken& token, Track& track, TemplateMode mode, const std::wstring& path);

// Applies a template project already read, as InsertTemplateFile does once
// it has read the file; false when kind EffectChain finds no track.
bool ApplyTrackTemplate(LockToken& token, Arrangement& arrangement, Track* track, DatabaseObject& templateProject,
                        TemplateMode kind, bool replace);

// Reads the template at path and applies it: kind EffectChain applies its effect chain
// to the track (replacing the track's chain with replace, else inserting it
// above the track); any other kind adds its track as a new track (under the
// placement of the track, or where new tracks go without one). True when the
// template was applied; *status (when given) is the read's status. An empty
// or missing path, a file whose root is not a project and kind EffectChain
// without a track give false with a status that is not negative; a file that cannot be
// read gives false with its negative status for the caller to report. The
// token holds the project lock exclusively.
bool InsertTemplateFile(LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                        TemplateMode kind, bool replace, FileStatus* status = nullptr);
