/*
 * Turns an arrangement, a sound or a device mapping into caption and value pairs of text.
 * DescribeObjectInfo picks a builder by the object's type; the builder reads the model and passes
 * its values to small formatting helpers. Nothing is kept between calls, so the rows show the
 * object as it was at that moment. InfoLayoutName stands outside the unnamed namespace because the
 * header declares it, and it words layouts for both sounds and mapping channels.
 */
#include "pages/project/object_info_rows.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "devices/audio/channel_layout_names.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/timeline/time_texts.h"

namespace {

// A negative result from FormatDuration gives an empty text, so the buffer is not read after a
// failure.
std::wstring Duration(std::int64_t hundredths) {
  wchar_t buffer[40];
  return FormatDuration(buffer, std::size(buffer), hundredths) >= 0 ? std::wstring(buffer) : std::wstring();
}

// An arrangement always keeps a rate: the model stores the default for none.
std::vector<ObjectInfoRow> ArrangementRows(LockToken& token, const Arrangement& arrangement) {
  // Microseconds divided by 10000 are hundredths of a second, the unit Duration takes: 2500000
  // becomes 250, which is 2.5 seconds.
  const std::int64_t length = arrangement.ToMicroseconds(token, arrangement.GetEndPosition()) / 10000;
  return {{L"Length:", Duration(length)},
          {L"Sample rate:", fmt::format(L"{} Hz", arrangement.GetSampleRate())},
          {L"Tracks:", fmt::format(L"{}", arrangement.GetTrackCount())}};
}

std::wstring SoundFileText(Sound& sound) {
  const std::wstring& path = sound.GetFilePath();
  if (path.empty()) {
    // The literal steps in when the catalogue has no text for the id, so the row is not left
    // blank.
    const std::wstring& text = GetText(text_id::text_option_notsaved);
    return text.empty() ? std::wstring(L"<Not saved>") : text;
  }
  // The cast gives null when GetProject returns null or something other than a Project, and the
  // full path is then shown.
  const auto* project = dynamic_cast<const Project*>(sound.GetProject());
  if (project == nullptr || project->GetFolderPath().empty()) return path;
  const std::wstring relative = MakeRelativePath(project->GetFolderPath(), path);
  // A result equal to the input has nothing relative about it, so the prefix is left off rather
  // than put before a full path.
  return relative != path ? L"[Project]\\" + relative : path;
}

std::vector<ObjectInfoRow> SoundRows(Sound& sound) {
  const std::int32_t rate = sound.GetSampleRate();
  // Multiplying first keeps the fraction of a second: 66150 at 44100 Hz gives 150 hundredths,
  // where dividing first would give 100. A rate of zero or less yields 0 instead of a division by
  // zero.
  const std::int64_t length = rate > 0 ? sound.GetLength() * 100 / rate : 0;
  const std::wstring layout = InfoLayoutName(sound.GetLayout(), sound.GetChannelCount());
  const std::int32_t bits = sound.GetBits();
  // The sign of the bit count carries the sample type: -32 reads as 32-bit floating-point, 24 as
  // 24-bit.
  const std::wstring format = bits < 0 ? fmt::format(L"{} Hz, {}, {}-bit floating-point", rate, layout, -bits)
                                       : fmt::format(L"{} Hz, {}, {}-bit", rate, layout, bits);
  return {{L"File:", SoundFileText(sound)}, {L"Length:", Duration(length)}, {L"Format:", format}};
}

// Instances count from zero in the model and from one on the panel, so index 0 reads Instance #1.
std::wstring Numbered(const wchar_t* text, std::int32_t instance) {
  return fmt::format(L"{}, Instance #{}", text, instance + 1);
}

std::wstring MappingTypeText(const DeviceMap& map) {
  const std::int32_t n = map.GetIndex();
  const bool instrument = map.IsInstrument();
  // The three kinds handled here return at once, so the input and output tests after the switch
  // apply to the remaining kinds alone.
  switch (map.GetKind()) {
    case DeviceMapKind::ReWire:
      return fmt::format(L"ReWire device ({})", map.GetDevicePath());
    case DeviceMapKind::PluginFile:
      // A negative index means an insert, which has no instance number to show.
      if (n < 0) return instrument ? L"Insert plugin instrument" : L"Insert plugin effect";
      return Numbered(instrument ? L"Global plugin instrument" : L"Global plugin effect", n);
    case DeviceMapKind::Bus:
      return Numbered(L"Mixer bus", n);
    default:
      break;
  }
  if (map.IsMidiInputMap()) return L"MIDI input";
  if (map.IsAudioInputMap()) return L"Audio input";
  if (map.IsAudioOutputMap()) return L"Audio output";
  const wchar_t* external = instrument ? L"External instrument" : L"External effect";
  return n >= 0 ? Numbered(external, n) : std::wstring(external);
}

std::wstring ChannelsText(ChannelLayout layout, std::uint16_t first) {
  const std::int32_t count = channel_layout::ChannelCount(layout);
  const std::wstring name = InfoLayoutName(layout, count);
  // The first channel is zero-based: first 2 with two channels reads (3-4), and a single channel
  // at 2 reads (3).
  return count < 2 ? fmt::format(L"{} ({})", name, first + 1) : fmt::format(L"{} ({}-{})", name, first + 1, first + count);
}

std::wstring MidiSendText(const DeviceMap& map) {
  std::wstring text = map.GetKind() == DeviceMapKind::ReWire
                          ? fmt::format(L"MIDI bus {}, MIDI channel {}", map.GetReWireBus() + 1, map.GetOutputChannel() + 1)
                          : fmt::format(L"MIDI channel {}", map.GetOutputChannel() + 1);
  if (map.HasMidiOutput() && !map.TakesAnyMidiOutput()) text += L", " + map.GetMidiOutputPort();
  return text;
}

std::wstring MidiReceiveText(const DeviceMap& map) {
  std::wstring text =
      map.FiltersOnChannel() ? fmt::format(L"MIDI channel {}", map.GetInputChannel() + 1) : std::wstring(L"All channels");
  if (!map.TakesAnyMidiInput()) text += L", " + map.GetMidiInputPort();
  if (map.IsThru() && map.HasMidiOutput()) text += L", Thru to send";
  return text;
}

std::vector<ObjectInfoRow> MappingRows(const DeviceMap& map) {
  std::vector<ObjectInfoRow> rows{{L"Type:", MappingTypeText(map)}};
  if (map.GetKind() == DeviceMapKind::PluginFile) rows.push_back({L"File:", map.GetDevicePath()});
  // The captions take the device's side: what a mapping sends out is the input of the device
  // behind it. Output channels therefore read Input, except on a bus or on a mapping that is
  // itself an audio output. The return side below mirrors this.
  if (map.HasAudioChannels() && map.GetOutputLayout() != 0)
    rows.push_back({map.IsBus() ? L"Send:" : map.IsAudioOutputMap() ? L"Output:" : L"Input:",
                    ChannelsText(map.GetOutputLayout(), map.GetFirstOutputChannel())});
  if (map.HasAudioChannels() && map.GetInputLayout() != 0)
    rows.push_back({map.IsBus() ? L"Return:" : map.IsAudioInputMap() ? L"Input:" : L"Output:",
                    ChannelsText(map.GetInputLayout(), map.GetFirstInputChannel())});
  // Plugins and ReWire devices get this row even without a MIDI output; MidiSendText then leaves
  // the port out.
  if (map.HasMidiOutput() || map.IsPluginOrReWire()) rows.push_back({L"MIDI input:", MidiSendText(map)});
  if (map.HasMidiInput())
    rows.push_back({map.IsMidiInputMap() ? L"MIDI input:" : L"MIDI output:", MidiReceiveText(map)});
  // The pushes above come to six rows at most, the present limit, so this cuts something only once
  // another row is added.
  if (rows.size() > kMaxObjectInfoRows) rows.resize(kMaxObjectInfoRows);
  return rows;
}

}  // namespace

std::wstring InfoLayoutName(ChannelLayout layout, std::int32_t channels) {
  switch (layout) {
    case channel_layout::kMono: return L"Mono";
    case channel_layout::kStereo: return L"Stereo";
    case channel_layout::kLcr: return L"LCR";
    case channel_layout::kQuad: return L"Quad Surround";
    case channel_layout::kSurround50: return L"5.0 Surround";
    case channel_layout::kSurround51: return L"5.1 Surround";
    case channel_layout::kSurround61: return L"6.1 Surround";
    case channel_layout::kSurround71: return L"7.1 Surround";
    default: break;
  }
  return channels == 1 ? std::wstring(L"1 channel") : fmt::format(L"{} channels", channels);
}

std::vector<ObjectInfoRow> DescribeObjectInfo(LockToken& token, DatabaseObject& object) {
  // The static casts rest on GetType alone, so a type value must match the object's real class.
  switch (object.GetType()) {
    case ObjectType::Arrangement:
      return ArrangementRows(token, static_cast<const Arrangement&>(object));
    case ObjectType::Sound:
      return SoundRows(static_cast<Sound&>(object));
    case ObjectType::DeviceMap:
      return MappingRows(static_cast<const DeviceMap&>(object));
    default:
      return {};
  }
}
