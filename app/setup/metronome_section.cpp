#include "app/setup/metronome_section.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "engine/settings/metronome_settings.h"
#include "model/events/event_texts.h"

namespace {

constexpr std::string_view kMetronomeSection = "Metronome";

std::optional<int> ReadClamped(IniFile& setup, std::string_view key, int offset, int low, int high) {
  const auto value = ReadSetupNumber(setup, kMetronomeSection, key);
  if (!value) return std::nullopt;
  return int(std::clamp<std::int64_t>(std::int64_t(*value) + offset, low, high));
}

std::optional<int> ReadNote(IniFile& setup, std::string_view key) {
  const auto text = ReadSetupText(setup, kMetronomeSection, key);
  if (!text) return std::nullopt;
  return std::min(ParseNoteName(text->c_str()) & 0xFF, 127);
}

std::string NoteText(int note) {
  wchar_t buffer[8] = {};
  NoteNameText(note, buffer);
  std::string text;
  for (const wchar_t* p = buffer; *p != 0; ++p) text += char(*p);
  return text;
}

std::string GainText(int hundredths) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", 2, hundredths / 100.0);
  return buffer;
}

}  // namespace

std::optional<int> ParseMetronomeGain(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  double decibels = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), decibels);
  if (error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range) return 0;
  const double hundredths = std::round(decibels * 100.0);
  if (!std::isfinite(hundredths) || hundredths > 2147483647.0 || hundredths < -2147483648.0) return 0;
  return std::clamp(int(hundredths), MetronomeSettings::kMinGain, MetronomeSettings::kMaxGain);
}

bool LoadMetronomeSettings(IniFile& setup, const PlaceholderFolders& folders, MetronomeSettings& settings) {
  bool changed = TakeSetupValue(ReadSetupBool(setup, kMetronomeSection, "UseMIDI"), settings.useMidi);
  if (auto name = ReadSetupQuotedText(setup, kMetronomeSection, "MIDIInterfaceID"))
    changed |= settings.SetMidiInterfaceId(*name);
  changed |= TakeSetupValue(ReadClamped(setup, "MIDIChannelNo", -1, 0, 15), settings.midiChannel);
  changed |= TakeSetupValue(ReadNote(setup, "NoteBar"), settings.noteBar);
  changed |= TakeSetupValue(ReadNote(setup, "NoteBeat"), settings.noteBeat);
  changed |= TakeSetupValue(ReadClamped(setup, "VelocityBar", 0, 0, 127), settings.velocityBar);
  changed |= TakeSetupValue(ReadClamped(setup, "VelocityBeat", 0, 0, 127), settings.velocityBeat);
  changed |= TakeSetupValue(ReadSetupBool(setup, kMetronomeSection, "UseAudio"), settings.useAudio);
  changed |= TakeSetupValue(ReadSetupBool(setup, kMetronomeSection, "Stereo"), settings.stereo);
  changed |= TakeSetupValue(ReadClamped(setup, "AudioChannelNo", -1, 0, 126), settings.audioChannel);
  for (auto [key, member] : {std::pair{"GainBar", &settings.gainBar}, std::pair{"GainBeat", &settings.gainBeat}})
    if (auto text = setup.GetValue(kMetronomeSection, key)) changed |= TakeSetupValue(ParseMetronomeGain(*text), *member);
  changed |= TakeSetupValue(ReadSetupBool(setup, kMetronomeSection, "RollBack"), settings.rollBack);
  changed |= TakeSetupValue(ReadClamped(setup, "RollBackBars", 0, 0, 99), settings.rollBackBars);
  changed |= TakeSetupValue(ReadClamped(setup, "RollBackBeats", 0, 0, 99), settings.rollBackBeats);
  if (auto folder = ReadSetupText(setup, kMetronomeSection, "SoundFolder"))
    changed |= settings.SetSoundFolder(ExpandPathPlaceholders(folders, *folder));
  return changed;
}

void SaveMetronomeSettings(IniFile& setup, const PlaceholderFolders& folders, const MetronomeSettings& settings) {
  WriteSetupBool(setup, kMetronomeSection, "UseMIDI", settings.useMidi);
  WriteSetupQuotedText(setup, kMetronomeSection, "MIDIInterfaceID", settings.midiInterfaceId);
  setup.SetInt(kMetronomeSection, "MIDIChannelNo", settings.midiChannel + 1);
  setup.SetValue(kMetronomeSection, "NoteBar", NoteText(settings.noteBar));
  setup.SetValue(kMetronomeSection, "NoteBeat", NoteText(settings.noteBeat));
  setup.SetInt(kMetronomeSection, "VelocityBar", settings.velocityBar);
  setup.SetInt(kMetronomeSection, "VelocityBeat", settings.velocityBeat);
  WriteSetupBool(setup, kMetronomeSection, "UseAudio", settings.useAudio);
  WriteSetupBool(setup, kMetronomeSection, "Stereo", settings.stereo);
  setup.SetInt(kMetronomeSection, "AudioChannelNo", settings.audioChannel + 1);
  setup.SetValue(kMetronomeSection, "GainBar", GainText(settings.gainBar));
  setup.SetValue(kMetronomeSection, "GainBeat", GainText(settings.gainBeat));
  WriteSetupBool(setup, kMetronomeSection, "RollBack", settings.rollBack);
  setup.SetInt(kMetronomeSection, "RollBackBars", settings.rollBackBars);
  setup.SetInt(kMetronomeSection, "RollBackBeats", settings.rollBackBeats);
  WriteSetupText(setup, kMetronomeSection, "SoundFolder", CompressPathPlaceholders(folders, settings.soundFolder));
}
