// The Arrangement, New Arrangement, Project and Sequence Properties on the
// virtual display: what each shows of its object, what OK writes through
// the setters (nothing when nothing changed), the tracks and counts of a
// new arrangement, the project's image paths relative to its folder, and
// the question before a picker starts on another machine.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/properties/arrangement_properties_dialog.h"
#include "dialogs/properties/arrangement_settings.h"
#include "dialogs/properties/create_properties_dialog.h"
#include "dialogs/properties/name_properties_dialog.h"
#include "dialogs/properties/project_properties_dialog.h"
#include "dialogs/properties/property_dialog_services.h"
#include "model/sequences/sequence.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using AD = ArrangementPropertiesDialog;
using ND = NewArrangementPropertiesDialog;
using ProjectDialog = ProjectPropertiesDialog;

// Shares one project and one arrangement with known values among the dialogs. The dialog services
// and the remembered track counts are global, so they are reset on both sides of each test.
class ObjectPropertyDialogTest : public PropertyDialogTest {
 protected:
  ObjectPropertyDialogTest() {
    AD::ForgetLastPosition();
    ND::ForgetLastPosition();
    ProjectDialog::ForgetLastPosition();
    arrangement->SetName(token, L"Song");
    arrangement->SetSampleRate(token, 44100);
    // Cleared after the setters above, so that a later modified mark comes from the test itself.
    project->MarkModified(token, false);
    ThePropertyDialogServices() = {};
    RememberedNewArrangementCounts() = {};
  }
  // Runs even after a failed assertion, so hooks that capture a test's locals do not outlive it
  // and remembered counts do not reach the next test.
  ~ObjectPropertyDialogTest() override {
    ThePropertyDialogServices() = {};
    RememberedNewArrangementCounts() = {};
  }

  // Reads the style bit of the live edit control, so it can be called only while the dialog is
  // open.
  static bool ReadOnly(const WindowBase& dialog, int id) {
    return (GetWindowLongPtrW(Item(dialog, id), GWL_STYLE) & ES_READONLY) != 0;
  }
};

TEST_F(ObjectPropertyDialogTest, ArrangementListsShowTheStoredValuesAndOkStoresTheRows) {
  // OK stores the value of the selected row even when the list was not touched. A law of -400
  // shows in row 1 and is stored as -300 although -450 is nearer, so values between two rows go to
  // the one closer to 0; -700 lies beyond the last row and becomes -600.
  struct Case {
    int law;
    std::int32_t rate;
    int lawRow;
    int rateRow;
    int storedLaw;
    std::int32_t storedRate;
  };
  const Case cases[] = {
      {-400, 44100, 1, 1, -300, 44100},
      {-450, 48000, 2, 2, -450, 48000},
      {-700, 192000, 3, 6, -600, 192000},
      // A rate none of the standard ones is listed first and kept.
      {0, 22050, 0, 0, 0, 22050},
  };
  for (const Case& c : cases) {
    arrangement->SetMonoPanLaw(token, c.law);
    arrangement->SetSampleRate(token, c.rate);
    AD dialog(*arrangement);
    // No valid row is -1, so a step that did not run cannot pass for a correct reading.
    int lawRow = -1, rateRow = -1;
    std::wstring rateText;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    // The controls exist only while the dialog runs, so the step copies what they
                    // show and the checks follow after it has closed.
                    lawRow = Selection(dialog, AD::kMonoPanningId);
                    rateRow = Selection(dialog, AD::kSampleRateId);
                    rateText = ItemText(dialog, AD::kSampleRateId, rateRow);
                  }),
              IDOK);
    EXPECT_EQ(lawRow, c.lawRow) << c.law;
    EXPECT_EQ(rateRow, c.rateRow) << c.rate;
    EXPECT_EQ(rateText, std::to_wstring(c.rate) + L" Hz");
    EXPECT_EQ(arrangement->GetMonoPanLaw(), c.storedLaw) << c.law;
    EXPECT_EQ(arrangement->GetSampleRate(), c.storedRate) << c.rate;
  }
}

