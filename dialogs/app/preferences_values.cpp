/*
 * Converts between stored preference values and what the dialog's controls hold, and works out the
 * result of one apply. ListChoices and ChoiceValueAt are two halves of a round trip: the first
 * adds an extra item for a stored value its list lacks, the second turns that item back into the
 * value. PlanPreferencesApply runs the same kind of conversion over all the fields, compares the
 * outcome with the current values and returns a plan. The functions change nothing outside their
 * results; the only shared data are the constant choice tables.
 */
#include "dialogs/app/preferences_values.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event_texts.h"

// These vectors are built during program start-up, so a global in another source file must not
// read them from its own initialiser.
const std::vector<PreferenceChoice> kEngineBitDepthChoices = {
    {L"32-bit floating-point", 0},
    {L"64-bit floating-point", 1},
};
const std::vector<PreferenceChoice> kNewSoundFormatChoices = {
    {L"Wave Files (*.wav)", EnginePreferences::kWav},
    {L"AIFF Files (*.aif)", EnginePreferences::kAif},
    {L"AIFF Files (*.aiff)", EnginePreferences::kAiff},
};
// The sign separates floating-point from integer samples, which is why 32 and -32 are both here.
const std::vector<PreferenceChoice> kNewSoundBitDepthChoices = {
    {L"Audio driver setting", 0}, {L"16-bit", 16}, {L"24-bit", 24}, {L"32-bit", 32},
    {L"32-bit floating-point", -32}, {L"64-bit floating-point", -64},
};
// Each size is a multiple of 16, so RoundOfflineBufferSize leaves it unchanged on apply.
const std::vector<PreferenceChoice> kOfflineBufferChoices = {
    {L"Audio driver setting", 0}, {L"16 samples", 16},   {L"32 samples", 32},   {L"48 samples", 48},
    {L"64 samples", 64},          {L"96 samples", 96},   {L"128 samples", 128}, {L"192 samples", 192},
    {L"256 samples", 256},        {L"512 samples", 512},
};
// Apply stores the item's position for this list, not the value in the row, so the rows must stay
// in the order of the constants' values. The same holds for kKnobModeChoices.
const std::vector<PreferenceChoice> kCompConversionChoices = {
    {L"Never", EnginePreferences::kCompNever},
    {L"When starting recording", EnginePreferences::kCompRecord},
    {L"When starting recording with loop enabled", EnginePreferences::kCompLoopRecord},
};
const std::vector<PreferenceChoice> kKnobModeChoices = {
    {L"Plugin default", 0}, {L"Circular", 1}, {L"Relative Circular", 2}, {L"Linear", 3},
};

namespace {

// Needed beside ChoiceIndexOf, whose 0 can mean either the first item or no match.
bool Holds(const std::vector<PreferenceChoice>& choices, std::int32_t value) {
  return std::any_of(choices.begin(), choices.end(), [value](const PreferenceChoice& c) { return c.value == value; });
}

}  // namespace

int ChoiceIndexOf(const std::vector<PreferenceChoice>& choices, std::int32_t value) {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].value == value) return static_cast<int>(i);
  return 0;
}

std::int32_t ChoiceValueAt(const std::vector<PreferenceChoice>& choices, int index, std::int32_t kept) {
  const int count = static_cast<int>(choices.size());
  // With the ten offline sizes and a stored 1024, item 10 is the extra one and gives 1024 back.
  // The caller must pass the same stored value the list was built with, or the extra item means
  // something else.
  if (index == count && !Holds(choices, kept)) return kept;
  // A list with no selection, index -1, ends up here too. The table must not be empty.
  if (index < 0 || index >= count) index = 0;
  return choices[static_cast<std::size_t>(index)].value;
}

ChoiceListItems ListChoices(const std::vector<PreferenceChoice>& choices, std::int32_t value,
                            const std::wstring& keptText) {
  ChoiceListItems items;
  for (const PreferenceChoice& choice : choices) items.texts.emplace_back(choice.text);
  items.selected = ChoiceIndexOf(choices, value);
  if (!Holds(choices, value)) {
    // Taken before the push, so it is the index of the new item and equals choices.size(), the
    // index ChoiceValueAt looks for.
    items.selected = static_cast<int>(items.texts.size());
    items.texts.push_back(keptText);
  }
  return items;
}

std::wstring BitDepthText(std::int32_t depth) {
  // Widened before negating, because the lowest 32-bit value has no positive counterpart.
  if (depth < 0) return std::to_wstring(-std::int64_t{depth}) + L"-bit floating-point";
  return std::to_wstring(depth) + L"-bit";
}

std::wstring SampleCountText(std::int32_t frames) { return std::to_wstring(frames) + L" samples"; }

