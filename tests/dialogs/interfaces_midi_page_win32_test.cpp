// The MIDI I/O and Control Surfaces pages of the Interfaces dialog on a
// virtual display over the ports "In A", "In B", "Out A" and the software
// synthesizer "Synth", with "In A" enabled and two stored surfaces: what
// they show, the synthesizer's warning, the refusal of a port used twice,
// and what OK hands to the application and the surface manager.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "dialogs/app/interfaces_dialog.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace interfaces_midi_page_test {

using Scripted = ScriptedDialog<InterfacesDialog>;

// For a combo box this reads the text of the chosen item.
std::wstring Text(HWND control) {
  wchar_t text[256] = {};
  if (control != nullptr) GetWindowTextW(control, text, 256);
  return text;
}

// CB_GETLBTEXT takes no buffer size, so each item has to be shorter than 256 characters.
std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// The result of the lookup is used unchecked: the id has to name an owner-drawn list that exists
// in the open dialog.
OwnerDrawnControl& CheckList(Scripted& d, int id) {
  return *static_cast<OwnerDrawnControl*>(ControlWrapper::FromHandle(d.Control(id)));
}

// What a click in a row's check box does.
void Toggle(Scripted& d, bool outputs, int row) {
  // The new state is set in the list before the dialog is told. SetCheck alone would not run the
  // dialog's handling of the change, such as the warning or the check for conflicts with what is
  // enabled.
  OwnerDrawnControl& list = CheckList(d, outputs ? InterfacesDialog::kMidiOutputsId : InterfacesDialog::kMidiInputsId);
  list.SetCheck(row, list.GetCheck(row) == 1 ? 0 : 1);
  d.OnMidiPortChecked(outputs, row);
}

// TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the notification is sent by hand;
// without it the dialog would not learn of the new page.
void ShowTab(Scripted& d, int index) {
  HWND tab = d.Control(InterfacesDialog::kPagesId);
  SendMessageW(tab, TCM_SETCURSEL, WPARAM(index), 0);
  NMHDR note{tab, UINT_PTR(InterfacesDialog::kPagesId), UINT(TCN_SELCHANGE)};
  SendMessageW(static_cast<HWND>(d.Hwnd()), WM_NOTIFY, WPARAM(InterfacesDialog::kPagesId),
               reinterpret_cast<LPARAM>(&note));
}

// As in the audio tests, the callbacks write into the members and the tests read these after the
// dialog has closed. The starting state has no conflict: "In A" is enabled for MIDI, while the
// first surface uses "In B" and "Out A". The second surface names a port that is not present.
class InterfacesMidiPageTest : public DialogTest {
 protected:
  InterfacesMidiPageTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    stored_.midiInputs = {{L"In A"}};
    surfaces_[0] = {L"In B", L"Out A", 0};
    surfaces_[1] = {L"Old", L"", 8};
  }
  // Clears the global pointer before catalogue_ is destroyed.
  ~InterfacesMidiPageTest() override { SetTextCatalogue(nullptr); }

  // No audio manager is set, so these dialogs run on the MIDI ports and surfaces alone.
  InterfacesDialogServices Services() {
    InterfacesDialogServices s;
    s.settings = [this] { return stored_; };
    s.store = [this](const InterfaceSettings& settings) {
      stored_ = settings;
      ++stores_;
    };
    s.offerMappingUpdate = [this] { ++offers_; };
    s.showError = [this](std::wstring_view text) { errors_.emplace_back(text); };
    s.showWarning = [this](std::wstring_view text) { warnings_.emplace_back(text); };
    // Builds the same list at each call, so every dialog finds the same ports.
    s.midiPorts = [] {
      SystemMidiPorts ports;
      ports.inputs = {L"In A", L"In B"};
      ports.outputs = {{L"Out A", false}, {L"Synth", true}};
      return ports;
    };
    // The row indexes the array unchecked and has to be 0 to 7.
    s.surface = [this](int row) { return surfaces_[std::size_t(row)]; };
    s.setSurface = [this](int row, const SurfaceSettings& settings) {
      surfaces_[std::size_t(row)] = settings;
      ++surfaceSets_;
    };
    return s;
  }

  // Runs the dialog on its MIDI page with the script, then OK.
  void Run(const std::function<void(Scripted&)>& script) {
    Scripted dialog(
        [&](Scripted& d) {
          if (script) script(d);
          d.Click(IDOK);
        },
        Services());
    // The page has to be chosen before the modal loop starts, as the script already runs on the
    // open dialog.
    dialog.OpenOnMidiPage();
    RunModalDialog(dialog);
  }

  TextCatalogue catalogue_;
  InterfaceSettings stored_;
  // Rows 2 to 7 keep their default settings.
  std::array<SurfaceSettings, 8> surfaces_;
  int stores_ = 0;
  int offers_ = 0;
  int surfaceSets_ = 0;
  std::vector<std::wstring> errors_;
  std::vector<std::wstring> warnings_;
};