TEST_F(ObjectPropertyDialogTest, ArrangementOkWritesWhatChangedAndEachSignalOnce) {
  arrangement->SetRmsMeterScale(token, 0);
  arrangement->SetRmsMeterWindow(token, 300);
  // The setup of the meter values must not count as a change, so the mark is cleared again before
  // the dialog opens.
  project->MarkModified(token, false);
  {
    // OK without an edit must neither raise the signal nor mark the project as modified.
    AD unchanged(*arrangement);
    SignalProbe changed(arrangement->Changed);
    ASSERT_EQ(Run(unchanged, [] {}), IDOK);
    EXPECT_EQ(changed.count, 0);
    EXPECT_FALSE(project->IsModified());
  }
  // These probes are created after the unchanged run, so they count the signals of the second
  // dialog alone.
  SignalProbe scale(arrangement->RmsScaleChanged), changed(arrangement->Changed), renamed(arrangement->NameChanged);
  AD dialog(*arrangement);
  ASSERT_EQ(Run(dialog,
                [&] {
                  Type(dialog, AD::kNameId, L"Chorus");
                  Choose(dialog, AD::kMeterScaleId, 1);
                  Type(dialog, AD::kMeterWindowId, L"9000");
                }),
            IDOK);
  EXPECT_EQ(arrangement->GetName(), L"Chorus");
  EXPECT_EQ(arrangement->GetRmsMeterScale(), 1);
  EXPECT_EQ(arrangement->GetRmsMeterWindow(), kRmsWindowMaximum) << "clamped by the field";
  EXPECT_EQ(scale.count, 1);
  EXPECT_EQ(renamed.count, 1);
  EXPECT_TRUE(project->IsModified());
  // The scale and name signals must come exactly once, but the general signal may come more often,
  // since three settings change here.
  EXPECT_GE(changed.count, 1);
}

TEST_F(ObjectPropertyDialogTest, ANewArrangementMakesItsTracksAndTheNextStartsWithTheCounts) {
  struct Made {
    DatabaseObject* project;
    int tracks;
    int sends;
  };
  std::vector<Made> made;
  // The maker records its arguments instead of adding tracks, so the test can check how often the
  // dialog calls it and with which counts.
  auto maker = [&](LockToken&, DatabaseObject& root, Arrangement&, int tracks, int sends) {
    made.push_back({&root, tracks, sends});
  };
  Owned<Arrangement> fresh(new Arrangement(token));
  // A tick-based arrangement has to open with the musical choice checked; ticking the linear one
  // below turns it off again.
  fresh->SetTickBased(token, true);
  int tracksShown = -1, sendsShown = -1;
  bool musicalShown = false;
  {
    ND dialog(project.get(), *fresh, maker);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    tracksShown = static_cast<int>(GetDlgItemInt(H(dialog), ND::kAudioTracksId, nullptr, TRUE));
                    musicalShown = Checked(dialog, ND::kMusicalId);
                    Type(dialog, ND::kNameId, L"Mix");
                    // Name and time base are written to the new arrangement itself, while the two
                    // counts only reach the maker.
                    Tick(dialog, ND::kLinearId);
                    Type(dialog, ND::kAudioTracksId, L"4");
                    Type(dialog, ND::kBusSendsId, L"9");
                  }),
              IDOK);
  }
  EXPECT_EQ(tracksShown, 0) << "0 and 0 at the start of the run";
  EXPECT_TRUE(musicalShown);
  EXPECT_EQ(fresh->GetName(), L"Mix");
  EXPECT_FALSE(fresh->IsTickBased());
  ASSERT_EQ(made.size(), 1u);
  // The maker receives the very object that was passed to the dialog as its project.
  EXPECT_EQ(made[0].project, project.get());
  EXPECT_EQ(made[0].tracks, 4);
  EXPECT_EQ(made[0].sends, NewArrangementCounts::kMaximumBusSends) << "clamped by the field";
  {
    // This second dialog is a new object, so the counts it shows can come only from what the first
    // one's OK remembered.
    ND next(project.get(), *fresh, maker);
    ASSERT_EQ(Run(next,
                  [&] {
                    tracksShown = static_cast<int>(GetDlgItemInt(H(next), ND::kAudioTracksId, nullptr, TRUE));
                    sendsShown = static_cast<int>(GetDlgItemInt(H(next), ND::kBusSendsId, nullptr, TRUE));
                  },
                  IDCANCEL),
              IDCANCEL);
  }
  EXPECT_EQ(tracksShown, 4);
  // The remembered number is the clamped 4, not the 9 that was typed.
  EXPECT_EQ(sendsShown, 4);
  EXPECT_EQ(made.size(), 1u) << "Cancel makes nothing";
  // Without a project OK makes no tracks.
  ND alone(nullptr, *fresh, maker);
  ASSERT_EQ(Run(alone, [] {}), IDOK);
  EXPECT_EQ(made.size(), 1u);
}

