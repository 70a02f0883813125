// The Marker and Tempo Event Properties on the virtual display, on events
// of an arrangement: OK is one undo step (or none when nothing changed);
// a dialog whose history moved meanwhile changes nothing; a new event is
// written or added by the dialog as its opener asks; the tempo dialog's
// scale list, root list and key boxes follow each other, and tap tempo
// runs on the dialog's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "dialogs/properties/marker_properties_dialog.h"
#include "dialogs/properties/tempo_event_properties_dialog.h"
#include "model/events/scale_table.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"

using namespace tarvik_test;

namespace {

using MD = MarkerPropertiesDialog;
using TD = TempoEventPropertiesDialog;

// Drives the modal marker and tempo dialogs by script and checks what their OK leaves in the event
// and in the arrangement's undo history. The helpers build an event with known values and put it
// in the arrangement; a test then builds a dialog on it and hands Run a lambda that works the
// controls while the dialog is open. Controls are therefore read inside the lambda, the event and
// the history after Run has returned. An event made without Put stays with the test, which deletes
// it itself. A dialog on an arrangement's event has to be built after the last history change, or
// its OK changes nothing.
class EventPropertyDialogTest : public PropertyDialogTest {
 protected:
  EventPropertyDialogTest() {
    scale_table::Fill();
    MD::ForgetLastPosition();
    TD::ForgetLastPosition();
  }
  // The low flag bit is what the rename test later reads back as "still a segment", together with
  // the length of 400, so both are set before the event is put in the arrangement.
  MarkerEvent* SegmentMarker(const wchar_t* name) {
    auto* e = CreateEventOf<MarkerEvent>();
    e->position = 100;
    e->length = 400;
    e->flags |= 0x01;
    e->SetText(name);
    return Put(e);
  }
  // The tempo is in ten-thousandths of a BPM: 900000 shows as 90. Bit i of the mask stands for key
  // i counted from C, so 0xAB5 is C D E F G A B.
  TempoEvent* Tempo(std::uint8_t numerator, std::uint32_t denominator, std::uint32_t tempo, std::uint16_t mask,
                    std::uint8_t root, const wchar_t* name) {
    auto* e = CreateEventOf<TempoEvent>();
    e->Set(0, numerator, denominator, tempo);
    // The field is signed, so 0xFFFF is stored as -1; comparisons with a mask must cast back to 16
    // bits first.
    e->scaleNotes = static_cast<std::int16_t>(mask);
    e->scaleRoot = root;
    e->SetText(name);
    return Put(e);
  }
  // Rebuilds the mask from the twelve-tone boxes in the order of kKeyIds, so it compares directly
  // with scaleNotes: boxes 0, 2 and 4 alone give 0x15.
  std::uint16_t KeysShown(const TD& dialog) const {
    std::uint16_t mask = 0;
    for (std::size_t i = 0; i < TD::kKeyIds.size(); ++i)
      if (Checked(dialog, TD::kKeyIds[i])) mask = static_cast<std::uint16_t>(mask | 1u << i);
    return mask;
  }
  // Tests compare this only for equal or not equal with an earlier reading; the size of the
  // difference is not relied on.
  int Steps() const { return arrangement->History().ChangeCounter(); }
  // Needs at least one recorded step, since the result of Last() is used without a check.
  std::wstring LastStep() const { return arrangement->History().Last()->GetName(); }
};

TEST_F(EventPropertyDialogTest, RenamingASegmentMarkerKeepsItASegmentInOneStepAndAnUnchangedOkAddsNone) {
  MarkerEvent* marker = SegmentMarker(L"Verse");
  const auto before = Steps();
  {
    // The inner block ends this dialog before the next is built on the same marker. The name is
    // read but not typed, so this OK must leave the counter alone.
    MD dialog(arrangement, *marker);
    std::wstring shown;
    ASSERT_EQ(Run(dialog, [&] { shown = Text(dialog, MD::kNameId); }), IDOK);
    EXPECT_EQ(shown, L"Verse");
    EXPECT_EQ(Steps(), before) << "nothing changed";
  }
  MD dialog(arrangement, *marker);
  ASSERT_EQ(Run(dialog, [&] { Type(dialog, MD::kNameId, L"Chorus"); }), IDOK);
  EXPECT_STREQ(marker->text, L"Chorus");
  // The mask covers both low bits, so the check fails if the segment bit is lost and also if the
  // second bit gets set.
  EXPECT_EQ(marker->flags & 0x03, 0x01);
  EXPECT_EQ(marker->length, 400);
  EXPECT_NE(Steps(), before);
  EXPECT_EQ(LastStep(), L"Edit marker");
  // Undo brings the old name back, which shows that the rename was recorded in the history and not
  // only written to the event.
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_STREQ(marker->text, L"Verse");
}

TEST_F(EventPropertyDialogTest, ANewMarkerGetsItsNameWrittenAndAnEmptyNameLeavesItWithout) {
  auto* marker = CreateEventOf<MarkerEvent>();
  const auto before = Steps();
  for (const wchar_t* typed : {L"Intro", L""}) {
    // With no arrangement the dialog writes straight into the marker and there is no history to
    // record in. The second pass runs on the marker already named by the first, so the empty name
    // has to clear "Intro" down to a null text.
    MD dialog(nullptr, *marker);
    ASSERT_EQ(Run(dialog, [&] { Type(dialog, MD::kNameId, typed); }), IDOK);
  }
  EXPECT_EQ(marker->text, nullptr);
  EXPECT_EQ(Steps(), before);
  Event::Delete(marker, true);
}

TEST_F(EventPropertyDialogTest, ADialogWhoseHistoryMovedShowsAndChangesNothing) {
  MarkerEvent* marker = SegmentMarker(L"Verse");
  TempoEvent* tempo = Tempo(4, 4, 1200000, 0xFFFF, 0, nullptr);
  // Both dialogs are built before the edit below, which is what makes them stale; built after it,
  // they would accept the typed values.
  MD markerDialog(arrangement, *marker);
  TD tempoDialog(*arrangement, *tempo, false);
  ASSERT_NE(PerformCompoundAction(*arrangement, token), nullptr);  // an edit meanwhile
  // Read after the edit, so that only a step added by the dialogs themselves would show.
  const auto before = Steps();
  std::wstring shown = L"?";
  ASSERT_EQ(Run(markerDialog,
                [&] {
                  shown = Text(markerDialog, MD::kNameId);
                  Type(markerDialog, MD::kNameId, L"Stale");
                }),
            IDOK);
  EXPECT_EQ(shown, L"");
  ASSERT_EQ(Run(tempoDialog, [&] { Type(tempoDialog, TD::kTempoId, L"90"); }), IDOK);
  EXPECT_STREQ(marker->text, L"Verse");
  EXPECT_EQ(tempo->tempo, 1200000u);
  EXPECT_EQ(Steps(), before);
}

TEST_F(EventPropertyDialogTest, TheTempoDialogShowsTheEventAndOkRecordsOneEdit) {
  TempoEvent* tempo = Tempo(3, 8, 900000, 0xAB5, 2, L"D Dorian");
  TD dialog(*arrangement, *tempo, false);
  std::wstring numerator, denominator, bpm, name;
  int row = -1, root = -1, focused = 0;
  bool rootKeyEnabled = true;
  ASSERT_EQ(Run(dialog,
                [&] {
                  numerator = Text(dialog, TD::kNumeratorId);
                  denominator = Text(dialog, TD::kDenominatorId);
                  bpm = Text(dialog, TD::kTempoId);
                  name = Text(dialog, TD::kScaleNameId);
                  row = Selection(dialog, TD::kScaleListId);
                  root = Selection(dialog, TD::kRootListId);
                  rootKeyEnabled = Enabled(dialog, TD::kKeyIds[2]);
                  focused = GetDlgCtrlID(GetFocus());
                  Type(dialog, TD::kDenominatorId, L"6");
                  // Moving the focus away makes the dialog correct the denominator: 6 is not a
                  // power of two and becomes 4. The text is read again only after that, which
                  // gives "8 4" in all.
                  FocusOn(dialog, TD::kNumeratorId);
                  denominator += L" " + Text(dialog, TD::kDenominatorId);
                  Tick(dialog, TD::kTempoEnabledId);  // off: no tempo, whatever the field shows
                }),
            IDOK);
  EXPECT_EQ(numerator, L"3");
  EXPECT_EQ(denominator, L"8 4");
  EXPECT_EQ(bpm, L"90");
  EXPECT_EQ(name, L"D Dorian");
  EXPECT_EQ(row, 13);
  EXPECT_EQ(root, 2);
  // The root's own key box is disabled, so the root, here key 2 for D, cannot be taken out of the
  // scale by a click.
  EXPECT_FALSE(rootKeyEnabled);
  EXPECT_EQ(focused, TD::kTempoId);
  EXPECT_EQ(LastStep(), L"Edit tempo");
  EXPECT_EQ(tempo->numerator, 3);
  EXPECT_EQ(tempo->Denominator(), 4u);
  // The field still held 90; with the tempo box off, zero is stored, which stands for no tempo.
  EXPECT_EQ(tempo->tempo, 0u);
  EXPECT_EQ(static_cast<std::uint16_t>(tempo->scaleNotes), 0xAB5);
  EXPECT_STREQ(tempo->text, L"D Dorian");
}

TEST_F(EventPropertyDialogTest, TheScaleListRootListAndKeyBoxesFollowEachOther) {
  TempoEvent* tempo = Tempo(4, 4, 1200000, 0xAB5, 0, L"C Major");
  struct Seen {
    std::uint16_t keys;
    std::wstring name;
    int row;
  };
  std::vector<Seen> seen;
  TD dialog(*arrangement, *tempo, false);
  // Takes keys, name and row together after a change, so that each entry shows whether all three
  // controls moved in step.
  auto look = [&] {
    seen.push_back({KeysShown(dialog), Text(dialog, TD::kScaleNameId), Selection(dialog, TD::kScaleListId)});
  };
  ASSERT_EQ(Run(dialog,
                [&] {
                  Choose(dialog, TD::kRootListId, 2);  // D Major
                  look();
                  Choose(dialog, TD::kScaleListId, 13);  // D Dorian
                  look();
                  // The root goes back to C first, so that row 2 then gives C Major, 0xAB5, as the
                  // known start for the custom scale.
                  Choose(dialog, TD::kRootListId, 0);
                  Choose(dialog, TD::kScaleListId, 2);  // C Major, then F off
                  Tick(dialog, TD::kKeyIds[5]);
                  look();
                  Choose(dialog, TD::kScaleListId, 1);  // custom: keys stay
                  Choose(dialog, TD::kRootListId, 2);   // and move up two
                  look();
                }),
            IDOK);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].keys, scale_table::KeyMask(2, 2));
  EXPECT_EQ(seen[0].name, L"D Major");
  EXPECT_EQ(seen[1].keys, 0xAB5) << "D E F G A B C";
  EXPECT_EQ(seen[1].name, L"D Dorian");
  // Clearing bit 5 (0x20) from 0xAB5 leaves 0xA95, and the list falls to row 1, the custom scale.
  EXPECT_EQ(seen[2].keys, 0xA95) << "the keys stay";
  EXPECT_EQ(seen[2].row, 1);
  EXPECT_EQ(seen[2].name, L"C Custom");
  // Keys 0 2 4 7 9 11 move to 2 4 6 9 11 and 13, which wraps round to 1; those bits make 0xA56.
  EXPECT_EQ(seen[3].keys, 0xA56) << "every key two up, D on";
  EXPECT_EQ(seen[3].name, L"C Custom") << "moving a custom scale keeps its name";
  EXPECT_EQ(static_cast<std::uint16_t>(tempo->scaleNotes), seen[3].keys);
  EXPECT_EQ(tempo->scaleRoot, 2);
}

