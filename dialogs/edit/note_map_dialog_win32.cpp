/*
 * Shows and edits a private copy of a track's note map, and touches the track only when the dialog
 * is accepted. Names and colours go into the copy as they are applied, while the check marks live
 * in the list control until ReadChecks fetches them, so saving and accepting both call it first.
 * The list draws straight from the same copy, which is why a change to it is followed by a
 * repaint. Most commands work on the selected rows, taken as notes from the highest to the lowest.
 * The project lock is held shared while the dialog is set up and exclusively while the changes are
 * performed.
 */
#include "dialogs/edit/note_map_dialog.h"

#include <windows.h>

#include <algorithm>

#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "dialogs/edit/note_map_file.h"
#include "dialogs/properties/color_chooser.h"
#include "dialogs/properties/property_fields.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/drum_note_names.h"
#include "model/tracks/track.h"

namespace {

constexpr int kNotes = 128;
// How far a dimmed name moves from the text colour toward the background.
constexpr int kDimmed = 192;
// The colour offered for a note without one.
constexpr ColorValue kOfferedColor = 0x000080FF;
// With an initial note, its row is the twelfth one shown.
constexpr int kRowsAboveInitial = 11;

// Rows run against the notes: row 0 is note 127 and row 127 is note 0. Middle note 60 sits in row
// 67, and the same subtraction leads back.
int NoteOfRow(int row) { return kNotes - 1 - row; }
int RowOfNote(int note) { return kNotes - 1 - note; }

}  // namespace

void NoteMapList::DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                                  const Rect& clip) {
  // The base class draws first, so that the note's own parts land on top of it.
  OwnerDrawnControl::DrawItemContent(painter, index, selected, disabled, item, clip);
  const int note = NoteOfRow(index);
  // An index outside the rows would read past the copy's array: index -1 gives note 128.
  if (note < 0 || note >= kNotes) return;
  const ColorValue text = ResolveThemeColor(RowText(selected, disabled));
  const ColorValue background = ResolveThemeColor(RowBackground(selected));
  TEXTMETRICW metrics{};
  GetTextMetricsW(static_cast<HDC>(painter.Dc()), &metrics);
  const int textY = item.y + (item.height - metrics.tmHeight) / 2;

  // The pitch at the box's left, the octave at its right.
  const std::wstring spaced = SpacedNoteName(note);
  // The name is split at its first space, so it has to contain one: "C# -2" gives "C#" and "-2".
  const std::size_t space = spaced.find(L' ');
  const int boxX = item.x + item.height + 5;
  // A fixed sample text sets the column width, so the right-aligned octaves and the swatches line
  // up in all rows, however short the note's own name is.
  const int boxWidth = painter.TextWidth(L"C# -2", 5);
  painter.SetColor(text);
  painter.DrawTextNoClip({boxX, textY}, spaced.c_str(), space);
  const wchar_t* octave = spaced.c_str() + space + 1;
  const std::size_t octaveLength = spaced.size() - space - 1;
  painter.DrawTextNoClip({boxX + boxWidth - painter.TextWidth(octave, octaveLength), textY}, octave, octaveLength);

  // Two pixels stay free above and below the square: a row 16 high gets a swatch of 12.
  const int side = item.height - 4;
  const Rect swatch{boxX + boxWidth + 10, item.y + 2, side, side};
  const NoteMapFileEntry& entry = copy_.notes[static_cast<std::size_t>(note)];
  // A note without a colour gets no swatch, but its name still starts at the same place.
  if (entry.color != kNoNoteColor) {
    painter.FillSolidRect(swatch, entry.color & 0x00FFFFFFu, clip);
    painter.DrawFrame(swatch, text, clip);
  }
  const NoteRowName name = NoteRowNameOf(copy_, note, defaultNames_);
  if (name.text.empty()) return;
  painter.SetColor(name.dimmed ? BlendColors(text, background, kDimmed) : text);
  painter.DrawTextNoClip({swatch.x + swatch.width + 5, textY}, name.text.c_str(), name.text.size());
}

RememberedPosition& NoteMapDialog::LastPosition() {
  static RememberedPosition position;
  return position;
}

// The list keeps references to copy_ and to the pointer givenNames_, not their values, so it
// follows a later load or SetDefaultNames. Both members must stay declared before list_, since
// members are initialised in that order.
NoteMapDialog::NoteMapDialog(LockToken& /*token*/, Track& track, Sequence& historyOwner)
    : ModalDialog(kResourceId), copy_(NoteMapCopyOf(track)), list_(copy_, givenNames_) {
  track_.Set(&track);
  owner_.Set(&historyOwner);
  list_.Bind(*this, kListId, kControlMultiSelect);
  name_.Bind(*this, kNameId, 0);
  // Only the colour chooser gets a default here. The path choosers and the error report stay empty
  // until they are set, so their callers test them first.
  chooseColor = [this](ColorValue& color) { return ChooseColorFor(*this, color); };
}

