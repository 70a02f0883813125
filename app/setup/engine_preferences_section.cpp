/*
 * Translates EnginePreferences to and from the text values of [Preferences]. On loading, small
 * readers turn a missing or unacceptable value into no value, and what is left is offered to the
 * member; the single results are or-ed into one answer. The word tables and the message table
 * serve both loading and saving, so the two directions cannot drift apart.
 */
#include "app/setup/engine_preferences_section.h"

#include <algorithm>
#include <string>

#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "engine/settings/engine_preferences.h"

namespace {

constexpr std::string_view kSection = "Preferences";
// A word's index is the code kept in the preferences ("aif" is 1), so reordering this table or the
// next would change what existing codes mean.
constexpr std::string_view kFileFormats[] = {"wav", "aif", "aiff"};
constexpr std::string_view kCompConversions[] = {"Never", "Record", "LoopRecord"};
// The accepted values of NewSoundBitDepth. Another number, such as 20, is ignored and not rounded
// to a neighbour.
constexpr std::int32_t kBitDepths[] = {-64, -32, 0, 8, 16, 24, 32};

// Ties a word in the MIDIMessages list to its flag through a member pointer, so one loop can
// handle all the flags.
struct MessageToken {
  std::string_view token;
  bool EnginePreferences::*flag;
};
// Saving writes the words in this order. Loading searches for them as substrings, so no token may
// be contained in another.
constexpr MessageToken kMessageTokens[] = {
    {"NoteOnOff", &EnginePreferences::recordNoteOnOff},
    {"PrgChg", &EnginePreferences::recordProgramChange},
    {"ChnlPress", &EnginePreferences::recordChannelPressure},
    {"PolyPress", &EnginePreferences::recordPolyPressure},
    {"PitchBend", &EnginePreferences::recordPitchBend},
    {"CtrlChg", &EnginePreferences::recordControlChange},
    {"SysEx", &EnginePreferences::recordSysEx},
};

// Folds just A to Z, independent of the locale. Both ranges are passed with their ends, so lengths
// must match too: "AIF" equals "aif" but not "aiff".
bool EqualsAsciiIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The code of the word in the table, compared without regard to case.
template <std::size_t N>
std::optional<std::int32_t> ReadWord(IniFile& setup, std::string_view key, const std::string_view (&words)[N]) {
  const auto text = setup.GetValue(kSection, key);
  if (!text) return std::nullopt;
  for (std::size_t code = 0; code < N; ++code)
    if (EqualsAsciiIgnoringCase(*text, words[code])) return std::int32_t(code);
  return std::nullopt;
}

// A code outside the table writes nothing, which leaves the key in the file as it was.
template <std::size_t N>
void WriteWord(IniFile& setup, std::string_view key, std::int32_t code, const std::string_view (&words)[N]) {
  if (code >= 0 && std::size_t(code) < N) setup.SetValue(kSection, key, words[code]);
}

std::optional<std::int32_t> ReadBitDepth(IniFile& setup) {
  const auto depth = ReadSetupNumber(setup, kSection, "NewSoundBitDepth");
  if (!depth || std::find(std::begin(kBitDepths), std::end(kBitDepths), *depth) == std::end(kBitDepths))
    return std::nullopt;
  return depth;
}

std::optional<std::int32_t> ReadOfflineBufferSize(IniFile& setup) {
  const auto size = ReadSetupNumber(setup, kSection, "OfflineBufferSize");
  if (!size) return std::nullopt;
  // Rounds down to a multiple of 16 before clamping: 1000 & 15 is 8, giving 992. A negative size
  // such as -5 becomes -16 and is then raised to 0.
  return std::clamp(*size - (*size & 15), 0, EnginePreferences::kMaxOfflineBufferSize);
}

bool LoadFlag(IniFile& setup, std::string_view key, bool& member) {
  return TakeSetupValue(ReadSetupBool(setup, kSection, key), member);
}

// When the key is there it decides every flag: "NoteOnOff,SysEx" turns those two on and the other
// five off. Without the key the flags stay as they are. Unlike the word tables, this search is
// case-sensitive.
bool LoadMessageFlags(IniFile& setup, EnginePreferences& preferences) {
  const auto text = setup.GetValue(kSection, "MIDIMessages");
  if (!text) return false;
  bool changed = false;
  for (const auto& message : kMessageTokens)
    changed |= TakeSetupValue(std::optional<bool>(text->find(message.token) != std::string::npos),
                              preferences.*message.flag);
  return changed;
}

}  // namespace

