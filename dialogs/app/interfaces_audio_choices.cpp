/*
 * Turns interface settings and what the audio manager enumerates into the rows, texts and
 * selections of an audio page, and writes the page's choice back into the settings. The driver
 * kind steers the path: ASIO works with one driver, MME with an input and an output device. Names
 * stored in the settings are the keys that tie the listed interfaces to the saved ones. Channel
 * masks of 128 bits carry the checked channels from the list to the settings. Nothing is stored
 * between calls, so the caller keeps the lists and hands the chosen names back in.
 */
#include "dialogs/app/interfaces_audio_choices.h"

#include <algorithm>
#include <map>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_list.h"

namespace {

bool IsSetting(const InterfaceSettings& settings, const std::wstring& key) {
  return std::find(settings.audioInterfaces.begin(), settings.audioInterfaces.end(), key) !=
         settings.audioInterfaces.end();
}

struct ChannelCounts {
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
};

// Counted through the manager, which reads a driver's details under its lock.
ChannelCounts CountChannels(AudioManager& manager, const std::wstring& name) {
  ChannelCounts counts;
  // The loop never changes the index itself: the enumeration keeps its place in it, so it must
  // start at 0 for each name.
  std::int32_t index = 0;
  bool isInput = false;
  std::int32_t channel = 0;
  std::wstring channelName;
  while (manager.EnumerateChannels(name, index, isInput, channel, channelName)) ++(isInput ? counts.inputs : counts.outputs);
  return counts;
}

// The size after the push is a position counted from 1, because item 0 is "<None>": the third key,
// when selected, gives 3. If several keys are selected, the last one added wins.
void AddChoice(InterfaceChoiceList& list, const std::wstring& key, std::wstring text, bool selected) {
  list.keys.push_back(key);
  list.texts.push_back(std::move(text));
  if (selected) list.selected = static_cast<int>(list.keys.size());
}

std::wstring TwoDigits(std::int32_t n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); }

// Channels are numbered from 0 but shown from 1: input channel 0 named "Left" becomes "<In 01>
// Left".
std::wstring ChannelRowText(bool input, std::int32_t channel, const std::wstring& name) {
  return std::wstring(input ? L"<In " : L"<Out ") + TwoDigits(channel + 1) + L">  " + name;
}

// The sign tells the format: -32 gives "float32", 24 gives "24", and 0 gives a dash for an unknown
// size.
std::wstring BitsText(std::int32_t bits) {
  if (bits < 0) return L"float" + std::to_wstring(-bits);
  return bits == 0 ? L"-" : std::to_wstring(bits);
}

std::wstring LatencyValue(std::int32_t frames) { return frames < 0 ? L"-" : std::to_wstring(frames); }

// Bits at or above the count are ignored, so a mask with every bit set counts as empty when no
// channel is listed.
bool AnyBitBelow(const ChannelMaskBytes& mask, std::int32_t count) {
  for (std::int32_t bit = 0; bit < count && bit < 128; ++bit)
    if (MaskBit(mask, bit)) return true;
  return false;
}

}  // namespace

// Each name is tried as ASIO before MME, so a name known to both counts as ASIO. Either list may
// be null and is then skipped.
AudioDriverKind DecideDriverKind(const InterfaceSettings& settings, const AudioManager& manager) {
  const AsioDriverList* asio = manager.AsioDriverListOrNull();
  const MmeDeviceList* mme = manager.MmeDevices();
  for (const std::wstring& name : settings.audioInterfaces) {
    if (asio != nullptr && asio->FindDriver(name) >= 0) return AudioDriverKind::kAsio;
    if (mme != nullptr && mme->FindDevice(name) >= 0) return AudioDriverKind::kMme;
  }
  // Nothing chosen yet: the ASIO page only when there is an ASIO driver to
  // choose, else the Windows devices.
  const bool anyAsio = asio != nullptr && asio->Count() > 0;
  return anyAsio || mme == nullptr ? AudioDriverKind::kAsio : AudioDriverKind::kMme;
}

std::wstring InterfaceChoiceText(const std::wstring& name, std::int32_t inputs, std::int32_t outputs) {
  if (inputs == 0 && outputs == 0) return name;
  return name + L"  (" + std::to_wstring(inputs) + L" in, " + std::to_wstring(outputs) + L" out)";
}