TEST_F(EventPropertyDialogTest, TapTempoRunsOnTheDialogsClockEvenWithTheTempoOff) {
  TempoEvent* tempo = Tempo(4, 4, 0, 0xFFFF, 0, nullptr);
  std::int64_t now = 0;
  // The lambda reads now by reference, so the test sets the time of each tap and no real time has
  // to pass.
  TD dialog(*arrangement, *tempo, false, [&now] { return now; });
  std::vector<std::wstring> shown;
  ASSERT_EQ(Run(dialog,
                [&] {
                  for (std::int64_t at : {1000, 1400, 1800, 2200}) {
                    now = at;
                    Tick(dialog, TD::kTapId);
                    shown.push_back(Text(dialog, TD::kTempoId));
                  }
                }),
            IDOK);
  // Taps 400 ms apart are 60000 / 400 = 150 BPM. The first two leave the shown 120 alone; the
  // third is the first to change it.
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"120", L"120", L"150", L"150"}));
  EXPECT_EQ(tempo->tempo, 0u) << "the tempo box stayed off";
}

TEST_F(EventPropertyDialogTest, ANewTempoEventIsAlwaysAddedSelectedWithASignatureOnlyWhenAsked) {
  auto* fresh = CreateEventOf<TempoEvent>();
  fresh->scaleNotes = -1;
  const auto before = Steps();
  TD dialog(*arrangement, *fresh, true);
  // Nothing is touched before OK, yet a step is recorded: a new event is added even unchanged,
  // unlike an edit of an existing one.
  ASSERT_EQ(Run(dialog, [] {}), IDOK);
  EXPECT_NE(Steps(), before);
  EXPECT_EQ(LastStep(), L"New tempo event");
  const Event* added = arrangement->FirstEvent();
  ASSERT_NE(added, nullptr);
  ASSERT_NE(added, fresh) << "a copy joins the list";
  ASSERT_TRUE(added->IsTempo());
  EXPECT_TRUE(added->IsSelected());
  // A numerator of 0 means the event carries no time signature, just as a tempo of 0 means no
  // tempo.
  EXPECT_EQ(static_cast<const TempoEvent*>(added)->numerator, 0);
  EXPECT_EQ(static_cast<const TempoEvent*>(added)->tempo, 0u);

  TD second(*arrangement, *fresh, true);
  ASSERT_EQ(Run(second, [&] { Tick(second, TD::kSignatureId); }), IDOK);
  // The values are also written into the event passed in, not only into the added copy. The shift
  // of 2 is the denominator as a power of two: 1 << 2 = 4.
  EXPECT_EQ(fresh->numerator, 4);
  EXPECT_EQ(fresh->denominatorShift, 2);
  Event::Delete(fresh, true);
}

TEST_F(EventPropertyDialogTest, TheTempoDialogLooksAsItsReference) {
  TempoEvent* tempo = Tempo(6, 8, 1200000, 0xAB5, 2, L"D Dorian");
  ShotComparison shot;
  // The picture is taken by the script while the dialog is open and is compared after it has
  // closed.
  ScriptedDialog<TD> dialog([&](ScriptedDialog<TD>& d) { shot = d.Shot("tempo_event_dialog"); }, *arrangement, *tempo,
                           false);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace
