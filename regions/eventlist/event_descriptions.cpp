/*
 * Turns events and positions into the short texts that a list row shows. DescribeEventText picks a
 * writer by the event's kind, and most of these append pieces to a TextBuilder laid over the
 * caller's buffer. SplitPosition does the bar and grid arithmetic, both for Seq offsets here and
 * for callers that draw the cells themselves. No state is kept between calls, so a result depends
 * only on the arguments and the event's current contents.
 */
#include "regions/eventlist/event_descriptions.h"

#include <algorithm>
#include <cwchar>

#include "core/messages/label_texts.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/timeline/signature_iterator.h"
#include "model/timeline/time_texts.h"
#include "model/tracks/track.h"

namespace {

// Ticks in a whole note, so a quarter is 16384. It serves as the bar length when no signature
// supplies one, and a grid step is this number divided by the division.
constexpr std::int64_t kWholeNote = 65536;
constexpr std::uint32_t kBytesListed = 20;
constexpr int kNameLimit = 50;
constexpr int kParameterNameLimit = 100;
constexpr int kSoundNameLimit = 502;

// Appends to the text in buffer; a text that does not fit is cut at the
// buffer's end.
class TextBuilder {
 public:
  // Terminates the buffer at once, so it holds an empty string even if nothing is ever appended. A
  // capacity of 0 is never written to.
  TextBuilder(wchar_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {
    if (capacity_ > 0) buffer_[0] = L'\0';
  }
  void Append(const wchar_t* text, std::size_t limit = static_cast<std::size_t>(-1)) {
    // The last slot is kept for the terminator: a capacity of 4 takes three characters. The limit
    // counts the characters of this piece only, and text must not be null.
    for (std::size_t i = 0; text[i] != L'\0' && i < limit && length_ + 1 < capacity_; ++i) buffer_[length_++] = text[i];
    if (capacity_ > 0) buffer_[length_] = L'\0';
  }
  template <class... Args>
  void Format(const wchar_t* format, Args... args) {
    wchar_t piece[64];
    // A piece that fails to format is left out whole, and the text so far stays as it was.
    if (FormatToBuffer(piece, std::size(piece), format, args...) >= 0) Append(piece);
  }

 private:
  wchar_t* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

// A null object reads as an empty name, so an unset source or parameter can be passed straight in.
const wchar_t* NameOf(const DatabaseObject* object) { return object != nullptr ? object->GetName().c_str() : L""; }

void AppendBracketed(TextBuilder& text, const wchar_t* label, const wchar_t* name) {
  text.Append(L"  ");
  text.Append(label);
  text.Append(L": [");
  text.Append(name, kNameLimit);
  text.Append(L"]");
}

void AppendOffset(TextBuilder& text, std::int64_t offset, const Arrangement* bars, bool tickBased,
                  std::int32_t sampleRate, int division) {
  if (!tickBased) {
    wchar_t clock[32];
    // Outside tick time the offset counts samples: 66150 at a rate of 44100 gives 150 hundredths
    // of a second. A rate of 0 gives 0 instead of a division by zero.
    const std::int64_t hundredths = sampleRate != 0 ? offset * 100 / sampleRate : 0;
    if (FormatHundredths(clock, std::size(clock), hundredths) >= 0) text.Append(clock);
    return;
  }
  // Split as a length, so bars and steps count from 0. With whole-note bars and division 16,
  // 131072 reads "2 bars" and 78848 reads "1 3/16 25%".
  const PositionCells cells = SplitPosition(bars, offset, division, true);
  if (cells.bar != 0) text.Format(L"%d", cells.bar);
  if (cells.step == 0 && cells.onStep)
    text.Append(cells.bar < 2 ? L" bar" : L" bars");
  else
    text.Format(L" %d/%d %d%%", cells.step, cells.division, cells.percent);
}

void DescribeParam(const ParamEvent& event, TextBuilder& text) {
  const auto* parameter = static_cast<const Parameter*>(event.GetParameter());
  text.Append(NameOf(parameter), kParameterNameLimit);
  const auto* track = static_cast<const Track*>(event.track);
  if (track != nullptr && track->GetPreset() != nullptr) {
    text.Append(L",  ");
    text.Append(kLabelPreset);
    text.Append(L": [");
    text.Append(NameOf(track->GetPreset()), kNameLimit);
    text.Append(L"]");
  }
  // The value is left out for a level parameter and for one whose count is 1 or less.
  if (parameter != nullptr && !parameter->IsLevel() && parameter->GetCount() > 1)
    text.Format(L",  Value: %d", event.value);
}

void DescribeSeq(const SourceEvent& event, const Arrangement* bars, bool tickBased, std::int32_t sampleRate,
                 int division, TextBuilder& text) {
  text.Append(L"[");
  text.Append(NameOf(event.Source()), kNameLimit);
  text.Append(L"]");
  if (event.sourceOffset != 0) {
    text.Append(L"  ");
    text.Append(kLabelOffset);
    text.Append(L": [");
    AppendOffset(text, event.sourceOffset, bars, tickBased, sampleRate, division);
    text.Append(L"]");
  }
  const auto* track = static_cast<const Track*>(event.track);
  if (track == nullptr) return;
  if (track->GetParameter() != nullptr) AppendBracketed(text, L"Param", NameOf(track->GetParameter()));
  if (track->GetPreset() != nullptr) AppendBracketed(text, kLabelPreset, NameOf(track->GetPreset()));
}

}  // namespace

int GridDivision(std::int32_t gridCode) noexcept {
  // Code 4 gives 16 and code 7 gives 128. Codes 8 to 15 lose their bit in the cast to 8 bits and
  // become 0, which is turned into 1 so that callers can divide by the result.
  const auto division = static_cast<std::uint8_t>(1u << (gridCode & 15));
  return division != 0 ? division : 1;
}

// A length is split as if it started at 0, so the signatures found there set its bar length, not
// those at the event's own position.
PositionCells SplitPosition(const Arrangement* bars, std::int64_t value, int division, bool isLength) {
  std::int64_t start = 0;
  std::int64_t barIndex = 0;
  std::int64_t barLength = kWholeNote;
  if (bars != nullptr) {
    SignatureIterator segment;
    segment.Start(bars, value);
    start = segment.start;
    barIndex = segment.barIndex;
    // A bar length of 0 keeps the whole note, because the value is divided by it below.
    if (segment.barLength != 0) barLength = segment.barLength;
  }
  if (division <= 0) division = 1;
  // With whole-note bars and division 16, 78848 is one bar plus 13312, which is three steps of
  // 4096 plus 1024. As a position that is bar 2, step 4, 25%; as a length it is bar 1, step 3,
  // 25%.
  const std::int64_t barsIn = (value - start) / barLength;
  const std::int64_t rest = value - start - barsIn * barLength;
  // A division above 65536 would give a step of 0, hence the floor of 1.
  const std::int64_t step = std::max<std::int64_t>(1, kWholeNote / division);
  const std::int64_t index = rest / step;
  const std::int64_t fraction = rest % step;
  PositionCells cells;
  const auto barNumber = static_cast<std::int32_t>(barIndex + 1 + barsIn);
  cells.bar = isLength ? barNumber - 1 : barNumber;
  cells.step = static_cast<std::int32_t>(isLength ? index : index + 1);
  cells.division = division;
  cells.percent = static_cast<std::int32_t>(fraction * 100 / step);
  // Not the same as a percentage of 0: one tick past a step of 4096 also rounds down to 0% but is
  // not on the step.
  cells.onStep = fraction == 0;
  return cells;
}

std::int32_t PercentBarMarkerWidth(std::int32_t boxWidth, std::int32_t percent) noexcept {
  // The marker starts at the box's centre, so half the width less one keeps it inside the right
  // border. A box of 41 gives at most 19 pixels, and 50% gives 9.
  const std::int32_t half = std::max(0, boxWidth / 2 - 1);
  return std::max(1, half * std::clamp(percent, 0, 100) / 100);
}

void DescribeSysEx(const SysExEvent& event, SysExTexts& texts) {
  // Without data the event counts as empty, whatever its size field says.
  const std::uint32_t size = event.data != nullptr ? event.size : 0;
  texts.empty = size == 0;
  TextBuilder heading(texts.heading, std::size(texts.heading));
  TextBuilder bytes(texts.bytes, std::size(texts.bytes));
  if (texts.empty) {
    heading.Append(kLabelNoData);
    return;
  }
  const wchar_t* format = kLabelUnrecognizedFormat;
  // The second byte is looked at only when there are at least four bytes and the first is the
  // SysEx start byte. If the manufacturer has no name, the unrecognized label stays.
  if (size >= 4 && event.data[0] == 0xF0) {
    switch (event.data[1]) {
      case 0x7D: format = kLabelNonCommercialFormat; break;
      case 0x7E: format = kLabelNonRealTimeFormat; break;
      case 0x7F: format = kLabelRealTimeFormat; break;
      default:
        if (const wchar_t* maker = event.GetManufacturerName(); maker != nullptr && maker[0] != L'\0') format = maker;
    }
  }
  heading.Append(format);
  heading.Append(L"   ");
  heading.Append(kLabelSize);
  heading.Append(L": ");
  bytes.Append(L"[");
  // Twenty bytes take at most 83 characters with brackets and dots, well within the buffer.
  const std::uint32_t listed = std::min(size, kBytesListed);
  for (std::uint32_t i = 0; i < listed; ++i) bytes.Format(i == 0 ? L"%02X" : L", %02X", event.data[i]);
  if (size > kBytesListed) bytes.Append(L"...");
  bytes.Append(L"]");
}

void DescribePointValue(const PointEvent& event, wchar_t* buffer, std::size_t capacity) {
  // Unity is 2 to the power of 31, so a value of 1073741824 reads "50.00%".
  const double percent = static_cast<double>(event.value) * 100.0 / 2147483648.0;
  if (FormatToBuffer(buffer, capacity, L"%.2f%%", percent) < 0 && capacity > 0) buffer[0] = L'\0';
}

void DescribeEventText(LockToken&, const Event& event, const Arrangement* bars, bool tickBased,
                       std::int32_t sampleRate, int division, wchar_t* buffer, std::size_t capacity) {
  // Creating the builder empties the buffer, which is what kinds without a description return.
  // Tempo and Point then write to the buffer directly; the builder does not know that text, so
  // nothing may be appended after them.
  TextBuilder text(buffer, capacity);
  switch (event.Kind()) {
    case EventKind::Tempo:
      if (FormatTempoText(static_cast<const TempoEvent&>(event), buffer, capacity) < 0 && capacity > 0)
        buffer[0] = L'\0';
      break;
    case EventKind::Point:
      DescribePointValue(static_cast<const PointEvent&>(event), buffer, capacity);
      break;
    case EventKind::Param:
      DescribeParam(static_cast<const ParamEvent&>(event), text);
      break;
    case EventKind::Marker:
      if (const wchar_t* name = static_cast<const MarkerEvent&>(event).text) text.Append(name);
      break;
    case EventKind::Seq:
      DescribeSeq(static_cast<const SourceEvent&>(event), bars, tickBased, sampleRate, division, text);
      break;
    case EventKind::Sound: {
      const auto& sound = static_cast<const SourceEvent&>(event);
      // The event's own name comes first; a null or empty one falls back to the source's name.
      const wchar_t* name = sound.name != nullptr && sound.name[0] != L'\0' ? sound.name : NameOf(sound.Source());
      text.Append(name, kSoundNameLimit);
      break;
    }
    default:
      break;
  }
}
