#include "storage/patchscripts/program_tag.h"

#include <array>

#include "model/devices/preset.h"

namespace {

constexpr std::int64_t kSaturation = 1'000'000'000;

bool IsMidiByte(std::int32_t value) { return value >= 0 && value <= 127; }

}  // namespace

std::int32_t ReadScriptNumber(std::string_view text, std::size_t* used) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    if (value > kSaturation) value = kSaturation;
  }
  if (used != nullptr) *used = i;
  return static_cast<std::int32_t>(negative ? -value : value);
}

bool ReadProgramSelection(std::string_view numbers, ProgramSelection* selection) {
  std::array<std::int32_t, 3> values{};
  int count = 0;
  for (std::size_t comma = numbers.find(','); comma != std::string_view::npos && count < 3;
       comma = numbers.find(',', comma + 1)) {
    values[count++] = ReadScriptNumber(numbers.substr(comma + 1));
  }
  if (count == 0) return false;

  const std::int32_t program = values[0];
  *selection = {};
  if (!IsMidiByte(program)) return true;  // no program selection
  selection->programNumber = program;
  selection->kind = preset_kind::kProgramChange;
  if (count == 2) {
    const std::int32_t bank = values[1];
    if (bank >= 0 && bank <= 16383) {
      selection->kind = preset_kind::kProgramBankBoth;
      selection->programNumber = program + bank * 128;
    }
  } else if (count == 3) {
    const std::int32_t msb = values[1];
    const std::int32_t lsb = values[2];
    if (msb < 0) {
      selection->kind = lsb < 0 ? preset_kind::kProgramChange : preset_kind::kProgramBankLsb;
    } else {
      selection->kind = lsb < 0 ? preset_kind::kProgramBankMsb : preset_kind::kProgramBankBoth;
    }
    if (IsMidiByte(msb)) selection->programNumber += msb * 16384;
    if (IsMidiByte(lsb)) selection->programNumber += lsb * 128;
  }
  return true;
}
