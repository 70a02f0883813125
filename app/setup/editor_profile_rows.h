#pragma once
// The Editor Profiles dialog's list as rows of the program's profile list:
// one row per profile in order, then an empty row (index = the count). A
// row's text is the profile's editor kind and its name. Each edit changes
// the list at once (its changed signal reaches the open editors) and
// answers the row to select afterwards, or -1 when nothing changed.

#include <string>

#include "app/setup/editor_profile_list.h"

std::wstring EditorProfileRowText(const EditorProfile& profile);

// The profile of a row; null for the empty row and rows outside the list.
EditorProfile* ProfileAtRow(const EditorProfileList& profiles, int row);
// A new profile named "New profile" in front of the row's profile (at the
// end on the empty row or with no row).
int InsertNewProfileAtRow(EditorProfileList& profiles, int row);
// A copy of the row's profile directly below it.
int CopyProfileAtRow(EditorProfileList& profiles, int row);
// The row's profile goes; the row at the same index is selected.
int DeleteProfileAtRow(EditorProfileList& profiles, int row);
// The row's profile changes places with the one above (step -1) or below
// (+1).
int MoveProfileAtRow(EditorProfileList& profiles, int row, int step);
