#pragma once
// Note Map (windows tree): for each of a track's 128 notes whether it is
// shown, its colour and its name, with the top row for note 127. The
// dialog edits a copy; OK makes the differences one undo step on the
// edited object, Cancel drops them. Note maps are saved to and loaded
// from note map files.

#include <functional>
#include <optional>
#include <string>

#include "core/project_lock.h"

#include "core/refs/object_ref.h"
#include "dialogs/edit/note_map_edit.h"
#include "gui/controls/check_list_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/theme_palette.h"
#include "gui/windows/modal_dialog.h"
#include "gui/windows/remembered_position.h"


// The rows: a check box, the note's pitch and octave, its colour swatch
// and its name.
class NoteMapList : public OwnerDrawnControl {
 public:
  NoteMapList(const NoteMapFileContent& copy, const NoteNames* const& defaultNames)
      : OwnerDrawnControl(), copy_(copy), defaultNames_(defaultNames) {}
  void DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                       const Rect& clip) override;

 private:
  const NoteMapFileContent& copy_;
  const NoteNames* const& defaultNames_;
};

class NoteMapDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1077;
  static constexpr int kListId = 2407;
  static constexpr int kNameId = 2408;
  static constexpr int kEditNextId = 2409;
  static constexpr int kSelectColorId = 2412;
  static constexpr int kResetColorId = 2410;
  static constexpr int kResetMapId = 2411;
  static constexpr int kLoadId = 2406;
  static constexpr int kSaveId = 2405;

  // Under the project lock: the copy of the track's map is taken now; the
  // history owner receives OK's step.
  NoteMapDialog(LockToken& token, Track& track, Sequence& historyOwner);
  ~NoteMapDialog() override;

  // The names by note that unnamed notes show dimmed.
  void SetDefaultNames(const NoteNames& names);
  // The note selected and named at opening (-1: the top row).
  void SetInitialNote(int note) { initialNote_ = note; }

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void OnControlFocus(int controlId, bool focused) override;

  const NoteMapFileContent& Copy() const { return copy_; }
  static RememberedPosition& LastPosition();

  // The colour chooser, started at a colour; true with the chosen one.
  std::function<bool(ColorValue& color)> chooseColor;
  // The file of a note map to load or to save; none when cancelled.
  std::function<std::optional<std::wstring>()> chooseLoadPath;
  std::function<std::optional<std::wstring>()> chooseSavePath;
  // An error the user is told of.
  std::function<void(const std::wstring& text)> reportError;

 private:
  Track* LiveTrack() const;
  Sequence* LiveOwner() const;
  void FillRows();
  void ReadChecks();
  // The row alone selected, with the caret.
  void SelectOnly(int row);
  // The notes of the selected rows, from the highest.
  std::vector<int> SelectedNotes() const;
  void ShowSelectedName();
  void ApplyName();
  void EditNext();
  void SelectColor();
  void ResetColor();
  void ResetMap();
  void LoadFile();
  void SaveFile();
  void Repaint();

  ObjectRef track_;
  ObjectRef owner_;
  NoteMapFileContent copy_;
  NoteNames defaultNames_;
  const NoteNames* givenNames_ = nullptr;
  int initialNote_ = -1;
  bool ending_ = false;
  NoteMapList list_;
  EditControl name_;
};
