/*
 * Moves the MIDI and audio interface settings to and from [Interfaces]. Lists are kept as a count
 * and keys numbered from 1, and an entry's number is its position, so a number without a name
 * leaves a blank entry and does not shift the later ones. Loading runs one reader for each group
 * and answers true when at least one of them read something, whether or not a value changed. A
 * list whose count cannot be read stays as it was.
 */
#include "app/setup/interface_settings_section.h"

#include <algorithm>
#include <string>

#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "core/setup/setup_value_text.h"
#include "engine/settings/interface_settings.h"

namespace {

constexpr std::string_view kInterfaceSection = "Interfaces";
// The index is the code kept in mtcFrameRate, so "29.97" is 2. The order must stay in step with
// those codes.
constexpr std::string_view kMtcTexts[] = {"24", "25", "29.97", "30"};

// The count when it parses, cut to 0..limit.
std::optional<int> ReadCount(IniFile& setup, std::string_view key, int limit) {
  const auto count = ReadSetupNumber(setup, kInterfaceSection, key);
  if (!count) return std::nullopt;
  // A negative count becomes 0, which still makes the caller clear its list; only a count that
  // cannot be read leaves the list alone.
  return std::clamp(*count, 0, limit);
}

// Entry n (from 1) of a list, grown with fresh entries as needed.
template <typename Entry>
Entry& EntryAt(std::vector<Entry>& list, int n) {
  // Grows but does not shrink: asking for entry 3 of a list of one gives three entries, the second
  // of them blank. Growing may move the entries, so a reference from an earlier call must not be
  // kept across the next.
  if (list.size() < std::size_t(n)) list.resize(std::size_t(n));
  return list[std::size_t(n - 1)];
}

std::optional<std::wstring> ReadName(IniFile& setup, std::string_view pattern, int n) {
  auto name = ReadSetupQuotedText(setup, kInterfaceSection, NumberedSetupKey(pattern, n));
  // An empty name counts as no name, so blank entries written by a save come back as gaps.
  if (!name || name->empty()) return std::nullopt;
  return name;
}

// A list of named ports: the count, then for each number with a name the
// entry there, its flags read by readFlags.
template <typename Entry, typename ReadFlags>
bool LoadPortList(IniFile& setup, std::string_view countKey, std::string_view namePattern, std::vector<Entry>& list,
                  ReadFlags readFlags) {
  const auto count = ReadCount(setup, countKey, kMaxMidiPortEntries);
  if (!count) return false;
  // Cleared only once the count is known, so a file without the count key does not wipe the list.
  list.clear();
  for (int n = 1; n <= *count; ++n) {
    auto name = ReadName(setup, namePattern, n);
    // Gaps are filled in only when a later number has a name. With a count of 3, names at 1 and 3
    // give three entries with a blank second, but a name at 1 alone gives a list of one.
    if (!name) continue;
    auto& entry = EntryAt(list, n);
    entry = Entry{};
    entry.name = std::move(*name);
    // Runs only for named entries and after the name is set. A flag key that is missing leaves the
    // value the fresh entry started with.
    readFlags(entry, n);
  }
  return true;
}

bool LoadMidiInputs(IniFile& setup, InterfaceSettings& settings) {
  return LoadPortList(setup, "MIDIInputInterfaceCount", "MIDIInput{}Interface", settings.midiInputs,
                      [&](MidiInputEntry& entry, int n) {
                        if (auto flag = ReadSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIInput{}IgnoreDriverStamps", n)))
                          entry.ignoreDriverStamps = *flag;
                        if (auto flag = ReadSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIInput{}RemoteTransport", n)))
                          entry.remoteTransport = *flag;
                        const auto id = ReadSetupNumber(setup, kInterfaceSection, NumberedSetupKey("MIDIInput{}MMCDeviceID", n));
                        // A device ID is a 7-bit MIDI value. One outside 0 to 127, such as 200, is
                        // ignored and not cut, so the entry keeps its initial ID.
                        if (id && *id >= 0 && *id <= 0x7F) entry.mmcDeviceId = std::uint8_t(*id);
                      });
}

bool LoadMidiOutputs(IniFile& setup, InterfaceSettings& settings) {
  return LoadPortList(setup, "MIDIOutputInterfaceCount", "MIDIOutput{}Interface", settings.midiOutputs,
                      [&](MidiOutputEntry& entry, int n) {
                        if (auto flag = ReadSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIOutput{}MTC", n)))
                          entry.mtc = *flag;
                        if (auto flag = ReadSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIOutput{}TimingClock", n)))
                          entry.timingClock = *flag;
                      });
}

bool LoadMtcFrameRate(IniFile& setup, InterfaceSettings& settings) {
  const auto text = setup.GetValue(kInterfaceSection, "MTCFramesPerSecond");
  if (!text) return false;
  // The text must match exactly, so "24.0" finds nothing. An unknown text leaves the rate
  // unchanged, yet the key still counts as read.
  for (std::uint8_t code = 0; code < std::size(kMtcTexts); ++code)
    if (*text == kMtcTexts[code]) settings.mtcFrameRate = code;
  return true;
}

// Follows the same scheme as LoadPortList, gaps included, but an entry here is just the name and
// has no flags to read.
bool LoadAudioInterfaces(IniFile& setup, InterfaceSettings& settings) {
  const auto count = ReadCount(setup, "AudioInterfaceCount", kMaxAudioInterfaceEntries);
  if (!count) return false;
  settings.audioInterfaces.clear();
  for (int n = 1; n <= *count; ++n)
    if (auto name = ReadName(setup, "AudioInterface{}", n)) EntryAt(settings.audioInterfaces, n) = std::move(*name);
  return true;
}

bool LoadMask(IniFile& setup, std::string_view key, ChannelMaskBytes& mask) {
  const auto text = setup.GetValue(kInterfaceSection, key);
  // The parser runs only when the key is there. A text it rejects counts as not read.
  return text && ParseHexBytesSetupValue(*text, mask);
}

// The result says whether the key held a number, not whether the member changed.
bool LoadNumber(IniFile& setup, std::string_view key, std::int32_t& member) {
  const auto value = ReadSetupNumber(setup, kInterfaceSection, key);
  if (!value) return false;
  member = *value;
  return true;
}

}  // namespace

bool LoadInterfaceSettings(IniFile& setup, InterfaceSettings& settings) {
  bool read = LoadMidiInputs(setup, settings);
  // Joined with |= so that every reader runs; with || the first success would skip the remaining
  // groups.
  read |= LoadMidiOutputs(setup, settings);
  read |= LoadMtcFrameRate(setup, settings);
  read |= LoadAudioInterfaces(setup, settings);
  read |= LoadMask(setup, "AudioInputChannelMask", settings.inputChannelMask);
  read |= LoadMask(setup, "AudioOutputChannelMask", settings.outputChannelMask);
  read |= LoadNumber(setup, "AudioWaveBufferSize", settings.waveBufferSize);
  read |= LoadNumber(setup, "AudioASIOClockSource", settings.asioClockSource);
  read |= LoadNumber(setup, "AudioDefaultSampleRate", settings.defaultSampleRate);
  return read;
}

void SaveInterfaceSettings(IniFile& setup, const InterfaceSettings& settings) {
  // The count covers blank entries too, because the numbers in the keys below are positions in the
  // list.
  setup.SetInt(kInterfaceSection, "MIDIInputInterfaceCount", std::int64_t(settings.midiInputs.size()));
  for (std::size_t i = 0; i < settings.midiInputs.size(); ++i) {
    const auto& entry = settings.midiInputs[i];
    // Keys count from 1 while the index starts at 0, matching EntryAt on loading: midiInputs[0] is
    // written as MIDIInput1Interface.
    WriteSetupQuotedText(setup, kInterfaceSection, NumberedSetupKey("MIDIInput{}Interface", i + 1), entry.name);
    WriteSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIInput{}IgnoreDriverStamps", i + 1),
                   entry.ignoreDriverStamps);
    WriteSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIInput{}RemoteTransport", i + 1), entry.remoteTransport);
    setup.SetInt(kInterfaceSection, NumberedSetupKey("MIDIInput{}MMCDeviceID", i + 1), entry.mmcDeviceId);
  }
  setup.SetInt(kInterfaceSection, "MIDIOutputInterfaceCount", std::int64_t(settings.midiOutputs.size()));
  for (std::size_t i = 0; i < settings.midiOutputs.size(); ++i) {
    const auto& entry = settings.midiOutputs[i];
    WriteSetupQuotedText(setup, kInterfaceSection, NumberedSetupKey("MIDIOutput{}Interface", i + 1), entry.name);
    WriteSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIOutput{}MTC", i + 1), entry.mtc);
    WriteSetupBool(setup, kInterfaceSection, NumberedSetupKey("MIDIOutput{}TimingClock", i + 1), entry.timingClock);
  }
  // A code outside the table has no text, so the key is left as the file has it.
  if (settings.mtcFrameRate < std::size(kMtcTexts))
    setup.SetValue(kInterfaceSection, "MTCFramesPerSecond", kMtcTexts[settings.mtcFrameRate]);
  // Written even when it is 0, and ahead of the early return below, so that the next load empties
  // the list.
  setup.SetInt(kInterfaceSection, "AudioInterfaceCount", std::int64_t(settings.audioInterfaces.size()));
  for (std::size_t i = 0; i < settings.audioInterfaces.size(); ++i)
    WriteSetupQuotedText(setup, kInterfaceSection, NumberedSetupKey("AudioInterface{}", i + 1), settings.audioInterfaces[i]);
  // Without audio interfaces the masks and numbers below are not written, and whatever the file
  // holds for them stays. A setting that must be saved in every case belongs above this line.
  if (settings.audioInterfaces.empty()) return;
  setup.SetValue(kInterfaceSection, "AudioInputChannelMask", FormatHexBytesSetupValue(settings.inputChannelMask));
  setup.SetValue(kInterfaceSection, "AudioOutputChannelMask", FormatHexBytesSetupValue(settings.outputChannelMask));
  setup.SetInt(kInterfaceSection, "AudioWaveBufferSize", settings.waveBufferSize);
  setup.SetInt(kInterfaceSection, "AudioASIOClockSource", settings.asioClockSource);
  setup.SetInt(kInterfaceSection, "AudioDefaultSampleRate", settings.defaultSampleRate);
}
