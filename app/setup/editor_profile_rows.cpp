/*
 * Maps the dialog's row numbers to list indexes. Rows are signed and may lie outside the list, so
 * they pass IsProfileRow before a profile is fetched, since EditorProfileList::At does no check of
 * its own.
 */
#include "app/setup/editor_profile_rows.h"

namespace {

bool IsProfileRow(const EditorProfileList& profiles, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < profiles.Count();
}

}  // namespace

std::wstring EditorProfileRowText(const EditorProfile& profile) {
  const wchar_t* prefix = L"Generic: ";
  switch (profile.Kind()) {
    case EditorProfileKind::kArrangement: prefix = L"Arrangement: "; break;
    case EditorProfileKind::kNote: prefix = L"Note: "; break;
    case EditorProfileKind::kCurve: prefix = L"Curve: "; break;
    case EditorProfileKind::kSound: prefix = L"Sound: "; break;
    case EditorProfileKind::kGeneric: break;
  }
  return prefix + (profile.Name().empty() ? std::wstring(L"<No name>") : profile.Name());
}

EditorProfile* ProfileAtRow(const EditorProfileList& profiles, int row) {
  return IsProfileRow(profiles, row) ? &profiles.At(static_cast<std::size_t>(row)) : nullptr;
}

int InsertNewProfileAtRow(EditorProfileList& profiles, int row) {
  // With three profiles, row 1 inserts at 1, while row 3 (the empty row) and row -1 both insert at
  // 3.
  const int at = IsProfileRow(profiles, row) ? row : static_cast<int>(profiles.Count());
  profiles.InsertNew(static_cast<std::size_t>(at)).SetName(L"New profile");
  return at;
}

int CopyProfileAtRow(EditorProfileList& profiles, int row) {
  EditorProfile* profile = ProfileAtRow(profiles, row);
  if (profile == nullptr) return -1;
  profiles.Insert(static_cast<std::size_t>(row) + 1, profile->Copy());
  return row + 1;
}

int DeleteProfileAtRow(EditorProfileList& profiles, int row) {
  EditorProfile* profile = ProfileAtRow(profiles, row);
  if (profile == nullptr) return -1;
  profiles.Remove(profile);
  // The next profile has moved up to this index. After the last of three (row 2) is deleted, row 2
  // is the empty row.
  return row;
}

int MoveProfileAtRow(EditorProfileList& profiles, int row, int step) {
  // Just the sign of step counts, so -5 also moves up by one row.
  const int to = row + (step < 0 ? -1 : 1);
  if (step == 0 || !IsProfileRow(profiles, row) || !IsProfileRow(profiles, to)) return -1;
  profiles.Move(static_cast<std::size_t>(row), static_cast<std::size_t>(to));
  return to;
}