bool LoadEnginePreferences(IniFile& setup, EnginePreferences& preferences) {
  bool changed = false;
  // Only -64 selects format 1; every other number, -32 and 32 alike, selects 0. A missing key
  // leaves the format alone.
  if (auto depth = ReadSetupNumber(setup, kSection, "EngineBitDepth"))
    changed |= TakeSetupValue(std::optional<std::int32_t>(*depth == -64 ? 1 : 0), preferences.engineSampleFormat);
  // The results are joined with |=, which always evaluates its right side. A short-circuiting ||
  // would stop reading keys after the first change.
  changed |= TakeSetupValue(ReadWord(setup, "NewSoundFileFormat", kFileFormats), preferences.newSoundFileFormat);
  changed |= TakeSetupValue(ReadBitDepth(setup), preferences.newSoundBitDepth);
  changed |= TakeSetupValue(ReadOfflineBufferSize(setup), preferences.offlineBufferSize);
  changed |= LoadFlag(setup, "StreamMutedSounds", preferences.streamMutedSounds);
  changed |= LoadFlag(setup, "BypassOnOverload", preferences.bypassOnOverload);
  changed |= LoadFlag(setup, "Multiprocessing", preferences.multiprocessing);
  changed |= LoadFlag(setup, "RecordVstMidiOut", preferences.recordPluginMidiOut);
  changed |= LoadFlag(setup, "StopPlayAtEnd", preferences.stopPlayAtEnd);
  changed |= LoadFlag(setup, "DisableRecordAtStop", preferences.disableRecordAtStop);
  changed |= TakeSetupValue(ReadWord(setup, "ConvertComp", kCompConversions), preferences.compConversion);
  // Cut to the range and not refused: 0 becomes 1 and 500 becomes 99.
  if (auto takes = ReadSetupNumber(setup, kSection, "MaxCompTakes"))
    changed |= TakeSetupValue(std::optional<std::int32_t>(std::clamp(*takes, 1, 99)), preferences.maxCompTakes);
  changed |= LoadFlag(setup, "DeleteOldestTake", preferences.deleteOldestTake);
  changed |= LoadFlag(setup, "TimestampTakes", preferences.timestampTakes);
  changed |= LoadMessageFlags(setup, preferences);
  return changed;
}

void SaveEnginePreferences(IniFile& setup, const EnginePreferences& preferences) {
  // Mirrors the load: format 1 is written as -64, anything else as -32, which reads back as 0.
  setup.SetInt(kSection, "EngineBitDepth", preferences.engineSampleFormat == 1 ? -64 : -32);
  WriteWord(setup, "NewSoundFileFormat", preferences.newSoundFileFormat, kFileFormats);
  setup.SetInt(kSection, "NewSoundBitDepth", preferences.newSoundBitDepth);
  setup.SetInt(kSection, "OfflineBufferSize", preferences.offlineBufferSize);
  WriteSetupBool(setup, kSection, "StreamMutedSounds", preferences.streamMutedSounds);
  WriteSetupBool(setup, kSection, "BypassOnOverload", preferences.bypassOnOverload);
  WriteSetupBool(setup, kSection, "Multiprocessing", preferences.multiprocessing);
  WriteSetupBool(setup, kSection, "RecordVstMidiOut", preferences.recordPluginMidiOut);
  WriteSetupBool(setup, kSection, "StopPlayAtEnd", preferences.stopPlayAtEnd);
  WriteSetupBool(setup, kSection, "DisableRecordAtStop", preferences.disableRecordAtStop);
  WriteWord(setup, "ConvertComp", preferences.compConversion, kCompConversions);
  setup.SetInt(kSection, "MaxCompTakes", preferences.maxCompTakes);
  WriteSetupBool(setup, kSection, "DeleteOldestTake", preferences.deleteOldestTake);
  WriteSetupBool(setup, kSection, "TimestampTakes", preferences.timestampTakes);
  std::string messages;
  for (const auto& message : kMessageTokens) {
    if (!(preferences.*message.flag)) continue;
    if (!messages.empty()) messages += ',';
    messages += message.token;
  }
  // Written even when no flag is set, since skipping it would let an older list in the file stand.
  setup.SetValue(kSection, "MIDIMessages", messages);
}
