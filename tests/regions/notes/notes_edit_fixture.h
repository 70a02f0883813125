#pragma once
// A Notes pane on the sequence alone for editing: a quarter-note grid
// with snapping (auditions go nowhere without the program's engine), the
// catalogue that names the undo steps, and the history and notes to check.
#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "model/sequences/undo_history.h"
#include "tests/regions/notes/notes_pane_fixture.h"

namespace tarvik_test {

constexpr int kQuarterGrid = 0x12;

class NotesEditTest : public NotesRegionTest {
 protected:
  NotesEditTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
  }
  ~NotesEditTest() override { SetTextCatalogue(nullptr); }
  // Nested: edited in place through the track, from beat 4.
  void ShowPane(bool nested = false) {
    Show(nested);
    view.SetGrid(kQuarterGrid);
    view.SetSnapEnabled(true);
  }
  int Steps() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return sequence->History().Count();
  }
  std::wstring LastStepName() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const UndoItem* last = sequence->History().LastDone();
    return last != nullptr ? last->GetName() : L"";
  }
  std::vector<const NoteEvent*> Notes() {
    std::vector<const NoteEvent*> notes;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    for (const Event* e = sequence->FirstEvent(); e != nullptr; e = sequence->NextEvent(e))
      if (e->IsNote()) notes.push_back(static_cast<const NoteEvent*>(e));
    return notes;
  }

  TextCatalogue catalogue_;
};

}  // namespace tarvik_test

using tarvik_test::NotesEditTest;