NoteMapDialog::~NoteMapDialog() {
  track_.Reset();
  owner_.Reset();
}

// The names are copied, so the caller's array need not outlive the call. Setting the pointer is
// what marks names as given; from then on even an empty default name keeps the drum names from
// showing.
void NoteMapDialog::SetDefaultNames(const NoteNames& names) {
  defaultNames_ = names;
  givenNames_ = &defaultNames_;
}

Track* NoteMapDialog::LiveTrack() const { return static_cast<Track*>(track_.Get()); }
Sequence* NoteMapDialog::LiveOwner() const { return static_cast<Sequence*>(static_cast<DatabaseObject*>(owner_.Get())); }

bool NoteMapDialog::OnInitDialog() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  LastPosition().MoveThere(Hwnd());
  if (const Track* track = LiveTrack())
    SetWindowTextW(static_cast<HWND>(Hwnd()), (L"Note Map for Track: " + track->GetDisplayName()).c_str());
  FillRows();
  HWND list = static_cast<HWND>(list_.Hwnd());
  // Note 60 is row 67, so row 56 becomes the top one and eleven rows stand above it. From note 116
  // upward the row is 11 or less and no scrolling is needed.
  if (initialNote_ >= 0 && initialNote_ < kNotes) {
    SelectOnly(RowOfNote(initialNote_));
    if (list != nullptr && initialNote_ < kNotes - 1 - kRowsAboveInitial)
      SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(RowOfNote(initialNote_) - kRowsAboveInitial), 0);
  } else {
    SelectOnly(0);
  }
  ShowSelectedName();
  // True leaves the first focus to the system; false says that it was set here, to the name field.
  if (initialNote_ < 0) return true;
  FocusField(name_);
  return false;
}

// The items carry no text, as the drawing takes pitch, colour and name from the copy. Only the
// check state is handed to the control.
void NoteMapDialog::FillRows() {
  ++list_.updating;
  list_.Clear();
  for (int row = 0; row < kNotes; ++row)
    list_.InsertItem(L"", copy_.notes[static_cast<std::size_t>(NoteOfRow(row))].enabled ? 1 : 0);
  --list_.updating;
  list_.EndUpdate();
}

// Brings the check marks back into the copy. Rows the control does not have are skipped, so an
// empty list leaves the enabled flags as they are.
void NoteMapDialog::ReadChecks() {
  for (int row = 0; row < kNotes && row < list_.GetCount(); ++row)
    copy_.notes[static_cast<std::size_t>(NoteOfRow(row))].enabled = list_.GetCheck(row) == 1;
}

void NoteMapDialog::SelectOnly(int row) {
  list_.ClearSelection();
  list_.AddToSelection(row);
  list_.Select(row);
}

// Walking the rows downward yields falling notes: front() is the highest selected note and back()
// the lowest. The name shown, the colour offered and the step to the next note rely on this order.
std::vector<int> NoteMapDialog::SelectedNotes() const {
  std::vector<int> notes;
  for (int row = 0; row < list_.GetCount(); ++row)
    if (list_.IsSelected(row)) notes.push_back(NoteOfRow(row));
  return notes;
}

void NoteMapDialog::ShowSelectedName() {
  const std::vector<int> notes = SelectedNotes();
  WriteFieldText(name_, notes.empty() ? std::wstring() : copy_.notes[static_cast<std::size_t>(notes.front())].name);
  // Text written by the program is no edit. Were the flag left on, CanAccept would give the
  // highest note's name to the whole selection.
  name_.editing = false;
}

// All selected notes get the same name; an empty field removes their own names, and the rows fall
// back to a default or drum name if there is one.
void NoteMapDialog::ApplyName() {
  const std::wstring text = name_.GetText();
  for (int note : SelectedNotes()) copy_.notes[static_cast<std::size_t>(note)].name = text;
  name_.editing = false;
  Repaint();
}

// The name is applied before the selection moves, or it would go to the wrong note. With notes 64
// to 60 selected the next one is 59; after note 0 there is none, and the selection stays.
void NoteMapDialog::EditNext() {
  ApplyName();
  const std::vector<int> notes = SelectedNotes();
  if (notes.empty() || notes.back() == 0) return;
  SelectOnly(RowOfNote(notes.back() - 1));
  ShowSelectedName();
  // The whole text is selected, so that typing replaces it.
  if (HWND edit = static_cast<HWND>(name_.Hwnd())) SendMessageW(edit, EM_SETSEL, 0, -1);
}

