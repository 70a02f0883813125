// The Edit Program Name dialog on the virtual display: it opens with the
// instance's program name and OK renames the program and its preset;
// Cancel leaves both alone.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/app/program_name_dialog.h"
#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "model/objects/model_signals.h"
#include "model/tracks/track.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"

using namespace tarvik_test;

namespace {

// The dialog runs on a track whose preset and fake plug-in device both start with the name "Init".
// Run opens it, notes the name shown, enters another and presses a button; the test then looks at
// the device and the preset. The model signals exist before the track is made and are destroyed
// only after the track and the definition.
class ProgramNameDialogTest : public DialogWindowTest {
 protected:
  ProgramNameDialogTest() {
    ModelSignals::Create();
    // Held only until the constructor ends, so the fixture has no project lock while a dialog
    // runs.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track = std::make_unique<Track>(token);
    preset->AttachChild(token, *definition, nullptr);
    preset->SetKind(token, preset_kind::kPluginState);
    preset->SetName(token, L"Init");
    track->SetPreset(token, preset);
    device.programName = L"Init";
  }
  ~ProgramNameDialogTest() override {
    // Members are normally destroyed after this body, when the signals would already be gone, so
    // both are released by hand first.
    track.reset();
    definition.reset();
    ModelSignals::Destroy();
  }
  InstanceFinder Finder() {
    return [this](LockToken&, const Track&) -> HostedDevice* { return &device; };
  }
  // Runs the dialog: the shown name, then the new text and the button.
  std::wstring Run(const wchar_t* text, int button) {
    ProgramNameDialog dialog(*track, Finder());
    std::wstring shown;
    // The field is read before it is overwritten. The button is posted, so the step has returned
    // before the dialog handles it.
    DialogSteps steps({[&] {
      wchar_t field[256] = {};
      GetDlgItemTextW(H(dialog), ProgramNameDialog::kNameId, field, 256);
      shown = field;
      SetDlgItemTextW(H(dialog), ProgramNameDialog::kNameId, text);
      PostMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }});
    EXPECT_EQ(RunModalDialog(dialog, main.get()), button);
    return shown;
  }

  Owned<DeviceDefinition> definition{new DeviceDefinition()};
  Preset* preset = new Preset();
  std::unique_ptr<Track> track;
  FakePluginDevice device{2, 2};
};

TEST_F(ProgramNameDialogTest, OkRenamesTheProgramAndItsPresetCancelDoesNot) {
  // Cancel goes first, so the second run still finds "Init" to show.
  EXPECT_EQ(Run(L"Dropped", IDCANCEL), L"Init");
  EXPECT_EQ(device.programName, L"Init");
  EXPECT_EQ(preset->GetName(), L"Init");

  EXPECT_EQ(Run(L"Warm Pad", IDOK), L"Init");
  EXPECT_EQ(device.programName, L"Warm Pad");
  EXPECT_EQ(preset->GetName(), L"Warm Pad");
}

}  // namespace