TEST_F(ObjectPropertyDialogTest, AnUnsavedProjectTakesItsNameAndASavedOneKeepsIt) {
  project->SetName(token, L"Untitled");
  // The first pass runs on a project without a file and the second on the same project with one.
  // The first pass's name, Demo, is also the file's base name, so the name expected at the end is
  // the same in both.
  for (const bool saved : {false, true}) {
    if (saved) project->SetFilePath(token, L"C:\\Songs\\Demo\\Demo.tvk");
    ProjectDialog dialog(*project);
    std::wstring label, path;
    bool readOnly = false;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    label = Text(dialog, ProjectDialog::kNameLabelId);
                    path = Text(dialog, ProjectDialog::kFilePathId);
                    readOnly = ReadOnly(dialog, ProjectDialog::kNameId);
                    // The text is put into the field in both passes. In the second the field is
                    // read-only, and OK must not store "Ignored" even though it was placed there.
                    Type(dialog, ProjectDialog::kNameId, saved ? L"Ignored" : L"Demo");
                  }),
              IDOK);
    EXPECT_EQ(readOnly, saved);
    EXPECT_EQ(path, saved ? L"C:\\Songs\\Demo\\Demo.tvk" : L"<Not saved>");
    EXPECT_EQ(label, saved ? L"Project name (same as filename):"
                           : L"Project &name (used as filename when the project is saved):");
    EXPECT_EQ(project->GetName(), L"Demo");
  }
}

TEST_F(ObjectPropertyDialogTest, ImagePathsShowRelativeBelowTheFolderAndAreStoredAbsolute) {
  project->SetFilePath(token, L"C:\\Songs\\Demo\\Demo.tvk");
  project->SetWindowImage(token, L"C:\\Songs\\Demo\\Images\\wall.png");
  // This image lies on another drive, so it cannot be shown relative to the project's folder and
  // keeps its full path.
  project->SetTimelineImage(token, L"D:\\Pictures\\line.bmp", 70, true);
  // Setting the file and the images must not count as the dialog's change, so the mark is cleared
  // before the unchanged OK is tried.
  project->MarkModified(token, false);
  {
    ProjectDialog unchanged(*project);
    std::wstring window, timeline;
    ASSERT_EQ(Run(unchanged,
                  [&] {
                    window = Text(unchanged, ProjectDialog::kWindowImageId);
                    timeline = Text(unchanged, ProjectDialog::kTimelineImageId);
                  }),
              IDOK);
    // The window image lies below C:\Songs\Demo, the folder of the project file, so only the rest
    // of its path is shown.
    EXPECT_EQ(window, L"Images\\wall.png");
    EXPECT_EQ(timeline, L"D:\\Pictures\\line.bmp");
    EXPECT_FALSE(project->IsModified()) << "an unchanged OK writes nothing";
  }
  ProjectDialog dialog(*project);
  ASSERT_EQ(Run(dialog,
                [&] {
                  Type(dialog, ProjectDialog::kWindowImageId, L"");
                  // A relative entry is joined to the project's folder on OK: Art\line.png is
                  // stored as C:\Songs\Demo\Art\line.png.
                  Type(dialog, ProjectDialog::kTimelineImageId, L"Art\\line.png");
                  // An opacity of 250 is above the range and comes out as 100.
                  Type(dialog, ProjectDialog::kOpacityId, L"250");
                  // The tint was set to true above, so this click on the box turns it off.
                  Tick(dialog, ProjectDialog::kDyeId);
                }),
            IDOK);
  EXPECT_EQ(project->GetWindowImagePath(), L"") << "a cleared field removes the image";
  EXPECT_EQ(project->GetTimelineImagePath(), L"C:\\Songs\\Demo\\Art\\line.png");
  EXPECT_EQ(project->GetTimelineImageOpacity(), 100);
  EXPECT_FALSE(project->TintsTimelineImage());
}

TEST_F(ObjectPropertyDialogTest, ThePickerStartsOnANetworkPathOnlyWhenAllowed) {
  project->SetFilePath(token, L"C:\\Songs\\Demo\\Demo.tvk");
  // The stored image is on another machine, so opening the picker at its folder would reach out
  // over the network; the dialog has to ask first.
  project->SetWindowImage(token, L"\\\\host\\share\\wall.png");
  std::vector<std::wstring> starts, asked;
  bool allow = false;
  std::optional<std::wstring> choice = L"C:\\Songs\\Demo\\Images\\new.png";
  PropertyDialogServices& services = ThePropertyDialogServices();
  // Both hooks capture by reference, so the steps below can change the answer and the choice while
  // the dialog is open.
  services.chooseImage = [&](WindowBase*, const std::wstring& start) {
    starts.push_back(start);
    return choice;
  };
  services.allowForeignPath = [&](WindowBase*, const std::wstring& path) {
    asked.push_back(path);
    return allow;
  };
  std::wstring shown;
  ProjectDialog dialog(*project);
  ASSERT_EQ(Run(dialog,
                [&] {
                  // The message is sent, not posted, so the whole click, with question and picker,
                  // is over before the next line reads the field.
                  SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(ProjectDialog::kChooseWindowImageId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(Item(dialog, ProjectDialog::kChooseWindowImageId)));
                  shown = Text(dialog, ProjectDialog::kWindowImageId);
                  // The network path goes back into the window field before the timeline picker is
                  // opened. The single entry expected in the list of questions shows that the
                  // other field's path does not matter to that picker.
                  Type(dialog, ProjectDialog::kWindowImageId, L"\\\\host\\share\\wall.png");
                  allow = true;
                  choice = L"E:\\Elsewhere\\other.png";
                  SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(ProjectDialog::kChooseTimelineImageId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(Item(dialog, ProjectDialog::kChooseTimelineImageId)));
                  // Replaces the path on E: chosen a moment ago, so the last click starts from a
                  // relative entry.
                  Type(dialog, ProjectDialog::kTimelineImageId, L"Pics\\a.png");
                  // From here on the picker returns no choice, as when the user cancels it.
                  choice.reset();
                  SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(ProjectDialog::kChooseTimelineImageId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(Item(dialog, ProjectDialog::kChooseTimelineImageId)));
                },
                IDCANCEL),
            IDCANCEL);
  // Only the first click asks. The later ones start from an empty field and from a path in the
  // project's own folder, and neither needs the question.
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"\\\\host\\share\\wall.png"}));
  EXPECT_EQ(starts, (std::vector<std::wstring>{L"", L"", L"C:\\Songs\\Demo\\Pics\\a.png"}))
      << "the network path refused, an empty field, a relative one joined to the folder";
  EXPECT_EQ(shown, L"Images\\new.png") << "a choice below the folder shows relative";
}

