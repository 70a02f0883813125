#include "engine/metronome/metronome_sounds.h"

#include "core/files/path_utils.h"
#include "engine/metronome/built_in_click.h"
#include "engine/metronome/click_file_names.h"

void MetronomeSounds::Load(const std::wstring& folder, std::int32_t rate, const PrepareClick& prepare,
                           const std::vector<std::uint8_t>& builtInClickBytes) {
  clicks_.clear();
  folder_ = folder;
  rate_ = rate;
  for (const std::wstring& name : FindClickFileNames(folder)) {
    SharedClickSamples click = prepare ? prepare(JoinPath(folder, name), rate) : nullptr;
    if (click != nullptr && !click->empty()) clicks_.push_back(std::move(click));
  }
  if (!clicks_.empty()) return;
  if (SharedClickSamples builtIn = BuiltInClickAtRate(builtInClickBytes, rate)) clicks_.push_back(std::move(builtIn));
}