TEST_F(InterfacesMidiPageTest, ThePagesShowThePortsTheStoredOnesAndTheSurfacesWithoutTheSynthesizer) {
  ShotComparison midiShot, surfacesShot;
  Run([&](Scripted& d) {
    EXPECT_EQ(SendMessageW(d.Control(InterfacesDialog::kPagesId), TCM_GETCURSEL, 0, 0), 1) << "opened on MIDI I/O";
    EXPECT_EQ(d.HelpId(), InterfacesDialog::kMidiPageId) << "the guide follows the page";
    EXPECT_FALSE(IsWindowEnabled(d.Control(InterfacesDialog::kApplyId))) << "nothing changed yet";
    // One state per port in list order: "In A" is stored and checked, "In B" is not.
    EXPECT_EQ(CheckList(d, InterfacesDialog::kMidiInputsId).CheckStates(), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(CheckList(d, InterfacesDialog::kMidiOutputsId).CheckStates(), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(Text(d.Control(InterfacesDialog::kInputNameId)), L"In A");
    EXPECT_TRUE(IsWindowEnabled(d.Control(InterfacesDialog::kUseStampsId)));
    EXPECT_EQ(SendMessageW(d.Control(InterfacesDialog::kUseStampsId), BM_GETCHECK, 0, 0), BST_UNCHECKED)
        << "the port ignores the driver's stamps";
    EXPECT_FALSE(IsWindowEnabled(d.Control(InterfacesDialog::kSendMtcId))) << "Out A is not enabled";
    midiShot = d.Shot("interfaces_midi_page");

    // The controls of the surfaces page can be read while the MIDI page is still showing; the
    // switch of tabs below is needed for the guide and the picture.
    HWND firstInput = d.Control(InterfacesDialog::kFirstSurfaceInputId);
    EXPECT_EQ(ComboItems(firstInput), (std::vector<std::wstring>{L"<None>", L"In A", L"In B"}));
    EXPECT_EQ(Text(firstInput), L"In B");
    EXPECT_EQ(ComboItems(d.Control(InterfacesDialog::kFirstSurfaceOutputId)),
              (std::vector<std::wstring>{L"<None>", L"Out A"}))
        << "no software synthesizer for a surface";
    // Input ids follow each other by surface, so + 1 is the second one, whose stored port is
    // missing.
    EXPECT_EQ(Text(d.Control(InterfacesDialog::kFirstSurfaceInputId + 1)), L"<Unavailable: Old>");
    EXPECT_EQ(Text(d.Control(InterfacesDialog::kFirstSurfaceOffsetId + 2)), L"8");
    ShowTab(d, 2);
    EXPECT_EQ(d.HelpId(), InterfacesDialog::kSurfacesPageId);
    surfacesShot = d.Shot("interfaces_surfaces_page");
  });
  for (const ShotComparison* shot : {&midiShot, &surfacesShot}) {
    EXPECT_TRUE(shot->referenceMatchesSize);
    EXPECT_EQ(shot->differingPixels, 0) << "first at " << shot->firstDifference.x << ", " << shot->firstDifference.y;
  }
}

// Output row 1 is "Synth". It is checked, unchecked and checked again, so warnings come from the
// first and third toggle and make two.
TEST_F(InterfacesMidiPageTest, CheckingTheSoftwareSynthesizerWarnsUncheckingDoesNotAndTheCheckStays) {
  Run([&](Scripted& d) {
    Toggle(d, true, 1);
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(d.Control(InterfacesDialog::kApplyId)));
    Toggle(d, true, 1);
    EXPECT_EQ(warnings_.size(), 1u) << "unchecked";
    Toggle(d, true, 1);
  });
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(warnings_[0].substr(0, 55), L"Please note that this software synthesizer may conflict");
  // The warning does not take the check back: OK stores the port.
  ASSERT_EQ(stored_.midiOutputs.size(), 1u);
  EXPECT_EQ(stored_.midiOutputs[0].name, L"Synth");
}

// The conflict has to be found before anything is written, so neither the settings nor a single
// surface may have been handed over.
TEST_F(InterfacesMidiPageTest, APortCheckedForMidiAndChosenForASurfaceIsRefusedAndNothingApplied) {
  Run([&](Scripted& d) { Toggle(d, false, 1); });  // In B, the first surface's input
  ASSERT_EQ(errors_.size(), 1u);
  // The comparison stops after 33 characters, in the middle of a word; the rest of the message is
  // not checked.
  EXPECT_EQ(errors_[0].substr(0, 33), L"A MIDI interface cannot be assign");
  EXPECT_EQ(stores_, 0);
  EXPECT_EQ(surfaceSets_, 0);
}

// Flags and the frame rate are stored without an offer of new mappings; only a port that comes or
// goes brings one. Each case runs its own dialog.
TEST_F(InterfacesMidiPageTest, OkStoresTheCheckedPortsHandsOverEverySurfaceAndAsksOnlyForNewPorts) {
  using Check = std::function<void(const InterfaceSettings&)>;
  struct Case {
    const char* what;
    std::function<void(Scripted&)> change;
    bool offered;
    // Looks at the stored settings after OK, for the one value that the case changed.
    Check expect;
  } cases[] = {
      {"nothing", nullptr, false, [](const InterfaceSettings& s) { EXPECT_EQ(s.midiInputs.size(), 1u); }},
      {"the time stamps of In A",
       [](Scripted& d) {
         // BM_SETCHECK sets the box without a notification, so the click has to follow for the
         // dialog to take the value over. The box means the opposite of the stored flag: checked
         // gives ignoreDriverStamps false.
         SendMessageW(d.Control(InterfacesDialog::kUseStampsId), BM_SETCHECK, BST_CHECKED, 0);
         d.Click(InterfacesDialog::kUseStampsId);
       },
       false, [](const InterfaceSettings& s) { EXPECT_FALSE(s.midiInputs.at(0).ignoreDriverStamps); }},
      {"the frame rate", [](Scripted& d) { d.Choose(InterfacesDialog::kFrameRateId, 2, true); }, false,
       [](const InterfaceSettings& s) { EXPECT_EQ(s.mtcFrameRate, kMtc2997); }},
      {"In A unchecked", [](Scripted& d) { Toggle(d, false, 0); }, true,
       [](const InterfaceSettings& s) { EXPECT_TRUE(s.midiInputs.empty()); }},
  };
  for (const Case& c : cases) {
    // Names the case in failures raised inside c.expect too, which does not know c.what.
    SCOPED_TRACE(c.what);
    const InterfaceSettings before = stored_;
    stores_ = offers_ = surfaceSets_ = 0;
    Run(c.change);
    EXPECT_EQ(stores_, 1);
    EXPECT_EQ(offers_, c.offered ? 1 : 0);
    c.expect(stored_);
    // All eight surfaces are handed over at each OK, whether changed or not.
    EXPECT_EQ(surfaceSets_, 8);
    EXPECT_EQ(surfaces_[0], (SurfaceSettings{L"In B", L"Out A", 0}));
    EXPECT_EQ(surfaces_[1], (SurfaceSettings{L"Old", L"", 8})) << "the unavailable port stays";
    // Only the settings are put back. The surfaces need no reset, as each round is expected to
    // write back the values they had.
    stored_ = before;
  }
}

}  // namespace interfaces_midi_page_test
