/*
 * Measures the toolbar's two play readouts, gathers the texts they show and keeps them repainting
 * while the play position moves. Measure stores the play cursor's geometry, which painting later
 * uses, so it has to run before the first paint and again when the height or the kind of time
 * changes. Being shown connects each readout to the editor's signals and being hidden disconnects
 * it; a signal only invalidates, and the texts are read afresh under a shared project hold. The
 * tempo readout also turns a double click into a call of the tempo event editor.
 */
#include "regions/toolbar/play_readouts.h"

#include <array>
#include <cstdio>

#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/theme_palette.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/tempo_map.h"
#include "regions/toolbar/position_parts.h"
#include "regions/toolbar/readout_layout.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr std::size_t kTimeCharacters = 11;
constexpr std::uint32_t kDefaultTempo = 1200000;  // 120 beats per minute, in 1/10000

// Keeps the end of a longer text, so a 12-character time loses its first character and the
// fast-changing digits stay.
std::wstring LastCharacters(const std::wstring& text, std::size_t count) {
  return text.size() > count ? text.substr(text.size() - count) : text;
}

// Without an editor or a top object the caller's value comes back; Measure passes the kind it last
// used, so the layout does not flip while nothing is open.
bool TopIsTickBased(Widget& element, bool otherwise) {
  EditorView* editor = ElementEditor(element);
  if (editor == nullptr) return otherwise;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* top = TopObject(*editor, token);
  return top != nullptr ? top->IsTickBased() : otherwise;
}

// Dropping the old connections first keeps a second showing from connecting twice, and lets the
// callback follow another editor. Tempo map changes matter too, because they alter the clock time
// and the tempo at an unmoved position.
void ConnectToPlayPosition(SignalCallback& callback, Widget& element) {
  callback.DisconnectFromAll();
  if (EditorView* editor = ElementEditor(element)) {
    callback.ConnectTo(editor->PlayPositionChanged);
    callback.ConnectTo(editor->TempoMapChanged);
  }
}

// The last tempo event of the object at or before the position, or null.
TempoEvent* TempoEventAt(Sequence& object, std::int64_t position) {
  TempoEvent* found = nullptr;
  // The walk stops at the first event past the position, so it relies on the events being in
  // ascending order. Of several tempo events at one position the last in the list wins. The result
  // still belongs to the object.
  for (Event* e = object.FirstEvent(); e != nullptr && e->position <= position; e = object.NextEvent(e))
    if (e->IsTempo()) found = static_cast<TempoEvent*>(e);
  return found;
}

}  // namespace

// Lays the parts out from left to right, each with m + 1 pixels on both sides and one pixel for
// the separator. With h = 36 and digit widths of 80, 40 and 16, m is 4 and v is 10, giving x1 =
// 91, x2 = 142 and x3 = 169. The gap is then 7, the box a square of 22 at x = 176, and the width
// 205. Time that is not tick-based needs only 80 + 10 = 90.
PlayCursorGeometry PlayCursorGeometryFor(std::int32_t h, bool tickBased,
                                         const std::function<std::int32_t(std::wstring_view)>& digitWidth) {
  PlayCursorGeometry g;
  g.tickBased = tickBased;
  const std::int32_t m = h / 9;
  const std::int32_t w1 = digitWidth(L"00:00:00.00");
  if (!tickBased) {
    g.width = w1 + 2 * (m + 1);
    return g;
  }
  const std::int32_t v = 2 * m + 2;
  g.x1 = w1 + 1 + v;
  g.x2 = g.x1 + 1 + v + digitWidth(L"00000");
  g.x3 = g.x2 + 1 + v + digitWidth(L"00");
  const std::int32_t gap = h / 6 + 1;
  g.box = {g.x3 + gap, gap, h - 2 * gap, h - 2 * gap};
  g.width = g.x3 + gap + (h - 2 * gap) + gap;
  return g;
}

PlayCursorReadout::PlayCursorReadout() { id = kElementId; }

// Closes the callback while the widget it points to still exists.
PlayCursorReadout::~PlayCursorReadout() { moved_.Close(); }

DigitFontKey PlayCursorReadout::KeyFor(std::int32_t h) const {
  return {h - 2, ResolveThemeColor(ThemeColorRef(ThemePalette::kText)), ShadeOf(0, 2)};
}

std::int32_t PlayCursorReadout::Measure(std::int32_t h) {
  SkinDigitFont& font = font_.Use(KeyFor(h));
  const bool tickBased = TopIsTickBased(*this, geometry_.tickBased);
  // The lambda borrows the font by reference, which is enough because the geometry function calls
  // it only before returning.
  geometry_ = PlayCursorGeometryFor(h, tickBased, [&font](std::wstring_view text) {
    return font.TextWidth(text.data(), text.size());
  });
  return geometry_.width;
}

void PlayCursorReadout::OnShown(bool shown) {
  if (shown)
    ConnectToPlayPosition(moved_, *this);
  else
    moved_.DisconnectFromAll();
  Widget::OnShown(shown);
}

// The readout keeps its size as the position moves, so the edge shade can stay as painted.
void PlayCursorReadout::OnMoved() {
  if (IsShown()) Invalidate(ReadoutInnerRect(RectRef()));
}

