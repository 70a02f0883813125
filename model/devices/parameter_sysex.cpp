// The SysEx template language of parameters.
//
// A template is text: hexadecimal digit runs are fixed bytes, '[' ... ']'
// items are variables (a source word, an optional shift and width), and '|'
// joins the next item to the previous byte. For example
//   F0 43 10 4C 02 01 00 [VALUE] F7
//   B0|[CHANNEL 0:4] 07 [VALUE]
//   ... [VALUE 7] [VALUE 0] ...    (a 14-bit value, high 7 bits first)
#include <cwctype>
#include <string_view>

#include "model/devices/parameter.h"

namespace {

bool IsHexDigit(wchar_t c) { return std::iswxdigit(static_cast<wint_t>(c)) != 0 && c < 0x80; }
std::uint8_t HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return static_cast<std::uint8_t>(c - L'0');
  return static_cast<std::uint8_t>((std::towupper(static_cast<wint_t>(c)) - L'A') + 10);
}
bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLetter(wchar_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; }

// True when word is an abbreviation of keyword (an empty word abbreviates
// every keyword).
bool Abbreviates(std::wstring_view word, std::wstring_view keyword) {
  if (word.size() > keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::towupper(static_cast<wint_t>(word[i])) != static_cast<wint_t>(keyword[i])) return false;
  return true;
}

class TemplateReader {
 public:
  explicit TemplateReader(std::wstring_view text) : text_(text) {}

  SysExTemplate Parse() {
    while (at_ < text_.size()) {
      const wchar_t c = text_[at_];
      if (c == L'|') {
        if (!out_.pattern.empty()) orFlag_ = true;
        ++at_;
      } else if (IsHexDigit(c)) {
        ReadByte();
      } else if (c == L'[') {
        ++at_;
        ReadVariable();
        while (at_ < text_.size() && text_[at_] != L']') ++at_;
      } else {
        ++at_;
      }
    }
    return std::move(out_);
  }

 private:
  void ReadByte() {
    std::uint8_t byte = 0;
    while (at_ < text_.size() && IsHexDigit(text_[at_]))
      byte = static_cast<std::uint8_t>((byte << 4) + HexValue(text_[at_++]));
    if (orFlag_) {
      out_.pattern.back() |= byte;
      orFlag_ = false;
    } else {
      out_.pattern.push_back(byte);
      out_.mask.push_back(0xFF);
    }
  }

  void SkipSpaces() {
    while (at_ < text_.size() && text_[at_] == L' ') ++at_;
  }

  std::uint8_t ReadNumber(bool* found) {
    std::uint8_t value = 0;
    *found = false;
    while (at_ < text_.size() && IsDecimalDigit(text_[at_])) {
      value = static_cast<std::uint8_t>(value * 10 + (text_[at_++] - L'0'));
      *found = true;
    }
    return value;
  }

  SysExSource ReadSource() {
    SkipSpaces();
    const std::size_t start = at_;
    while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
    const std::wstring_view word = text_.substr(start, at_ - start);
    if (Abbreviates(word, L"VALUE")) return SysExSource::Value;
    if (Abbreviates(word, L"DEVICEID") || Abbreviates(word, L"DEVID") || Abbreviates(word, L"ID"))
      return SysExSource::DeviceId;
    if (Abbreviates(word, L"VARIABLE")) {
      if (at_ < text_.size() && (text_[at_] == L'1' || text_[at_] == L'2'))
        return text_[at_++] == L'1' ? SysExSource::Variable1 : SysExSource::Variable2;
      return SysExSource::None;
    }
    if (Abbreviates(word, L"CHANNEL") || Abbreviates(word, L"CHNL")) return SysExSource::Channel;
    if (Abbreviates(word, L"NOTE")) return SysExSource::Note;
    return SysExSource::None;
  }

  void ReadVariable() {
    const SysExSource source = ReadSource();
    if (source == SysExSource::None) return;
    const auto length = static_cast<std::int32_t>(out_.pattern.size());
    const std::int32_t position = orFlag_ ? length - 1 : length;
    SkipSpaces();
    bool found = false;
    const std::uint8_t shift = ReadNumber(&found);
    while (at_ < text_.size() && (text_[at_] == L' ' || text_[at_] == L',' || text_[at_] == L':')) ++at_;
    std::uint8_t width = ReadNumber(&found);
    if (!found || width > 7) width = 7;
    const auto fixedBits = static_cast<std::uint8_t>(0xFF << width);
    if (orFlag_) {
      out_.mask.back() &= fixedBits;
      orFlag_ = false;
    } else {
      out_.pattern.push_back(0);
      out_.mask.push_back(fixedBits);
    }
    out_.variables.push_back({position, source, shift, width});
  }

  std::wstring_view text_;
  std::size_t at_ = 0;
  bool orFlag_ = false;
  SysExTemplate out_;
};

std::uint32_t ShiftedDown(std::int32_t value, std::uint8_t shift) {
  return shift < 32 ? static_cast<std::uint32_t>(value) >> shift : 0;
}

}  // namespace

SysExTemplate ParseSysExTemplate(std::wstring_view text) { return TemplateReader(text).Parse(); }

void Parameter::SetSysExTemplate(LockToken& token, const std::wstring& text) {
  if (text == sysExTemplate_) return;
  sysExTemplate_ = text;
  parsed_ = ParseSysExTemplate(text);
  MarkModified(token, true);
  Changed.Emit();
}

void Parameter::BuildSysExMessage(std::vector<std::uint8_t>& out, std::int32_t deviceId, std::int32_t variable1,
                                  std::int32_t variable2, std::int32_t channel, std::int32_t note,
                                  std::int32_t value) const {
  out = parsed_.pattern;
  for (const SysExVariable& variable : parsed_.variables) {
    std::int32_t source = 0;
    switch (variable.source) {
      case SysExSource::DeviceId: source = deviceId; break;
      case SysExSource::Variable1: source = variable1; break;
      case SysExSource::Variable2: source = variable2; break;
      case SysExSource::Channel: source = channel; break;
      case SysExSource::Note: source = note; break;
      case SysExSource::Value: source = value; break;
      default: break;
    }
    const auto bits = static_cast<std::uint8_t>(((1u << variable.width) - 1) & ShiftedDown(source, variable.shift));
    out[static_cast<std::size_t>(variable.position)] |= bits;
  }
}

std::optional<std::uint32_t> Parameter::ExtractSysExSource(std::span<const std::uint8_t> message,
                                                            SysExSource source) const {
  std::optional<std::uint32_t> bits;
  for (const SysExVariable& variable : parsed_.variables) {
    if (variable.source != source) continue;
    const auto position = static_cast<std::size_t>(variable.position);
    // A received message may be shorter than the template.
    if (variable.position < 0 || position >= message.size() || position >= parsed_.mask.size() ||
        variable.shift >= 32) {
      continue;
    }
    const std::uint32_t free = ((1u << variable.width) - 1) & ~static_cast<std::uint32_t>(parsed_.mask[position]);
    bits = bits.value_or(0) | (free & message[position]) << variable.shift;
  }
  return bits;
}

std::int32_t Parameter::ExtractSysExValue(std::span<const std::uint8_t> message) const {
  return static_cast<std::int32_t>(ExtractSysExSource(message, SysExSource::Value).value_or(0));
}