std::int32_t RoundOfflineBufferSize(std::int64_t frames) {
  // Tested before the cast, so a large 64-bit count cannot be cut off in narrowing. Below, 100
  // gives 100 / 16 * 16 = 96, and negative counts give 0.
  if (frames >= EnginePreferences::kMaxOfflineBufferSize) return EnginePreferences::kMaxOfflineBufferSize;
  if (frames < 16) return 0;
  return static_cast<std::int32_t>(frames / 16 * 16);
}

std::int32_t ClampTakeCount(double count) {
  // Written as a negated comparison so that NaN also gives 1. Fractions are dropped: 3.9 gives 3.
  if (!(count >= 1)) return 1;
  return count >= 99 ? 99 : static_cast<std::int32_t>(count);
}

std::int32_t MetronomeGainHundredths(double decibels) {
  const double hundredths = std::round(decibels * 100.0);
  // NaN and both infinities give 0 decibels rather than an end of the range. Finite values are
  // clamped while still double, so the cast cannot overflow; -6.126 becomes -613.
  if (!std::isfinite(hundredths)) return 0;
  return static_cast<std::int32_t>(
      std::clamp(hundredths, double(MetronomeSettings::kMinGain), double(MetronomeSettings::kMaxGain)));
}

double RoundMetronomeGain(double decibels) { return MetronomeGainHundredths(decibels) / 100.0; }

std::wstring MetronomeKeyName(std::int32_t note) {
  wchar_t buffer[8] = {};
  NoteNameText(std::clamp(note, 0, 127), buffer);
  return buffer;
}

// A parse result below 0 becomes note 0.
std::int32_t MetronomeKeyFromName(const std::wstring& text) { return std::clamp(ParseNoteName(text.c_str()), 0, 127); }

// Builds texts and names in step, so one index serves both.
MetronomeInterfaceItems ListMetronomeInterfaces(const std::vector<std::wstring>& interfaces,
                                                const std::vector<std::wstring>& presentDevices,
                                                const std::wstring& chosen) {
  MetronomeInterfaceItems items;
  items.texts.push_back(GetText(text_id::text_option_anyinterface));
  items.names.emplace_back();
  bool found = false;
  for (const std::wstring& name : interfaces) {
    if (std::find(presentDevices.begin(), presentDevices.end(), name) == presentDevices.end()) continue;
    // With duplicate names the first one stays selected.
    if (!found && name == chosen) {
      items.selected = static_cast<int>(items.texts.size());
      found = true;
    }
    items.texts.push_back(name);
    items.names.push_back(name);
  }
  // Also reached when the chosen interface is configured but its device is absent, as the loop
  // skipped it. With "A" chosen and only "B" present the items are any, unavailable A, B.
  // Inserting shifts the later items, which is harmless because none of them was selected.
  if (!chosen.empty() && !found) {
    items.texts.insert(items.texts.begin() + 1, L"<Unavailable: " + chosen + L">");
    items.names.insert(items.names.begin() + 1, chosen);
    items.selected = 1;
    items.fixedCount = 2;
  }
  return items;
}

std::wstring ChosenMetronomeInterface(const MetronomeInterfaceItems& items, int selected, const std::wstring& current) {
  if (selected <= 0 || selected >= static_cast<int>(items.names.size())) return {};
  // Item 1 is the unavailable entry only when fixedCount is 2; otherwise it is the first present
  // interface.
  if (items.fixedCount == 2 && selected == 1) return current;
  return items.names[static_cast<std::size_t>(selected)];
}

bool MultiprocessingOffered(std::optional<std::uint64_t> affinityMask) {
  // Counts the set bits: a mask of 0b1011 means three processors, a mask of 1 only one.
  return affinityMask && std::popcount(*affinityMask) > 1;
}

BridgeCheckBox DescribeBridgeCheckBox(const std::wstring& caption, bool detected, bool windows64) {
  if (detected) return {caption, true};
  return {caption + (windows64 ? L" (jBridge not detected)" : L" (64-bit Windows OS required)"), false};
}

bool IsAbsoluteSetupPath(const std::wstring& path) {
  // Judges the text alone, without looking at the disk: "C:\Songs" passes, "Songs\New" does not.
  return !path.empty() && (path.front() == L'\\' || path.find(L':') != std::wstring::npos);
}

bool PathFieldWarns(const std::wstring& path, bool emptyWarns, bool exists) {
  if (path.empty()) return emptyWarns;
  // A relative path warns even if exists is true.
  return !IsAbsoluteSetupPath(path) || !exists;
}

int PreferencesStartPage(PreferencesStart start, int problemPage) {
  switch (start) {
    case PreferencesStart::kPlayRecord: return 2;
    case PreferencesStart::kMetronome: return 3;
    case PreferencesStart::kPlugins: return 4;
    case PreferencesStart::kDefault: break;
  }
  // Reached for kDefault; a problemPage of -1 passes through unchanged.
  return problemPage;
}

