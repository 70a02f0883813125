#pragma once
// What the Audio I/O page of the Interfaces dialog offers and takes, apart
// from its controls: the interfaces of a driver kind as the audio manager
// lists them, the clock sources, sample rates and channels of the chosen
// ones, the latency and running-stream texts, the check that audio input
// has an output, and the collection of the choices into the settings.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/interface_settings.h"

class AudioManager;

enum class AudioDriverKind : std::int32_t { kAsio = 1, kMme = 2 };

// The first kind that knows one of the settings' interfaces (in their
// order); when none does, ASIO if an ASIO driver is installed (or no wave
// devices are listed), else the Windows wave devices.
AudioDriverKind DecideDriverKind(const InterfaceSettings& settings, const AudioManager& manager);

// One interface combo box after its "<None>" item: the key names, the
// shown texts (parallel) and the item selected (0: "<None>").
struct InterfaceChoiceList {
  std::vector<std::wstring> keys;
  std::vector<std::wstring> texts;
  int selected = 0;
};

// ASIO: the drivers in `first`, `second` stays empty. MME: the input
// devices in `first`, the output devices in `second`. An item is selected
// when its key is one of the settings' interfaces.
struct InterfaceChoices {
  InterfaceChoiceList first;
  InterfaceChoiceList second;
};
InterfaceChoices ListInterfaces(AudioDriverKind kind, const InterfaceSettings& settings, const AudioManager& manager);

// A device's shown text: the name, then "  (2 in, 2 out)" when it has any
// channel.
std::wstring InterfaceChoiceText(const std::wstring& name, std::int32_t inputs, std::int32_t outputs);

// The driver's clock sources; "<None>" alone when it has none or no driver
// is chosen.
std::vector<std::wstring> ClockSourceItems(AudioManager& manager, const std::wstring* driver);

// ASIO: the chosen driver's rates in its order. MME: the rates every chosen
// device takes, ascending. The standard rates when that lists nothing.
std::vector<std::int32_t> ListedRates(AudioDriverKind kind, AudioManager& manager, const std::wstring* first,
                                      const std::wstring* second);
// The last rate not above the preferred one, else the first (0 when empty).
int PreferredRateIndex(const std::vector<std::int32_t>& rates, std::int32_t preferred);
std::wstring RateText(std::int32_t rate);

// The rows of the channel list: the inputs, then the outputs, each checked
// from its direction's mask.
struct ChannelRows {
  std::vector<std::wstring> texts;
  std::vector<bool> checked;
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
};
ChannelRows ListChannels(AudioDriverKind kind, AudioManager& manager, const std::wstring* first,
                         const std::wstring* second, const ChannelMaskBytes& inputMask,
                         const ChannelMaskBytes& outputMask);

bool MaskBit(const ChannelMaskBytes& mask, std::int32_t bit);
void SetMaskBit(ChannelMaskBytes& mask, std::int32_t bit, bool on);

// "46 ms (44.1 kHz)" for 2048 frames.
std::wstring LatencyText(std::int32_t frames);

// The stream the engine runs, as the page shows it.
struct RunningStream {
  std::wstring deviceNames;  // empty: none runs
  std::int32_t inputLatency = 0;
  std::int32_t outputLatency = 0;
  std::int32_t inputBits = 0;  // negative: floating point
  std::int32_t outputBits = 0;
  bool asio = false;
};
struct RunningStreamTexts {
  std::wstring name;  // "<None>" when none runs
  std::wstring latency;
  std::wstring resolution;
  bool detailsShown = false;
  bool driverSetupShown = false;
};
RunningStreamTexts DescribeRunningStream(const RunningStream& stream);

// A checked input among the listed ones while no listed output is checked.
bool InputWithoutOutput(const ChannelMaskBytes& inputMask, const ChannelMaskBytes& outputMask,
                        std::int32_t inputCount, std::int32_t outputCount);

// The page's choices at apply time.
struct AudioPageChoice {
  AudioDriverKind kind = AudioDriverKind::kAsio;
  std::optional<std::wstring> first;   // the ASIO driver or MME input device
  std::optional<std::wstring> second;  // the MME output device
  std::int32_t clockSource = 0;
  std::int32_t bufferFrames = 2048;
  std::optional<std::int32_t> sampleRate;  // none when the rate list is empty
  ChannelMaskBytes inputMask = AllChannelsMask();
  ChannelMaskBytes outputMask = AllChannelsMask();
};
constexpr std::int32_t kMinWaveBuffer = 128;
constexpr std::int32_t kMaxWaveBuffer = 16384;

// Writes the choices into the settings; true when the interfaces or a mask
// changed (what asks for new device mappings).
bool CollectAudioChoice(const AudioPageChoice& choice, InterfaceSettings& settings);