void NoteMapDialog::SelectColor() {
  const std::vector<int> notes = SelectedNotes();
  if (notes.empty() || !chooseColor) return;
  // The chooser starts at the colour of the lowest selected note, or at the offered one when that
  // note has none.
  const std::uint32_t last = copy_.notes[static_cast<std::size_t>(notes.back())].color;
  ColorValue color = last != kNoNoteColor ? last : kOfferedColor;
  if (!chooseColor(color)) return;
  // A theme colour is turned into a plain one before it is stored, and the top byte is cleared.
  color = ResolveThemeColor(color) & 0x00FFFFFFu;
  for (int note : notes) copy_.notes[static_cast<std::size_t>(note)].color = color;
  Repaint();
}

void NoteMapDialog::ResetColor() {
  for (int note : SelectedNotes()) copy_.notes[static_cast<std::size_t>(note)].color = kNoNoteColor;
  Repaint();
}

// Entries go back to their defaults and all rows are checked to match, but the drum map mode in
// the copy stays.
void NoteMapDialog::ResetMap() {
  for (NoteMapFileEntry& entry : copy_.notes) entry = NoteMapFileEntry{};
  for (int row = 0; row < list_.GetCount(); ++row) list_.SetCheck(row, 1);
  ShowSelectedName();
  Repaint();
}

void NoteMapDialog::LoadFile() {
  const std::optional<std::wstring> path = chooseLoadPath ? chooseLoadPath() : std::nullopt;
  if (!path) return;
  IniFile file(*path);
  // Reading starts from the present copy, so a file without a drum map mode keeps the current one.
  // The copy is replaced only after a successful read.
  NoteMapFileContent loaded = copy_;
  if (!ReadNoteMapFile(file, loaded)) return;
  copy_ = loaded;
  for (int row = 0; row < list_.GetCount(); ++row)
    list_.SetCheck(row, copy_.notes[static_cast<std::size_t>(NoteOfRow(row))].enabled ? 1 : 0);
  ShowSelectedName();
  Repaint();
}

void NoteMapDialog::SaveFile() {
  const std::optional<std::wstring> path = chooseSavePath ? chooseSavePath() : std::nullopt;
  if (!path) return;
  // Marks clicked since the last fetch exist only in the control and would be absent from the
  // file.
  ReadChecks();
  IniFile file(*path);
  // Notes without a value are not written, so entries left from an existing file would otherwise
  // survive and come back on loading.
  file.Clear();
  WriteNoteMapFile(file, copy_);
  if (!file.Save() && reportError) reportError(L"Could not write note map file.");
}

void NoteMapDialog::Repaint() {
  if (HWND list = static_cast<HWND>(list_.Hwnd())) InvalidateRect(list, nullptr, FALSE);
}

void NoteMapDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  switch (controlId) {
    // A changed name was applied when the field lost the focus.
    case kListId: ShowSelectedName(); break;
    case kNameId:
      if (event.code == kEventEditEnded) ApplyName();
      break;
    case kEditNextId: EditNext(); break;
    case kSelectColorId: SelectColor(); break;
    case kResetColorId: ResetColor(); break;
    case kResetMapId: ResetMap(); break;
    case kLoadId: LoadFile(); break;
    case kSaveId: SaveFile(); break;
    default: break;
  }
}

void NoteMapDialog::OnControlFocus(int controlId, bool focused) {
  // The focus also leaves when the dialog ends, when no default is wanted.
  if (controlId != kNameId || Hwnd() == nullptr || ending_) return;
  // Return in the name field names the next lower note.
  SendMessageW(static_cast<HWND>(Hwnd()), DM_SETDEFID, focused ? kEditNextId : IDOK, 0);
}

// A name still being typed and the check marks are fetched first, as both may be newer than the
// copy. If the track or the history owner is gone, or the track is in no arrangement, nothing is
// performed and the dialog is accepted all the same.
bool NoteMapDialog::CanAccept() {
  if (name_.editing) ApplyName();
  ReadChecks();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = LiveTrack();
  Sequence* owner = LiveOwner();
  if (track != nullptr && owner != nullptr && track->GetArrangement() != nullptr)
    PerformNoteMapChanges(token, *track, *owner, copy_);
  return true;
}

void NoteMapDialog::OnEndDialog(int /*result*/) {
  // Set before the rest, so that focus changes during closing no longer touch the default button.
  ending_ = true;
  LastPosition().Remember(Hwnd());
  list_.Clear();
}