namespace {

std::int32_t Clamped(double value, std::int32_t low, std::int32_t high) {
  // NaN fails the comparison and gives low. Both limits are checked before the cast, which drops
  // the fraction.
  if (!(value >= low)) return low;
  return value >= high ? high : static_cast<std::int32_t>(value);
}

bool IsKnownBitDepth(std::int32_t depth) {
  // Includes 8, which the drop-down list does not offer but a stored setting may hold.
  for (std::int32_t known : {-64, -32, 0, 8, 16, 24, 32})
    if (depth == known) return true;
  return false;
}

void AddNotice(std::wstring& notices, std::wstring_view notice) {
  // The blank line goes in only between notices, so a single one stands alone and no notice leaves
  // the string empty.
  if (!notices.empty()) notices += L"\n\n";
  notices += notice;
}

}  // namespace

PreferencesPlan PlanPreferencesApply(const PreferencesFields& fields, const PreferencesValues& current,
                                     const MetronomeInterfaceItems& interfaces, bool bridgeDetected, bool windows64) {
  PreferencesPlan plan;
  PreferencesValues& v = plan.values;
  // This copy must come first: the lines below overwrite the members that need conversion, and the
  // rest keep what the fields held.
  v = fields.values;

  EnginePreferences& engine = v.engine;
  const EnginePreferences& was = current.engine;
  engine.engineSampleFormat = ChoiceValueAt(kEngineBitDepthChoices, fields.engineBitDepthItem, was.engineSampleFormat);
  engine.newSoundFileFormat = ChoiceValueAt(kNewSoundFormatChoices, fields.newSoundFormatItem, was.newSoundFileFormat);
  const std::int32_t depth = ChoiceValueAt(kNewSoundBitDepthChoices, fields.newSoundBitDepthItem, was.newSoundBitDepth);
  engine.newSoundBitDepth = IsKnownBitDepth(depth) ? depth : was.newSoundBitDepth;
  // A kept size is rounded as well: a stored 1000 becomes 992.
  engine.offlineBufferSize =
      RoundOfflineBufferSize(ChoiceValueAt(kOfflineBufferChoices, fields.offlineBufferItem, was.offlineBufferSize));
  engine.compConversion = std::clamp(fields.compConversionItem, 0, 2);
  engine.maxCompTakes = ClampTakeCount(fields.takeCount);

  MetronomeSettings& metronome = v.metronome;
  metronome.midiInterfaceId =
      ChosenMetronomeInterface(interfaces, fields.metronomeInterfaceItem, current.metronome.midiInterfaceId);
  // The 1 is taken off before clamping, so channel 10 is stored as 9 and 17 is held to 15.
  metronome.midiChannel = Clamped(fields.midiChannel - 1, 0, 15);
  metronome.velocityBar = Clamped(fields.velocityBar, 0, 127);
  metronome.velocityBeat = Clamped(fields.velocityBeat, 0, 127);
  metronome.noteBar = MetronomeKeyFromName(fields.keyBar);
  metronome.noteBeat = MetronomeKeyFromName(fields.keyBeat);
  metronome.audioChannel = Clamped(fields.audioChannel - 1, 0, 126);
  metronome.gainBar = MetronomeGainHundredths(fields.gainBar);
  metronome.gainBeat = MetronomeGainHundredths(fields.gainBeat);
  metronome.rollBackBars = Clamped(fields.rollBackBars, 0, 99);
  metronome.rollBackBeats = Clamped(fields.rollBackBeats, 0, 99);

  if (v.reWire != current.reWire) AddNotice(plan.notices, kReWireRestartNotice);
  // A disabled check box must not alter the setting, so the stored value is put back and bridgeUse
  // stays without a value, which differs from false.
  if (!fields.bridgeEnabled) {
    v.jBridge = current.jBridge;
  } else if (v.jBridge != current.jBridge) {
    // Set to false when the bridge is switched off, and also when it is switched on without 64-bit
    // Windows or a detected bridge.
    plan.bridgeUse = v.jBridge && windows64 && bridgeDetected;
  }
  // The position is the stored mode, held to 0 to 3 by the size of the table.
  v.pluginKnobMode = std::clamp(fields.knobModeItem, 0, static_cast<int>(kKnobModeChoices.size()) - 1);
  v.buttonRoundness = std::clamp(v.buttonRoundness, 0, 100);
  v.sliderKnobRoundness = std::clamp(v.sliderKnobRoundness, 0, 100);
  // Comes after the ReWire check, so with both changes the ReWire notice leads the message.
  if (v.guideFile != current.guideFile) AddNotice(plan.notices, kGuideRestartNotice);
  return plan;
}
