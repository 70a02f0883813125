/*
 * Turns a snapshot of the program's state into plain values for the panel: text lines, button
 * labels, visibility flags, highlight flags and a pulse frame. The functions keep no state between
 * calls. They build on each other in order: PlanNewProjectRows reads the output flags that
 * PlanNewProjectLines sets, and PlanNewProjectHighlights needs both results. FindTemplate serves
 * the project label here as well as the project option menu.
 */
#include "pages/project/new_project_lines.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"

namespace {

constexpr std::uint32_t kNoneTextId = 196645;  // text.option.none
constexpr std::int32_t kPulseCycleMs = 3000;
constexpr std::int32_t kPulseHalfMs = 1500;
constexpr std::int32_t kPulseFrames = 32;

std::wstring ChannelLine(const std::wstring& name, std::int32_t count) {
  return count == 1 ? fmt::format(L"{}, {} channel", name, count) : fmt::format(L"{}, {} channels", name, count);
}

// At most eight lines: the first seven and "..." when there are more.
void Fill(std::vector<std::wstring>& group, const std::vector<std::wstring>& lines) {
  if (lines.size() <= NewProjectLines::kLinesPerGroup) {
    group = lines;
  } else {
    group.assign(lines.begin(), lines.begin() + NewProjectLines::kLinesPerGroup - 1);
    group.push_back(L"...");
  }
  // An empty list still yields one line, the catalogue text for none, so a filled group has no
  // fewer than one line.
  if (group.empty()) group.push_back(GetText(kNoneTextId));
}

}  // namespace

NewProjectLines PlanNewProjectLines(const NewProjectFacts& facts) {
  NewProjectLines plan;
  std::vector<std::wstring> inputs, outputs;
  for (const NewProjectInterface& device : facts.audio) {
    if (device.inputs > 0) inputs.push_back(ChannelLine(device.name, device.inputs));
    if (device.outputs > 0) outputs.push_back(ChannelLine(device.name, device.outputs));
  }
  // Both flags come from the raw lists. After Fill an empty group holds the none line, so testing
  // the groups instead would report an output that does not exist.
  plan.anyAudioOutput = !outputs.empty();
  plan.anyMidiOutput = !facts.midiOutputs.empty();
  Fill(plan.groups[kAudioInputGroup], inputs);
  Fill(plan.groups[kAudioOutputGroup], outputs);
  Fill(plan.groups[kMidiInputGroup], facts.midiInputs);
  Fill(plan.groups[kMidiOutputGroup], facts.midiOutputs);
  for (const std::wstring& folder : facts.pluginFolders)
    if (!folder.empty()) plan.folders.push_back(folder);
  if (plan.folders.empty()) plan.folders.push_back(GetText(kNoneTextId));
  return plan;
}

int FindTemplate(const NewProjectFacts& facts) {
  const auto at = std::find(facts.templates.begin(), facts.templates.end(), facts.settings.templateFile);
  // An empty file name means no template is chosen, even if the list itself held an empty entry.
  if (facts.settings.templateFile.empty() || at == facts.templates.end()) return -1;
  return static_cast<int>(at - facts.templates.begin());
}

std::wstring ProjectOptionLabel(const NewProjectFacts& facts) {
  const NewProjectSettings& s = facts.settings;
  // The case with both flags has to come first, since either single test below would match it too.
  // A template counts only when both flags are off.
  if (s.stereo && s.surround) return L"New stereo and surround project";
  if (s.surround) return L"New surround project";
  if (s.stereo) return L"New stereo project";
  const int index = FindTemplate(facts);
  if (index < 0) return L"New stereo project";
  const std::size_t i = static_cast<std::size_t>(index);
  // The name list may be shorter than the template list; the template entry itself then replaces
  // the missing name.
  return L"Project template: " + (i < facts.templateNames.size() ? facts.templateNames[i] : facts.templates[i]);
}

std::wstring PluginOptionLabel(std::int32_t option, bool databaseExists, const std::wstring& databaseUpdate) {
  if (option == kNewProjectNoPlugins) return L"Don't load plugins";
  // With no database, every option except no plug-ins reads as a build, and there is no update
  // time to add.
  if (!databaseExists) return L"Build and load plugin database";
  const wchar_t* text = option == kNewProjectBuildPlugins    ? L"Build and load plugin database"
                        : option == kNewProjectUpdatePlugins ? L"Update and load plugin database"
                                                             : L"Load plugin database";
  return fmt::format(L"{} (Last update: {})", text, databaseUpdate);
}

std::wstring ArrangementOptionLabel(std::int32_t option) {
  switch (option) {
    case kNewProjectNoArrangement: return L"Don't create a new arrangement";
    case kNewProjectArrangementDialog: return L"Open properties dialog for a new arrangement";
    default: return L"Create a new arrangement";
  }
}

NewProjectRows PlanNewProjectRows(const NewProjectFacts& facts, const NewProjectLines& lines) {
  NewProjectRows rows;
  const NewProjectSettings& s = facts.settings;
  rows.options = s.stereo || s.surround;
  // Loading hides the folder row only if a database exists. Without one, PluginOptionLabel
  // presents the same option as a build, so the row stays.
  rows.pluginFolders = rows.options && s.plugin != kNewProjectNoPlugins &&
                       !(s.plugin == kNewProjectLoadPlugins && facts.databaseExists);
  rows.create = lines.anyAudioOutput || lines.anyMidiOutput;
  return rows;
}

NewProjectHighlights PlanNewProjectHighlights(const NewProjectFacts& facts, const NewProjectLines& lines,
                                              const NewProjectRows& rows) {
  NewProjectHighlights h;
  h.audio = !lines.anyAudioOutput;
  const bool noFolder = std::all_of(facts.pluginFolders.begin(), facts.pluginFolders.end(),
                                    [](const std::wstring& folder) { return folder.empty(); });
  h.folders = noFolder && rows.pluginFolders;
  // With a MIDI output but no audio output, rows.create is true and yet h.audio is set, so the
  // create button is not highlighted.
  h.create = !h.audio && !h.folders;
  return h;
}

std::int32_t PulseFrame(std::uint32_t elapsedMs) {
  const auto t = static_cast<std::int32_t>(elapsedMs % kPulseCycleMs);
  // The second half mirrors the first. The - 1 keeps the level at 1499 or below: t = 1500 gives
  // 1499, and 1499 * 32 / 1500 is 31, while a level of 1500 would give frame 32. t = 2999 ends at
  // 0.
  const std::int32_t level = t < kPulseHalfMs ? t : kPulseCycleMs - 1 - t;
  return level * kPulseFrames / kPulseHalfMs;
}
