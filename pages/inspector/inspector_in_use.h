#pragma once
// What an inspector object list marks as in use besides the track's own
// assignment: the arrangement's auto-assigned input maps (Input), the
// banks that hold the playing preset (Preset), and the parameters the
// device's or the mixer's tracks already have (Parameter).

#include <cstdint>
#include <unordered_set>

#include "pages/inspector/inspector_list_root.h"

class DatabaseObject;
class Track;

// The ids, for the track and the list's root; deviceParameters: the
// Parameter list shows the device's parameters, not the mixer's.
std::unordered_set<std::int32_t> InUseIds(InspectorPanelKind kind, const Track& track, const DatabaseObject* listRoot,
                                          bool deviceParameters);
