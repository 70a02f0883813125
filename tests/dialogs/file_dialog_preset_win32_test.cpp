// The file pickers on the virtual display, in the system's file dialog:
// they share one dialog window of the file dialog type, give the chosen
// files as full paths, keep the folder (and the media filter) the user
// ended in, and keep nothing when cancelled.
#include <gtest/gtest.h>

#include <ole2.h>

#include <filesystem>
#include <fstream>

#include "app/setup/folder_settings.h"
#include "core/catalogue/text_catalogue.h"
#include "dialogs/app/file_dialog_preset.h"
#include "gui/windows/common_file_dialog.h"
#include "gui/windows/window_class_record.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// Makes the dialog windows for the presets and counts them, so a test can tell one reused window
// from a new one per call. Answer() also finds the open dialog through this record's window list.
class FileDialogType final : public WindowClassRecord {
 public:
  FileDialogType() : WindowClassRecord("File Dialog", 0, false) {}
  WindowBase* Create() override {
    ++made;
    return new CommonFileDialog(this);
  }
  int made = 0;
};

// Posts the click instead of sending it, so the step returns before the dialog handles the button
// and starts to close.
void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class FileDialogPresetTest : public DialogWindowTest {
 protected:
  FileDialogPresetTest() {
    // Each OleInitialize needs its own OleUninitialize on the same thread, which the destructor
    // supplies.
    OleInitialize(nullptr);
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    // Puts two real one-byte files in the temporary folder for the open dialog to pick; c.wav,
    // used for saving, is not created.
    for (const wchar_t* name : {L"a.wav", L"b.wav"}) std::ofstream(std::filesystem::path(folder.Path(name))).put('x');
    folders.SetMediaBrowsePath(L"C:\\");
  }
  ~FileDialogPresetTest() override {
    SetTextCatalogue(nullptr);
    OleUninitialize();
  }

  // The system dialog of the shared window: the typed names and OK, or
  // Cancel for none.
  DialogSteps Answer(const wchar_t* typed) {
    // The step runs while the picker is open, so title holds a usable value only after the preset
    // call has returned. The typed text is captured as a pointer and has to live until then.
    return DialogSteps({[this, typed] {
      auto* dialog = static_cast<CommonFileDialog*>(type.Windows().First());
      // The window of CommonFileDialog sits inside the system's dialog, so the title, name field
      // and buttons belong to its parent.
      HWND system = GetParent(H(*dialog));
      title = [&] {
        wchar_t text[128] = {};
        GetWindowTextW(system, text, 128);
        return std::wstring(text);
      }();
      if (typed == nullptr) {
        Press(system, IDCANCEL);
        return;
      }
      // The name field is looked up under one id first, and under the second when the dialog has
      // no control with the first.
      HWND field = GetDlgItem(system, 1148);
      if (field == nullptr) field = GetDlgItem(system, 1152);
      SetWindowTextW(field, typed);
      Press(system, IDOK);
    }});
  }

  TextCatalogue catalogue;
  TempFolder folder;
  FolderSettings folders;
  FileDialogType type;
  // Built from folders and type, so it is declared after them: members are constructed in this
  // order and destroyed in reverse.
  FileDialogPreset presets{folders, &type, L"C:\\Docs\\"};
  std::wstring title;
};

TEST_F(FileDialogPresetTest, ChosenFilesComeWithTheirFolderWhichIsKeptForTheirKind) {
  const std::wstring dir = folder.Path(L"");
  folders.SetMediaBrowsePath(dir);
  ChosenPaths media;
  {
    // Several names go into the one field, each in quotes and separated by a space.
    DialogSteps steps = Answer(L"\"a.wav\" \"b.wav\"");
    media = presets.ImportMedia();
  }
  ASSERT_TRUE(media.has_value());
  EXPECT_EQ(*media, (std::vector<std::wstring>{dir + L"\\a.wav", dir + L"\\b.wav"}));
  EXPECT_EQ(title, L"Import Media");
  EXPECT_EQ(folders.Path(FolderPath::kMediaBrowse), dir + L"\\");
  EXPECT_TRUE(folders.Path(FolderPath::kProjectBrowse).empty()) << "another kind keeps its own";

  ChosenPath sound;
  {
    // No path is passed, so the dialog must open in the folder kept by the import above; that is
    // how the bare c.wav comes back under dir.
    DialogSteps steps = Answer(L"c.wav");
    sound = presets.SaveSound(L"Save Sound 'c'", L"");
  }
  EXPECT_EQ(sound.value_or(L""), dir + L"\\c.wav");
  EXPECT_EQ(title, L"Save Sound 'c'");
  EXPECT_EQ(type.made, 1) << "every preset runs in the one dialog window";
}

TEST_F(FileDialogPresetTest, CancellingGivesNothingAndKeepsTheFolders) {
  folders.SetProjectBrowsePath(folder.Path(L""));
  // Starts with a value, so the empty result below can only come from the cancelled call.
  ChosenPath chosen = L"stale";
  {
    DialogSteps steps = Answer(nullptr);
    chosen = presets.OpenProject();
  }
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(title, L"Open Project");
  EXPECT_EQ(folders.Path(FolderPath::kProjectBrowse), folder.Path(L""));

  // With no window type there is nothing to run, and the call must return empty without waiting
  // for an answer.
  FileDialogPreset none(folders, nullptr, L"C:\\Docs\\");
  EXPECT_FALSE(none.OpenProject().has_value()) << "no dialog could be made";
}

}  // namespace
