// Find Matching Scale: the ranking of the scales that hold the selected
// notes, the report's lines and buttons, and the scale written into the
// tempo event that governs the notes.
#include "editor/makers/find_matching_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/event_texts.h"
#include "model/events/scale_table.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::ModelTest;
using tarvik_test::Owned;

class FindMatchingScaleTest : public ModelTest {
 protected:
  FindMatchingScaleTest() {
    scale_table::Fill();
    notes->SetKind(SequenceKind::Notes);
  }

  void AddNotes(const std::vector<int>& pitches, std::int64_t from = 1000) {
    EventEditScope scope(token, *notes);
    scope.Begin();
    std::int64_t at = from;
    for (const int pitch : pitches) {
      auto* n = CreateEventOf<NoteEvent>();
      n->position = at;
      n->length = 100;
      n->note = static_cast<std::uint8_t>(pitch);
      n->velocity = 100;
      n->releaseVelocity = 64;
      scope.Insert(n, nullptr);
      scope.SetSelected(n, true);
      at += 500;
    }
    scope.Commit();
  }

  Owned<Sequence> notes{new Sequence(token)};
  Owned<Sequence> outer{new Sequence(token)};
};

TEST_F(FindMatchingScaleTest, CEAndGRankCThenGThenFMajorAtOneHundredPercent) {
  AddNotes({60, 64, 67});
  const ScaleAnalysis a = AnalyseScale(notes.get());
  EXPECT_EQ(a.total, 3);
  EXPECT_EQ(a.distinct, 3);
  ASSERT_EQ(a.matches, 3);
  EXPECT_EQ(ScaleName(a.ranking[0].scale, a.ranking[0].root), L"C Major");
  EXPECT_EQ(ScaleName(a.ranking[1].scale, a.ranking[1].root), L"G Major");
  EXPECT_EQ(ScaleName(a.ranking[2].scale, a.ranking[2].root), L"F Major");
  const ScaleReport report = MakeScaleReport(a, true);
  EXPECT_NE(report.text.find(L"Analyzed 3 note events and found 3 different notes per octave."), std::wstring::npos);
  for (const wchar_t* line : {L"C Major - 100% match\n", L"G Major - 100% match\n", L"F Major - 100% match\n"})
    EXPECT_NE(report.text.find(line), std::wstring::npos) << line;
  ASSERT_EQ(report.buttons.size(), 5u);
  EXPECT_EQ(report.buttons[0].id, 16390);
  EXPECT_EQ(report.buttons[0].label, L"C Major");
  EXPECT_EQ(report.buttons[3].id, 16393);
  EXPECT_EQ(report.buttons[4].id, 8);
  EXPECT_EQ(report.defaultId, 8);
  EXPECT_EQ(MakeScaleReport(a, false).buttons.size(), 2u);  // Custom and Close
}

TEST_F(FindMatchingScaleTest, OnePitchClassIsNotEnoughAndAllTwelveAllowOneChromatic) {
  AddNotes({60, 72});
  ScaleAnalysis a = AnalyseScale(notes.get());
  EXPECT_EQ(a.distinct, 1);
  EXPECT_EQ(a.matches, 0);
  const ScaleReport report = MakeScaleReport(a, true);
  EXPECT_NE(report.text.find(L"Not enough data for finding a matching scale."), std::wstring::npos);
  ASSERT_EQ(report.buttons.size(), 1u);
  EXPECT_EQ(report.buttons[0].id, 1);

  AddNotes({61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73}, 20000);
  a = AnalyseScale(notes.get());
  EXPECT_EQ(a.distinct, 12);
  int chromatic = 0;
  for (const ScaleMatch& m : a.ranking) chromatic += m.scale == 21 ? 1 : 0;
  EXPECT_EQ(chromatic, 1);
}

TEST_F(FindMatchingScaleTest, ACustomScaleGoesIntoTheGoverningTempoEvent) {
  AddNotes({62, 69});  // D and A
  const ScaleAnalysis a = AnalyseScale(notes.get());
  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->Set(0, 3, 8, 900000);
  tempo->scaleNotes = -1;
  {
    EventEditScope scope(token, *outer);
    scope.Begin();
    scope.Insert(tempo, nullptr);
    scope.Commit();
  }
  ApplyScaleChoice(token, *outer, 5000, a, kCustomScaleButton);
  ASSERT_EQ(outer->History().Count(), 1);
  EXPECT_EQ(tempo->scaleNotes, (1 << 2) | (1 << 9));
  EXPECT_EQ(tempo->scaleRoot, 0);
  EXPECT_EQ(tempo->numerator, 3);
  EXPECT_EQ(tempo->Denominator(), 8u);
  EXPECT_EQ(tempo->tempo, 900000u);
  ApplyScaleChoice(token, *outer, 5000, a, 8);  // Close: nothing
  EXPECT_EQ(outer->History().Count(), 1);
}

TEST_F(FindMatchingScaleTest, WithoutATempoEventANewOneAtZeroKeepsTheDefaultTempoAndSignature) {
  AddNotes({60, 64, 67});
  ApplyScaleChoice(token, *outer, 2000, AnalyseScale(notes.get()), kFirstScaleButton);
  ASSERT_EQ(outer->GetEventCount(), 1);
  ASSERT_TRUE(outer->FirstEvent()->IsTempo());
  const auto* tempo = static_cast<const TempoEvent*>(outer->FirstEvent());
  EXPECT_EQ(tempo->position, 0);
  EXPECT_EQ(tempo->tempo, 1200000u);
  EXPECT_EQ(tempo->numerator, 4);
  EXPECT_EQ(tempo->Denominator(), 4u);
  EXPECT_EQ(tempo->scaleNotes, static_cast<std::int16_t>(scale_table::KeyMask(2, 0)));
}

}  // namespace
