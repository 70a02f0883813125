/*
 * Finds the scales that best fit the selected notes, words the result as a dialog and writes the
 * chosen scale into a tempo event. AnalyseScale counts the notes per pitch class and ranks scale
 * and root pairs by how many notes they contain. MakeScaleReport turns that ranking into text and
 * buttons, and ApplyScaleChoice maps a button id back to a rank. Both must therefore be given the
 * same analysis.
 */
#include "editor/makers/find_matching_scale.h"

#include <fmt/xchar.h>

#include <algorithm>
#include <memory>

#include "actions/events/new_event_action.h"
#include "actions/properties/event_property_actions.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/events/scale_table.h"
#include "model/sequences/sequence.h"

namespace {

constexpr int kChromatic = 21;
constexpr int kOkButton = 1;
constexpr int kCloseButton = 8;
// The tempo and signature a new tempo event takes: 120 bpm in 4/4.
constexpr std::uint32_t kDefaultTempo = 1200000;
constexpr std::uint8_t kDefaultNumerator = 4;
constexpr std::uint8_t kDefaultDenominatorShift = 2;

int ScoreOf(const ScaleAnalysis& a, std::uint16_t mask) {
  int score = 0;
  // Bit k of the mask stands for pitch class k. With three notes on 0, two on 4 and one on 6, a
  // mask holding 0 and 4 but not 6 scores 5.
  for (int k = 0; k < 12; ++k)
    if ((mask & (1u << k)) != 0) score += a.histogram[static_cast<std::size_t>(k)];
  return score;
}

// Inserts the candidate before the first entry it beats; false when it
// fits nowhere.
bool Rank(ScaleAnalysis& a, const ScaleMatch& candidate) {
  for (std::size_t k = 0; k < a.ranking.size(); ++k) {
    const ScaleMatch& entry = a.ranking[k];
    // On equal scores within one scale the root that occurs more often goes first. Equal scores of
    // different scales keep the order in which they were tried.
    const bool beats = entry.score < candidate.score ||
                       (entry.score == candidate.score && entry.scale == candidate.scale &&
                        a.histogram[entry.root] < a.histogram[candidate.root]);
    if (!beats) continue;
    // Shifting runs from the back so that no entry is overwritten before it is copied; the last
    // one drops out.
    for (std::size_t j = a.ranking.size() - 1; j > k; --j) a.ranking[j] = a.ranking[j - 1];
    a.ranking[k] = candidate;
    return true;
  }
  return false;
}

void Search(ScaleAnalysis& a) {
  int threshold = 1;
  for (int scale = 2; scale < scale_table::kScales; ++scale) {
    for (int root = 0; root < scale_table::kRoots; ++root) {
      const int score = ScoreOf(a, scale_table::KeyMask(scale, root));
      // A score equal to the threshold still goes on to Rank, where the root's count may decide
      // the tie.
      if (score < threshold) continue;
      const ScaleMatch& best = a.ranking[0];
      // Scales 2 and 3 have been tried on all roots by now. If one of them already contains every
      // note, no later scale is ranked.
      if (scale > 3 && best.score != 0 && best.scale <= 3 && best.score == a.total) return;
      // The chromatic entry counts only when all twelve pitch classes occur, and the search ends
      // here otherwise.
      if (scale == kChromatic && a.distinct != 12) return;
      if (Rank(a, {score, scale, static_cast<std::uint8_t>(root)})) {
        threshold = std::max(a.ranking[2].score, 1);
        if (scale == kChromatic) return;
      }
    }
  }
}

std::wstring Text(std::uint32_t id) { return GetText(id); }

}  // namespace

ScaleAnalysis AnalyseScale(const Sequence* object) {
  ScaleAnalysis a;
  if (object == nullptr) return a;
  for (Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
    if (!e->IsNote() || !e->IsSelected()) continue;
    if (a.total == 0) a.firstPosition = e->position;
    ++a.histogram[static_cast<std::size_t>(static_cast<NoteEvent*>(e)->note % 12)];
    ++a.total;
  }
  a.distinct = static_cast<int>(std::count_if(a.histogram.begin(), a.histogram.end(), [](int n) { return n > 0; }));
  if (a.distinct >= 2) Search(a);
  // Search ranks no score below 1, so a zero score marks an unused entry and the matches fill the
  // front of the ranking.
  a.matches = static_cast<int>(
      std::count_if(a.ranking.begin(), a.ranking.end(), [](const ScaleMatch& m) { return m.score != 0; }));
  return a;
}

