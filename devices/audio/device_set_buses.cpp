// The Send and Return mappings of a mixer bus, one pair per output layout
// of the project's audio outputs.
#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/channel_layout_names.h"
#include "devices/audio/device_set_builder.h"
#include "engine/streams/channel_layout.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr std::uint32_t kBussesText = 0x30034;
constexpr std::uint32_t kSendNameText = 0x30049;
constexpr std::uint32_t kReturnText = 0x3004A;
constexpr std::uint32_t kMonoLeftText = 0x3004C;
constexpr std::uint32_t kMonoRightText = 0x3004D;
constexpr std::uint32_t kStereoText = 0x3004E;

// The folder is recognised by the first bus mapping in it, not by its name, so a renamed folder is
// still found. A new one is made only when no bus mapping has a parent.
DatabaseObject& BusFolder(LockToken& token, DatabaseObject& devices) {
  for (DatabaseObject* o = devices.FindFirstDeviceMap(); o != nullptr; o = DatabaseObject::FindNext(&devices, o))
    if (static_cast<DeviceMap*>(o)->IsBus() && o->GetParent() != nullptr) return *o->GetParent();
  return DeviceSetBuilder::AppendFolder(token, devices, GetText(kBussesText));
}

// The output layouts in tree order, each once, mono twice (left, right).
std::vector<ChannelLayout> OutputLayouts(DatabaseObject& devices) {
  std::vector<ChannelLayout> layouts;
  for (DatabaseObject* o = devices.FindFirstDeviceMap(); o != nullptr; o = DatabaseObject::FindNext(&devices, o)) {
    const auto& map = static_cast<const DeviceMap&>(*o);
    if (!map.IsAudioOutputMap()) continue;
    const ChannelLayout layout = map.GetOutputLayout();
    // Keeps the first occurrence of each layout, so the order follows the tree.
    if (std::find(layouts.begin(), layouts.end(), layout) != layouts.end()) continue;
    layouts.push_back(layout);
    // The second mono has to be added here, because later mono mappings are dropped by the check
    // above. Outputs of stereo, mono and mono give stereo, mono, mono; a single mono output also
    // gives two.
    if (layout == channel_layout::kMono) layouts.push_back(layout);
  }
  return layouts;
}

// monosBefore is the number of mono entries already handled: 0 selects the left text, anything
// else the right one.
std::wstring Suffix(ChannelLayout layout, std::int32_t monosBefore) {
  using namespace channel_layout;
  switch (layout) {
    case kMono: return L" | " + GetText(monosBefore == 0 ? kMonoLeftText : kMonoRightText);
    case kStereo: return L" | " + GetText(kStereoText);
    case kQuad: return L" | 4.0";
    case kSurround50: return L" | 5.0";
    case kSurround51: return L" | 5.1";
    case kSurround61: return L" | 6.1";
    case kSurround71: return L" | 7.1";
    default: return fmt::format(L" | {}.0", LayoutChannels(layout));
  }
}

}  // namespace

namespace DeviceSetBuilder {

DeviceMap* AddBusInstance(Project& project, LockToken& token, std::int32_t bus) {
  DatabaseObject& devices = *project.GetDevicesFolder(token);
  // Done before the layouts are known, so a new folder can remain even when the result is null.
  DatabaseObject& folder = BusFolder(token, devices);
  const std::vector<ChannelLayout> layouts = OutputLayouts(devices);
  const bool surround = std::any_of(layouts.begin(), layouts.end(), [](ChannelLayout l) {
    return l != channel_layout::kMono && l != channel_layout::kStereo;
  });
  // bus counts from 0 and the names from 1, so bus 0 is shown as "1".
  const std::wstring number = std::to_wstring(bus + 1);
  DeviceMap* firstSend = nullptr;
  DeviceMap* firstReturn = nullptr;
  std::int32_t monos = 0;
  for (const ChannelLayout layout : layouts) {
    const bool mono = layout == channel_layout::kMono;
    // The two mono entries start at channels 0 and 1, the left and right of the bus; other layouts
    // start at 0.
    const std::int32_t first = mono ? monos : 0;
    // A single layout needs no suffix. Beside mono entries only, stereo stays plain and the monos
    // are marked; once a surround layout is present, stereo is marked too.
    const bool suffixed = layouts.size() >= 2 && (surround || layout != channel_layout::kStereo);
    const std::wstring suffix = suffixed ? Suffix(layout, monos) : std::wstring();
    // Raised only after first and suffix have been taken, as both need the count before this
    // entry.
    if (mono) ++monos;

    auto* send = new DeviceMap();
    send->SetName(token, fmt::format(L"{} {}", GetText(kSendNameText), number) + suffix);
    send->SetBusIndex(token, bus);
    send->SetAudioOutputChannels(token, layout, std::uint16_t(first));
    // firstReturn is null in the first round, which puts the Send at the end of the folder. Later
    // Sends are placed relative to the first Return, while each Return goes to the end.
    send->AttachChild(token, folder, firstReturn);
    if (firstSend == nullptr) firstSend = send;

    auto* back = new DeviceMap();
    back->SetName(token, fmt::format(L"{} {}", GetText(kReturnText), number) + suffix);
    back->SetBusIndex(token, bus);
    // The Return reads as input the same layout and first channel that its Send uses as output;
    // together with the shared bus index this ties the two together.
    back->SetAudioInputChannels(token, layout, std::uint16_t(first));
    back->AttachChild(token, folder, nullptr);
    if (firstReturn == nullptr) firstReturn = back;
  }
  return firstSend;
}

}  // namespace DeviceSetBuilder