// Leaves shown false when there is no editor, no top object or a negative position, and Paint then
// draws the background without digits.
PlayCursorTexts PlayCursorReadout::Texts() const {
  PlayCursorTexts texts;
  EditorView* editor = ElementEditor(*const_cast<PlayCursorReadout*>(this));
  if (editor == nullptr) return texts;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* top = TopObject(*editor, token);
  const std::int64_t p = editor->PlayPosition();
  if (top == nullptr || p < 0) return texts;
  texts.shown = true;
  const std::int64_t rate = top->GetSampleRate();
  const bool known = p != EditorView::kNoTime;
  if (!top->IsTickBased()) {
    // Sample positions convert directly: 66150 samples at 44100 per second are 150 hundredths. A
    // rate of 0 gives 0 instead of a division by zero.
    if (known) texts.time = LastCharacters(HundredthsText(rate != 0 ? p * 100 / rate : 0), kTimeCharacters);
    return texts;
  }
  // Ticks go through microseconds to whole samples first, so the time is cut to a sample before it
  // is cut to hundredths: 1500000 microseconds at 44100 give 66150 samples, then 150. An unknown
  // position gives a zero time, with bar and unit left empty.
  const std::int64_t samples = known ? rate * top->ToMicroseconds(token, p) / 1000000 : 0;
  texts.time = LastCharacters(HundredthsText(rate != 0 ? samples * 100 / rate : 0), kTimeCharacters);
  if (!known) return texts;
  const auto* arrangement = dynamic_cast<const Arrangement*>(top);
  // Units follow the signature in force at p, so the bar and unit agree with the signature the
  // tempo readout shows.
  const PositionParts parts = DecomposePosition(arrangement, p, SignatureUnitsPerWhole(arrangement, p));
  texts.bar = std::to_wstring(parts.bar);
  texts.unit = std::to_wstring(parts.unit);
  texts.percent = parts.percent;
  return texts;
}

TempoReadout::TempoReadout() { id = kElementId; }

TempoReadout::~TempoReadout() { moved_.Close(); }

std::int32_t TempoReadout::Measure(std::int32_t h) {
  const std::int32_t w = ToolbarTextWidth(L"999.99") + 8;
  // One line needs two cells and a separator pixel: w = 50 gives 101, which Paint splits into 50,
  // 1 and 50.
  return IsTwoLineReadout(h, ToolbarTextHeight()) ? w : 2 * w + 1;
}

void TempoReadout::OnShown(bool shown) {
  if (shown)
    ConnectToPlayPosition(moved_, *this);
  else
    moved_.DisconnectFromAll();
  Widget::OnShown(shown);
}

void TempoReadout::OnMoved() {
  if (IsShown()) Invalidate(ReadoutInnerRect(RectRef()));
}

TempoTexts TempoReadout::Texts() const {
  TempoTexts texts;
  EditorView* editor = ElementEditor(*const_cast<TempoReadout*>(this));
  if (editor == nullptr) return texts;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* top = TopObject(*editor, token);
  if (top == nullptr || !top->IsTickBased()) return texts;
  // These values stand when the top object is tick-based but no arrangement, or when the lookups
  // find no entry.
  int numerator = 4, denominator = 4;
  double tempo = 120.0;
  if (const auto* arrangement = dynamic_cast<const Arrangement*>(top)) {
    const std::int64_t p = editor->PlayPosition();
    const std::int64_t at = p == EditorView::kNoTime ? 0 : p;
    if (const SignatureEntry* signature = arrangement->FindSignatureSegment(at)) {
      numerator = signature->numerator;
      denominator = signature->denominator;
    }
    if (const TempoEntry* entry = arrangement->FindTempoEntry(at)) tempo = entry->tempo;
  }
  std::array<wchar_t, 32> buffer{};
  std::swprintf(buffer.data(), buffer.size(), L"%d/%d", numerator, denominator);
  texts.signature = buffer.data();
  std::swprintf(buffer.data(), buffer.size(), L"%.2f", tempo);
  texts.tempo = buffer.data();
  texts.shown = true;
  return texts;
}

// Every press is reported as handled, even a single click or one with nothing to edit.
bool TempoReadout::OnLeftDown(WidgetEvent& press) {
  if ((press.flags & kEventDoubleClick) == 0) return true;
  EditorView* editor = ElementEditor(*this);
  const auto& edit = GetEditorCommandServices().tempoEventProperties;
  if (editor == nullptr || !edit) return true;
  ObjectRef owner;
  TempoEvent* tempo = nullptr;
  bool isNew = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* top = TopObject(*editor, token);
    auto* arrangement = dynamic_cast<Arrangement*>(top);
    if (arrangement == nullptr || !arrangement->IsTickBased()) return true;
    const std::int64_t p = editor->PlayPosition() == EditorView::kNoTime ? 0 : editor->PlayPosition();
    tempo = TempoEventAt(*arrangement, p);
    if (tempo == nullptr) {
      tempo = CreateEventOf<TempoEvent>();
      if (tempo == nullptr) return true;
      // With no tempo event at or before the play position, a 4/4 event at position 0 is prepared.
      // It is not inserted here; isNew tells the callback so and makes this method delete it
      // afterwards.
      tempo->Set(0, 4, 4, kDefaultTempo);
      tempo->scaleNotes = -1;
      isNew = true;
    }
    owner.Set(arrangement);
  }
  edit(*editor, owner, tempo, isNew);
  // The dialog adds its own copy of a new event.
  if (isNew) Event::Delete(tempo, true);
  return true;
}