ScaleReport MakeScaleReport(const ScaleAnalysis& a, bool outerObject) {
  ScaleReport report;
  report.caption = Text(text_id::dialog_findmatchingscale);
  report.text = fmt::format(fmt::runtime(Text(text_id::findscale_status)), a.total, a.distinct) + L"\n\n";
  if (a.matches == 0) {
    report.text += Text(text_id::findscale_insufficientdata);
    report.buttons.push_back({kOkButton, L"&OK"});
    report.defaultId = kOkButton;
    report.information = true;
    return report;
  }
  report.text += Text(text_id::findscale_bestmatches) + L"\n\n";
  for (int k = 0; k < a.matches; ++k) {
    const ScaleMatch& m = a.ranking[static_cast<std::size_t>(k)];
    // Integer division rounds down: 5 of 6 notes give 83. The total cannot be zero here, because a
    // match needs at least one note.
    report.text += fmt::format(fmt::runtime(Text(text_id::findscale_matchresult)), ScaleName(m.scale, m.root),
                               m.score * 100 / a.total) +
                   L"\n";
  }
  if (outerObject) {
    report.text += Text(text_id::findscale_clickscalebutton) + L"\n" + Text(text_id::findscale_clickcustombutton);
    for (int k = 0; k < a.matches; ++k) {
      const ScaleMatch& m = a.ranking[static_cast<std::size_t>(k)];
      report.buttons.push_back({kFirstScaleButton + k, ScaleShortName(m.scale, m.root)});
    }
  }
  report.buttons.push_back({kCustomScaleButton, Text(text_id::findscale_custom)});
  report.buttons.push_back({kCloseButton, L"&Close"});
  report.defaultId = kCloseButton;
  return report;
}

void ApplyScaleChoice(LockToken& token, Sequence& outer, std::int64_t position, const ScaleAnalysis& a, int choice) {
  if (choice < kFirstScaleButton || choice > kCustomScaleButton) return;
  std::uint8_t root = 0;
  std::uint16_t mask = 0;
  std::wstring name;
  if (choice == kCustomScaleButton) {
    name = L"Custom";
    // A custom scale keeps root 0 and sets one bit per pitch class present: classes 0, 4 and 7
    // give 1 + 16 + 128 = 145.
    for (int k = 0; k < 12; ++k)
      if (a.histogram[static_cast<std::size_t>(k)] > 0) mask |= static_cast<std::uint16_t>(1u << k);
  } else {
    const int rank = choice - kFirstScaleButton;
    if (rank >= a.matches) return;
    const ScaleMatch& m = a.ranking[static_cast<std::size_t>(rank)];
    root = m.root;
    mask = scale_table::KeyMask(m.scale, m.root);
    name = ScaleShortName(m.scale, m.root);
  }
  position = std::max<std::int64_t>(position, 0);
  Event* last = nullptr;
  for (Event* e = outer.FirstEvent(); e != nullptr && e->position <= position; e = outer.NextEvent(e)) last = e;
  TempoEvent* target = nullptr;
  TempoEvent* earliest = nullptr;
  // Walking backwards, the nearest tempo event that already has a scale wins. If none has one,
  // earliest ends up as the first tempo event of the sequence, and that one receives the scale.
  for (Event* e = last; e != nullptr && target == nullptr; e = outer.PreviousEvent(e)) {
    if (!e->IsTempo()) continue;
    auto* tempo = static_cast<TempoEvent*>(e);
    earliest = tempo;
    if (tempo->scaleNotes != -1) target = tempo;
  }
  if (target == nullptr) target = earliest;
  const auto notes = static_cast<std::int16_t>(mask);
  if (target != nullptr) {
    // Signature and tempo are passed back unchanged, so the edit alters only the scale.
    outer.PerformAction(token, std::make_unique<EditTempoAction>(target, target->numerator, target->Denominator(),
                                                                 target->tempo, root, notes, name));
    return;
  }
  // No tempo event governs the notes: a new one at 0 with the tempo and
  // signature in force there, so that it changes nothing but the scale.
  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->Set(0, kDefaultNumerator, 1u << kDefaultDenominatorShift, kDefaultTempo);
  tempo->scaleRoot = root;
  tempo->scaleNotes = notes;
  tempo->SetText(name.c_str());
  outer.PerformAction(token, std::make_unique<NewEventAction>(tempo, false, true));
}
