#pragma once
// The menus of the inspector's object panels (their menu buttons): the
// unassign item of the panel's kind, greyed when the track has nothing of
// it; the Preset panel's plug-in preset items for a plug-in track; the
// Parameter panel's "New MIDI Parameter" sub-menu, the track menu's
// (editor/menus/new_midi_parameter_menu.h). The commands are the track
// menu's.

#include "core/project_lock.h"
#include "pages/inspector/inspector_list_root.h"

class DatabaseObject;
class MenuBuilder;
class Track;

// False (and nothing built) without a track.
bool BuildInspectorPanelMenu(MenuBuilder& menu, const LockToken& token, InspectorPanelKind kind, const Track* track);
// The list's menu for its selected object: assign it (an input map moved or
// copied, or auto-assigned to the focus track, checked while it is), or
// unassign it when it is the track's own; a parameter to this parameter
// track or to a new one; a new instance of a mapping, deleting a plug-in
// state preset; and always the object's properties.
void BuildObjectListMenu(MenuBuilder& menu, InspectorPanelKind kind, const Track& track, const DatabaseObject& object);