TEST_F(ObjectPropertyDialogTest, EachObjectTypeOpensItsDialog) {
  Owned<Sequence> sequence(new Sequence(token));
  Owned<Arrangement> fresh(new Arrangement(token));
  // The temporary that owns the dialog lives until the end of the whole expression, so the raw
  // pointer is still valid while its type is checked. Nothing is shown here.
  EXPECT_NE(dynamic_cast<ProjectDialog*>(CreatePropertiesDialog(token, project.get(), *project).get()), nullptr);
  EXPECT_NE(dynamic_cast<AD*>(CreatePropertiesDialog(token, project.get(), *arrangement).get()), nullptr);
  // The arrangement of the fixture belongs to the project and opens the ordinary dialog. This one
  // was created on its own and has not been added, and that alone selects the other dialog.
  EXPECT_NE(dynamic_cast<ND*>(CreatePropertiesDialog(token, project.get(), *fresh).get()), nullptr)
      << "an arrangement outside the tree is a new one";
  EXPECT_NE(dynamic_cast<SequencePropertiesDialog*>(CreatePropertiesDialog(token, project.get(), *sequence).get()),
            nullptr);
  sequence->SetName(token, L"Bass");
  // Built after the name is set, so the field can be expected to show "Bass".
  SequencePropertiesDialog dialog(*sequence);
  std::wstring shown;
  ASSERT_EQ(Run(dialog,
                [&] {
                  shown = Text(dialog, SequencePropertiesDialog::kNameId);
                  Type(dialog, SequencePropertiesDialog::kNameId, L"Lead");
                }),
            IDOK);
  EXPECT_EQ(shown, L"Bass");
  EXPECT_EQ(sequence->GetName(), L"Lead");
}

TEST_F(ObjectPropertyDialogTest, TheDialogsLookAsTheirReferences) {
  // These fixed values appear in the pictures, so changing them means that the references no
  // longer fit.
  arrangement->SetMonoPanLaw(token, -300);
  project->SetFilePath(token, L"C:\\Songs\\Demo\\Demo.tvk");
  project->SetWindowImage(token, L"C:\\Songs\\Demo\\Images\\wall.png");
  ShotComparison arrangementShot, newShot, projectShot;
  // The callback takes the picture while the dialog is open, and the comparison is made after it
  // has closed with OK.
  ScriptedDialog<AD> first([&](ScriptedDialog<AD>& d) { arrangementShot = d.Shot("arrangement_dialog"); },
                           *arrangement);
  ASSERT_EQ(RunModalDialog(first, main.get()), IDOK);
  ExpectLikeReference(arrangementShot, "arrangement_dialog");
  Owned<Arrangement> fresh(new Arrangement(token));
  // The empty track maker is acceptable because the project is null, and without a project OK does
  // not call the maker.
  ScriptedDialog<ND> second([&](ScriptedDialog<ND>& d) { newShot = d.Shot("new_arrangement_dialog"); }, nullptr,
                            *fresh, ArrangementTrackMaker{});
  ASSERT_EQ(RunModalDialog(second, main.get()), IDOK);
  ExpectLikeReference(newShot, "new_arrangement_dialog");
  ScriptedDialog<ProjectDialog> third([&](ScriptedDialog<ProjectDialog>& d) { projectShot = d.Shot("project_dialog"); }, *project);
  ASSERT_EQ(RunModalDialog(third, main.get()), IDOK);
  ExpectLikeReference(projectShot, "project_dialog");
}

}  // namespace
