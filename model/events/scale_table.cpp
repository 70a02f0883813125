#include "model/events/scale_table.h"

namespace scale_table {
namespace {

constexpr Scale kTable[kScales] = {
    {L"No scale", L"No scale", 0x000},
    {L"Custom scale", L"Custom", 0x000},
    {L"Major", L"Major", 0xAB5},
    {L"Minor", L"Minor", 0x5AD},
    {L"Harmonic minor", L"Harm. minor", 0x9AD},
    {L"Ascending melodic minor", L"Asc. mel. minor", 0xAAD},
    {L"Major pentatonic", L"Major pent.", 0x295},
    {L"Minor pentatonic", L"Minor pent.", 0x4A9},
    {L"Whole tone", L"Whole tone", 0x555},
    {L"Augmented", L"Augmented", 0x999},
    {L"Prometheus", L"Prometheus", 0x655},
    {L"Blues", L"Blues", 0x4E9},
    {L"Ionian", L"Ionian", 0xAB5},
    {L"Dorian", L"Dorian", 0x6AD},
    {L"Phrygian", L"Phrygian", 0x5AB},
    {L"Lydian", L"Lydian", 0xAD5},
    {L"Mixolydian", L"Mixolydian", 0x6B5},
    {L"Aeolian", L"Aeolian", 0x5AD},
    {L"Locrian", L"Locrian", 0x56B},
    {L"Octatonic half-whole", L"Oct. h-w", 0x6DB},
    {L"Octatonic whole-half", L"Oct. w-h", 0xB6D},
    {L"Chromatic", L"Chromatic", 0xFFF},
};

constexpr const wchar_t* kRootNames[kRoots] = {L"C",  L"Db", L"D",  L"Eb", L"E",  L"F",
                                               L"Gb", L"G",  L"Ab", L"A",  L"Bb", L"B"};

std::uint16_t masks[kScales][kRoots] = {};

}  // namespace

const Scale& ScaleAt(int row) noexcept { return kTable[row >= 0 && row < kScales ? row : kNoScale]; }

const wchar_t* RootName(int root) noexcept { return root >= 0 && root < kRoots ? kRootNames[root] : L""; }

void Fill() noexcept {
  for (int s = 0; s < kScales; ++s)
    for (int k = 0; k < kRoots; ++k) {
      const unsigned base = kTable[s].baseMask;
      masks[s][k] = std::uint16_t(((base << k) | (base >> (kRoots - k))) & 0xFFFu);
    }
}

std::uint16_t KeyMask(int row, int root) noexcept {
  if (row < 0 || row >= kScales || root < 0 || root >= kRoots) return 0;
  return masks[row][root];
}

}  // namespace scale_table
