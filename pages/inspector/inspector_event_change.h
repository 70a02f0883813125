#pragma once
// What the inspector's track panel does with one change of the events of
// the arrangement it shows: many changes at once, or an event of the list's
// kinds on the focus track inserted or removed, rebuild the list; a changed
// event repaints its row and a selected or deselected one takes its row's
// selection along (unless a rebuild is on its way).

#include "core/project_lock.h"

class Arrangement;
class InspectorTrackPanel;

void FollowEventChange(const LockToken& token, const Arrangement& arrangement, InspectorTrackPanel& panel);
