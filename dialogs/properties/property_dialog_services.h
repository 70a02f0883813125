#pragma once
// What the object property dialogs need of the program beyond the model:
// the program fills these at start-up (the image picker, the question
// about a network path and what a new arrangement is filled with); without
// them the dialogs choose no image, open no network path and make no
// tracks, and their tests put their own answers here.

#include <functional>
#include <optional>
#include <string>

#include "dialogs/properties/arrangement_properties_dialog.h"

class WindowBase;

struct PropertyDialogServices {
  // The Load Image picker over the owner, starting at the path; empty when
  // the user chose nothing.
  std::function<std::optional<std::wstring>(WindowBase* owner, const std::wstring& startPath)> chooseImage;
  // Whether a path that reaches another machine or a device may be opened;
  // false without an answer.
  std::function<bool(WindowBase* owner, const std::wstring& path)> allowForeignPath;
  ArrangementTrackMaker makeArrangementTracks;
};

PropertyDialogServices& ThePropertyDialogServices() noexcept;
