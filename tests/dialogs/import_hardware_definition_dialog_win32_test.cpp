// The Import Hardware Definition dialog on a virtual display over two
// enabled MIDI inputs, one output and the MME device "Mic" with input
// channels 1 and 4 enabled: its rows, and the choice OK returns.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "dialogs/app/import_hardware_definition_dialog.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace import_hardware_definition_dialog_test {

using Scripted = ScriptedDialog<ImportHardwareDefinitionDialog>;
using Dialog = ImportHardwareDefinitionDialog;

// Sets up the catalogue, devices and settings that the dialog reads. They are members, so they
// outlive each dialog the test creates from them.
class ImportHardwareDefinitionDialogTest : public DialogTest {
 protected:
  ImportHardwareDefinitionDialogTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    driver_.inputs = {FakeWaveDriver::Device{L"Mic", 4, false, nullptr}};
    audio_.Init(kInitMmeDevices, nullptr, nullptr, driver_, &asioHost_);
    settings_.midiInputs = {{L"Keys"}, {L"Pads"}};
    settings_.midiOutputs = {{L"Synth"}};
    settings_.audioInterfaces = {L"Mic [Input]"};
    // Bits 0 and 3, which are channels 1 and 4; the highest one decides that four channel rows are
    // listed.
    settings_.inputChannelMask = {0x09};
    settings_.outputChannelMask = {};
  }
  // The pointer is cleared before catalogue_ is destroyed.
  ~ImportHardwareDefinitionDialogTest() override { SetTextCatalogue(nullptr); }

  TextCatalogue catalogue_;
  FakeWaveDriver driver_;
  AsioHost asioHost_{NoAsioDriverRegistry()};
  AudioManager audio_;
  InterfaceSettings settings_;
};

TEST_F(ImportHardwareDefinitionDialogTest, TheListsOfferTheEnabledPortsAndChannelsAndOkReturnsTheRows) {
  struct Case {
    int midiIn, midiOut, audioIn;
    DeviceSetupChoice expected;
  };
  // A -1 leaves that list untouched, and OK must then return the same as row 0. In the second case
  // MIDI rows 3 and 1 lose two fixed rows and give 1 and -1, audio row 4 loses one and gives 3,
  // and the untouched output list gives -1.
  const Case cases[] = {{-1, -1, -1, {-2, -2, -1, -1}}, {3, 1, 4, {1, -1, 3, -1}}};
  for (const Case& c : cases) {
    int rows[4] = {};
    // Starts as a perfect match, because the second case takes no picture and still passes through
    // the same checks.
    ShotComparison shot{true, 0, {-1, -1}};
    // The script runs inside RunModalDialog() and writes to rows and shot by reference, so both
    // are declared before the dialog.
    Scripted dialog(
        [&](Scripted& d) {
          const int ids[] = {Dialog::kMidiInputId, Dialog::kMidiOutputId, Dialog::kAudioInputId, Dialog::kAudioOutputId};
          for (int i = 0; i < 4; ++i) rows[i] = int(SendMessageW(d.Control(ids[i]), LB_GETCOUNT, 0, 0));
          // The picture is taken only in the case that chooses nothing, so it shows the lists as
          // they open.
          if (c.midiIn < 0) shot = d.Shot("import_hardware_definition_dialog");
          if (c.midiIn >= 0) d.Choose(Dialog::kMidiInputId, c.midiIn, false);
          if (c.midiOut >= 0) d.Choose(Dialog::kMidiOutputId, c.midiOut, false);
          if (c.audioIn >= 0) d.Choose(Dialog::kAudioInputId, c.audioIn, false);
          // Without this click the modal loop would go on and RunModalDialog() would not return.
          d.Click(IDOK);
        },
        settings_, &audio_);
    EXPECT_EQ(RunModalDialog(dialog), IDOK);
    // Two fixed rows and the ports "Keys" and "Pads"; the output list below has the same two and
    // "Synth".
    EXPECT_EQ(rows[0], 4);
    EXPECT_EQ(rows[1], 3);
    EXPECT_EQ(rows[2], 5) << "<Not connected> and channels 1 to 4";
    EXPECT_EQ(rows[3], 1) << "no output channel enabled";
    EXPECT_TRUE(shot.referenceMatchesSize);
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
    // The choice is read after the dialog has closed, so it has to be stored in the object before
    // the list boxes go.
    EXPECT_EQ(dialog.Choice().midiInputIndex, c.expected.midiInputIndex);
    EXPECT_EQ(dialog.Choice().midiOutputIndex, c.expected.midiOutputIndex);
    EXPECT_EQ(dialog.Choice().audioInputOffset, c.expected.audioInputOffset);
    EXPECT_EQ(dialog.Choice().audioOutputOffset, c.expected.audioOutputOffset);
  }
}

}  // namespace import_hardware_definition_dialog_test
