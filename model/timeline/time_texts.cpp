/*
 * Builds display texts for times and for positions in a sequence. The hundredths functions share
 * one template for both character types, which puts its characters through a small bounded writer.
 * FormatPosition sends sample-based objects down that same path and shows tick-based ones as bar,
 * beat and, off the beat, a percentage of the beat.
 */
#include "model/timeline/time_texts.h"

#include "model/arrangement/arrangement.h"
#include "model/events/event_texts.h"

namespace {

// Appends digits of a non-negative value, at least minDigits of them.
template <class Char>
class TextWriter {
 public:
  TextWriter(Char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  void Put(Char c) {
    // One slot stays free for the terminator, so "5.25" needs a capacity of 5. The length goes on
    // counting when nothing more is stored, which is how Finish learns that the text was too long.
    if (length_ + 1 < capacity_) buffer_[length_] = c;
    ++length_;
  }
  // Digits come out lowest first, so they are collected and then put in reverse. The do loop gives
  // 0 one digit, and 24 places are more than the 19 digits an int64 can have.
  void Number(std::int64_t value, int minDigits) {
    Char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<Char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && n < 24);
    while (n < minDigits && n < 24) digits[n++] = static_cast<Char>('0');
    while (n > 0) Put(digits[--n]);
  }
  int Finish() {
    if (capacity_ == 0) return -1;
    if (length_ + 1 > capacity_) {
      // A text that does not fit is dropped whole, leaving an empty string rather than a cut-off
      // time.
      buffer_[0] = 0;
      return -1;
    }
    buffer_[length_] = 0;
    return static_cast<int>(length_);
  }

 private:
  Char* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

template <class Char>
int FormatTime(Char* buffer, std::size_t capacity, std::int64_t t, bool fixed) {
  TextWriter<Char> out(buffer, capacity);
  if (t < 0) {
    out.Put(static_cast<Char>('-'));
    t = -t;
  }
  // 366525 splits into 1 hour, 1 minute, 5 seconds and 25 hundredths, and comes out as
  // "1:01:05.25".
  const std::int64_t h = t / 360000, m = (t / 6000) % 60, s = (t / 100) % 60, c = t % 100;
  if (h != 0) {
    out.Number(h, 1);
    out.Put(static_cast<Char>(':'));
  }
  const bool minutes = fixed || m != 0 || h != 0;
  if (minutes) {
    out.Number(m, h != 0 || m > 9 ? 2 : 1);
    out.Put(static_cast<Char>(':'));
  }
  out.Number(s, fixed || minutes || s >= 10 ? 2 : 1);
  out.Put(static_cast<Char>('.'));
  out.Number(c, 2);
  return out.Finish();
}

}  // namespace

int FormatHundredths(wchar_t* buffer, std::size_t capacity, std::int64_t hundredths) {
  return FormatTime(buffer, capacity, hundredths, false);
}

int FormatHundredthsFixed(wchar_t* buffer, std::size_t capacity, std::int64_t hundredths) {
  return FormatTime(buffer, capacity, hundredths, true);
}

int FormatHundredthsFixed(char* buffer, std::size_t capacity, std::int64_t hundredths) {
  return FormatTime(buffer, capacity, hundredths, true);
}

int Sequence::FormatPosition(wchar_t* buffer, std::size_t capacity, std::int64_t position) const {
  if (!IsTickBased()) {
    // The product is formed in 128 bits so that a large sample position times 100 cannot overflow.
    const std::int64_t hundredths =
        static_cast<std::int64_t>(static_cast<__int128>(position) * 100 / EffectiveSampleRate());
    return FormatHundredths(buffer, capacity, hundredths);
  }
  std::int64_t start = 0;
  std::int64_t barIndex = 0;
  std::int64_t barLength = kTicksPerWholeNote;
  std::int64_t denominator = 4;
  if (GetType() == ObjectType::Arrangement)
    if (const SignatureEntry* e = static_cast<const Arrangement*>(this)->FindSignatureSegment(position)) {
      start = e->start;
      barIndex = e->barIndex;
      // A zero bar length or denominator in the entry keeps the 4/4 default, so the divisions
      // below never divide by zero.
      if (e->barLength > 0) barLength = e->barLength;
      if (e->denominator > 0) denominator = e->denominator;
    }
  // In 4/4 from 0, position 90112 is 1 whole bar plus 24576 ticks. With beats of 16384 ticks that
  // is beat 2 with 8192 left over, shown as "2|2|50%".
  const std::int64_t bars = (position - start) / barLength;
  const std::int64_t offset = position - bars * barLength - start;
  const std::int64_t beatLength = std::max<std::int64_t>(1, kTicksPerWholeNote / denominator);
  const std::int64_t beat = offset / beatLength + 1;
  const std::int64_t rest = offset % beatLength;
  const int bar = static_cast<int>(barIndex + 1 + bars);
  if (rest != 0)
    return FormatToBuffer(buffer, capacity, L"%d|%d|%02d%%", bar, static_cast<int>(beat),
                          static_cast<int>(rest * 100 / beatLength));
  return FormatToBuffer(buffer, capacity, L"%d|%d", bar, static_cast<int>(beat));
}