InterfaceChoices ListInterfaces(AudioDriverKind kind, const InterfaceSettings& settings, const AudioManager& manager) {
  InterfaceChoices choices;
  auto& counting = const_cast<AudioManager&>(manager);  // enumerations take the manager's lock
  if (kind == AudioDriverKind::kAsio) {
    if (const AsioDriverList* asio = manager.AsioDriverListOrNull())
      for (std::int32_t i = 0; i < asio->Count(); ++i) {
        const std::wstring& name = asio->Entry(i).name;
        const ChannelCounts counts = CountChannels(counting, name);
        AddChoice(choices.first, name, InterfaceChoiceText(name, counts.inputs, counts.outputs), IsSetting(settings, name));
      }
    return choices;
  }
  if (const MmeDeviceList* mme = manager.MmeDevices())
    for (std::int32_t i = 0; i < mme->Count(); ++i) {
      const MmeDeviceEntry& e = mme->Entry(i);
      const std::wstring text = InterfaceChoiceText(e.plainName, e.inputs, e.outputs);
      // The display name is the key matched with the settings, while the plain name is only shown.
      // A device with 2 inputs and 2 outputs enters both lists under the same key, and is selected
      // in both or in neither.
      const bool selected = IsSetting(settings, e.displayName);
      if (e.inputs > 0) AddChoice(choices.first, e.displayName, text, selected);
      if (e.outputs > 0) AddChoice(choices.second, e.displayName, text, selected);
    }
  return choices;
}

std::vector<std::wstring> ClockSourceItems(AudioManager& manager, const std::wstring* driver) {
  std::vector<std::wstring> items;
  if (driver != nullptr) {
    std::int32_t index = 0;
    std::wstring source;
    while (manager.EnumerateClockSources(*driver, index, source)) items.push_back(source);
  }
  if (items.empty()) items.push_back(GetText(text_id::text_option_none));
  return items;
}

std::vector<std::int32_t> ListedRates(AudioDriverKind kind, AudioManager& manager, const std::wstring* first,
                                      const std::wstring* second) {
  const auto ratesOf = [&manager](const std::wstring& name) {
    std::vector<std::int32_t> rates;
    std::int32_t index = 0, rate = 0;
    while (manager.EnumerateSampleRates(name, index, rate)) rates.push_back(rate);
    return rates;
  };
  std::vector<std::int32_t> listed;
  if (kind == AudioDriverKind::kAsio) {
    if (first != nullptr) listed = ratesOf(*first);
  } else {
    // Counts how many of the chosen devices take each rate. With 44100 and 48000 on one and 48000
    // and 96000 on the other, only 48000 reaches the count of 2 and is listed. This needs a device
    // to list a rate just once; the map's key order makes the result ascending.
    std::map<std::int32_t, int> devicesTaking;
    int chosen = 0;
    for (const std::wstring* device : {first, second}) {
      if (device == nullptr) continue;
      ++chosen;
      for (std::int32_t rate : ratesOf(*device)) ++devicesTaking[rate];
    }
    for (const auto& [rate, count] : devicesTaking)
      if (count == chosen) listed.push_back(rate);
  }
  return listed.empty() ? AudioManager::StandardRates() : listed;
}

// The scan runs to the end, so the last match wins: for 44100, 48000 and 96000 with 50000
// preferred the result is 1, and with 22050 preferred it stays 0.
int PreferredRateIndex(const std::vector<std::int32_t>& rates, std::int32_t preferred) {
  int index = 0;
  for (std::size_t i = 0; i < rates.size(); ++i)
    if (rates[i] <= preferred) index = static_cast<int>(i);
  return index;
}

std::wstring RateText(std::int32_t rate) { return std::to_wstring(rate) + L" Hz"; }

