/*
 * Loads and saves the two transposition values, limiting them on the way in.
 */
#include "dialogs/edit/transposition_settings.h"

#include <algorithm>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"

namespace {

constexpr const char* kTransposeSection = "Transpose";

}  // namespace

void TranspositionSettings::Load(IniFile& file) {
  // A stored 9 becomes 6. With both limits kept, Shift reaches at most 6 * 12 + 12 = 84 either
  // way.
  if (const auto n = ReadSetupNumber(file, kTransposeSection, "Octaves")) octaves = std::clamp(*n, -kOctaveLimit, kOctaveLimit);
  if (const auto n = ReadSetupNumber(file, kTransposeSection, "Semitones"))
    semitones = std::clamp(*n, -kSemitoneLimit, kSemitoneLimit);
}

void TranspositionSettings::Save(IniFile& file) const {
  file.SetInt(kTransposeSection, "Octaves", octaves);
  file.SetInt(kTransposeSection, "Semitones", semitones);
}
