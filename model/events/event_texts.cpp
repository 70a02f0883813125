#include "model/events/event_texts.h"

#include <cstdarg>
#include <cwchar>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/messages/label_texts.h"
#include "model/events/event.h"
#include "model/devices/sysex_manufacturers.h"

namespace {

constexpr const wchar_t* kScaleNames[22] = {
    L"No scale", L"Custom scale", L"Major", L"Minor", L"Harmonic minor", L"Ascending melodic minor",
    L"Major pentatonic", L"Minor pentatonic", L"Whole tone", L"Augmented", L"Prometheus", L"Blues",
    L"Ionian", L"Dorian", L"Phrygian", L"Lydian", L"Mixolydian", L"Aeolian", L"Locrian",
    L"Octatonic half-whole", L"Octatonic whole-half", L"Chromatic",
};

const wchar_t* ShortScaleLabel(int scale) {
  switch (scale) {
    case 1: return L"Custom";
    case 4: return L"Harm. minor";
    case 5: return L"Asc. mel. minor";
    case 6: return L"Major pent.";
    case 7: return L"Minor pent.";
    case 19: return L"Oct. h-w";
    case 20: return L"Oct. w-h";
    default: return kScaleNames[scale];
  }
}

constexpr const wchar_t* kFlatRoots[12] = {L"C", L"Db", L"D", L"Eb", L"E", L"F", L"Gb", L"G", L"Ab", L"A", L"Bb", L"B"};
constexpr const wchar_t* kSharpRoots[12] = {L"C", L"C#", L"D", L"D#", L"E", L"F", L"F#", L"G", L"G#", L"A", L"A#", L"B"};

std::wstring WithRoot(const wchar_t* name, int scale, int root) {
  if (scale == 0 || scale == 21) return name;
  const int r = root < 0 ? 0 : root % 24;
  const wchar_t* rootName = r < 12 ? kFlatRoots[r] : kSharpRoots[r - 12];
  return std::wstring(rootName) + L" " + name;
}

bool ValidScale(int scale) { return scale >= 0 && scale < 22; }

}  // namespace

int FormatToBuffer(wchar_t* buffer, std::size_t capacity, const wchar_t* format, ...) {
  if (buffer == nullptr || capacity == 0) return -1;
  va_list args;
  va_start(args, format);
  const int n = std::vswprintf(buffer, capacity, format, args);
  va_end(args);
  if (n < 0 || static_cast<std::size_t>(n) >= capacity) {
    buffer[0] = L'\0';
    return -1;
  }
  return n;
}

int FormatTempoText(const TempoEvent& e, wchar_t* buffer, std::size_t capacity) {
  const int which = (e.numerator != 0 ? 1 : 0) | (e.tempo != 0 ? 2 : 0) |
                    (e.scaleNotes != -1 && e.text != nullptr ? 4 : 0);
  const int num = e.numerator;
  const int den = static_cast<std::uint8_t>(e.Denominator());
  const double bpm = e.tempo / 10000.0;
  switch (which) {
    case 1: return FormatToBuffer(buffer, capacity, L"%d/%d", num, den);
    case 2: return FormatToBuffer(buffer, capacity, L"%lg bpm", bpm);
    case 3: return FormatToBuffer(buffer, capacity, L"%d/%d, %lg bpm", num, den, bpm);
    case 4: return FormatToBuffer(buffer, capacity, L"%ls", e.text);
    case 5: return FormatToBuffer(buffer, capacity, L"%d/%d, %ls", num, den, e.text);
    case 6: return FormatToBuffer(buffer, capacity, L"%lg bpm, %ls", bpm, e.text);
    case 7: return FormatToBuffer(buffer, capacity, L"%d/%d, %lg bpm, %ls", num, den, bpm, e.text);
    default: return FormatToBuffer(buffer, capacity, L"%ls", GetText(text_id::text_option_empty).c_str());
  }
}

std::wstring ScaleName(int scale, int root) {
  if (!ValidScale(scale)) return {};
  return WithRoot(kScaleNames[scale], scale, root);
}

std::wstring ScaleShortName(int scale, int root) {
  if (!ValidScale(scale)) return {};
  return WithRoot(ShortScaleLabel(scale), scale, root);
}

void NoteNameText(int note, wchar_t* buffer) {
  static constexpr const wchar_t* kNames[12] = {L"C", L"C#", L"D", L"D#", L"E", L"F", L"F#", L"G", L"G#", L"A", L"A#", L"B"};
  if (note < 0) note = 0;
  if (note > 127) note = 127;
  const int octave = note / 12 - 2;
  std::swprintf(buffer, 5, L"%ls%d", kNames[note % 12], octave);
}

int ParseNoteName(const wchar_t* text) {
  int n = 0, b = 0;
  bool letter = false, digit = false, minus = false, flat = false;
  for (const wchar_t* p = text; p != nullptr && *p != L'\0'; ++p) {
    wchar_t c = *p;
    if (c == L'#') {
      ++n;
    } else if (c == L'b') {
      --n;
      flat = true;
    } else if (c == L'-') {
      minus = true;
    } else if (c >= L'0' && c <= L'9') {
      if (!digit) {
        const int d = c - L'0';
        b += 12 * (minus ? -d : d) + 24;
        digit = true;
      }
    } else if (!letter) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
      static constexpr int kClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
      if (c == L'H') {
        b += 11;
        letter = true;
      } else if (c >= L'A' && c <= L'G') {
        b += kClass[c - L'A'];
        letter = true;
      }
    }
  }
  if (!letter && flat) {
    n += 1;
    b += 11;
  }
  const int r = n + b;
  return r < 0 ? 0 : (r > 127 ? 127 : r);
}

const wchar_t* SysExEvent::GetManufacturerName() const noexcept {
  if (data == nullptr || size <= 2 || data[0] != 0xF0 || data[1] > 0x7C || data[size - 1] != 0xF7) return L"";
  const wchar_t* name = nullptr;
  if (data[1] != 0x00) {
    name = OneByteManufacturerName(data[1]);
  } else if (size >= 5) {  // F0 00 group index ... F7
    name = ThreeByteManufacturerName(data[2], data[3]);
  }
  return name != nullptr ? name : kLabelUnrecognizedManufacturer;
}