ChannelRows ListChannels(AudioDriverKind kind, AudioManager& manager, const std::wstring* first,
                         const std::wstring* second, const ChannelMaskBytes& inputMask,
                         const ChannelMaskBytes& outputMask) {
  ChannelRows rows;
  const auto addChannels = [&](const std::wstring& name) {
    std::int32_t index = 0, channel = 0;
    bool isInput = false;
    std::wstring channelName;
    while (manager.EnumerateChannels(name, index, isInput, channel, channelName)) {
      rows.texts.push_back(ChannelRowText(isInput, channel, channelName));
      // The mask is read by the channel's own number, not by its row: output channel 0 may sit in
      // row 8 but uses bit 0 of the output mask.
      rows.checked.push_back(MaskBit(isInput ? inputMask : outputMask, channel));
      ++(isInput ? rows.inputs : rows.outputs);
    }
  };
  if (first != nullptr) addChannels(*first);
  if (kind == AudioDriverKind::kMme && second != nullptr) addChannels(*second);
  return rows;
}

// Bits are stored lowest first in each byte: bit 10 is bit 2 of byte 1. Numbers outside 0 to 127
// read as off, which keeps the index inside the mask.
bool MaskBit(const ChannelMaskBytes& mask, std::int32_t bit) {
  if (bit < 0 || bit >= 128) return false;
  return (mask[std::size_t(bit / 8)] >> (bit % 8) & 1) != 0;
}

// Changes one bit and leaves its neighbours: bit 10 sets or clears the value 4 in byte 1. Numbers
// outside 0 to 127 change nothing.
void SetMaskBit(ChannelMaskBytes& mask, std::int32_t bit, bool on) {
  if (bit < 0 || bit >= 128) return;
  const auto flag = static_cast<std::uint8_t>(1u << (bit % 8));
  std::uint8_t& byte = mask[std::size_t(bit / 8)];
  byte = static_cast<std::uint8_t>(on ? byte | flag : byte & ~flag);
}

// The product is formed in 64 bits, since frames times 1000 would overflow 32 bits above 2147483
// frames. The division drops the fraction: 128 frames give 2 ms.
std::wstring LatencyText(std::int32_t frames) {
  return std::to_wstring(std::int64_t(frames) * 1000 / 44100) + L" ms (44.1 kHz)";
}

RunningStreamTexts DescribeRunningStream(const RunningStream& stream) {
  RunningStreamTexts texts;
  if (stream.deviceNames.empty()) {
    texts.name = GetText(text_id::text_option_none);
    return texts;
  }
  texts.name = stream.deviceNames;
  texts.latency = L"I/O latency: " + LatencyValue(stream.inputLatency) + L"/" + LatencyValue(stream.outputLatency) +
                  L" samples";
  texts.resolution = L"I/O resolution: " + BitsText(stream.inputBits) + L"/" + BitsText(stream.outputBits) + L" bits";
  texts.detailsShown = true;
  texts.driverSetupShown = stream.asio;
  return texts;
}

bool InputWithoutOutput(const ChannelMaskBytes& inputMask, const ChannelMaskBytes& outputMask,
                        std::int32_t inputCount, std::int32_t outputCount) {
  return AnyBitBelow(inputMask, inputCount) && !AnyBitBelow(outputMask, outputCount);
}

// Only the fields of the chosen kind are written: ASIO leaves the wave buffer size alone, MME the
// clock source. A new clock source, buffer size or sample rate does not count as a change in the
// result.
bool CollectAudioChoice(const AudioPageChoice& choice, InterfaceSettings& settings) {
  std::vector<std::wstring> interfaces;
  if (choice.first) interfaces.push_back(*choice.first);
  if (choice.kind == AudioDriverKind::kAsio)
    settings.asioClockSource = choice.clockSource;
  else {
    if (choice.second) interfaces.push_back(*choice.second);
    // Sizes outside the limits are pulled to the nearest one: 64 is stored as 128, 20000 as 16384.
    settings.waveBufferSize = std::clamp(choice.bufferFrames, kMinWaveBuffer, kMaxWaveBuffer);
  }
  if (choice.sampleRate) settings.defaultSampleRate = *choice.sampleRate;
  // Must be worked out before the assignments below, which overwrite the old values and move the
  // new interface list away. The order of the interfaces counts as well.
  const bool changed = interfaces != settings.audioInterfaces || choice.inputMask != settings.inputChannelMask ||
                       choice.outputMask != settings.outputChannelMask;
  settings.audioInterfaces = std::move(interfaces);
  settings.inputChannelMask = choice.inputMask;
  settings.outputChannelMask = choice.outputMask;
  return changed;
}
