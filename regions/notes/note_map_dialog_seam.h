#pragma once
// How the Notes pane opens the Note Map dialog of its outer track: the
// program installs the runner that shows the dialog modally over the pane;
// without one the request does nothing.

#include <array>
#include <functional>
#include <string>

class Sequence;
class Track;
class Widget;

struct NoteMapDialogRequest {
  Widget* owner = nullptr;
  Track* track = nullptr;
  Sequence* object = nullptr;
  // The note the dialog starts on; -1 for none.
  int startNote = -1;
  // The names the track's instrument gives its keys; null without them.
  const std::array<std::wstring, 128>* noteNames = nullptr;
};

using NoteMapDialogRunner = std::function<void(const NoteMapDialogRequest&)>;

void SetNoteMapDialogRunner(NoteMapDialogRunner runner);
const NoteMapDialogRunner& GetNoteMapDialogRunner();
