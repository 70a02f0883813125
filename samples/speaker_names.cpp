/*
 * Finds a speaker's short name by the position of its single bit: 0x8 is bit 3 and gives "LFE". A
 * mask of several bits, such as 0x3, matches none and gets the channel number.
 */
#include "samples/speaker_names.h"

namespace {

const wchar_t* const kNames[] = {L"FL",     L"FR",     L"FC",     L"LFE",    L"BL",     L"BR",
                                 L"FLC",    L"FRC",    L"BC",     L"SL",     L"SR",     L"Top C",
                                 L"Top FL", L"Top FC", L"Top FR", L"Top BL", L"Top BC", L"Top BR"};

}  // namespace

std::wstring SpeakerName(std::uint32_t speaker, std::int32_t index) {
  for (std::uint32_t bit = 0; bit < std::size(kNames); ++bit) {
    if (speaker == (1u << bit)) return kNames[bit];
  }
  return std::to_wstring(index + 1);
}
