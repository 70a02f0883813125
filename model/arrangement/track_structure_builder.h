#pragma once
// The steps of Arrangement::RebuildTrackStructure, each a linear pass over
// the track list (or the track tree). Only the rebuild uses this.

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/project_lock.h"

class Arrangement;
class DatabaseObject;
class DeviceMap;
class Track;

namespace track_warning {
constexpr std::uint32_t kSharedMapping = 0x1;
constexpr std::uint32_t kRoutingLoop = 0x2;
constexpr std::uint32_t kPresetOfOtherDevice = 0x100;
constexpr std::uint32_t kPresetWithoutOwnMapping = 0x200;
constexpr std::uint32_t kPresetConflict = 0x400;
constexpr std::uint32_t kNoInstanceOrPreset = 0x800;
constexpr std::uint32_t kParameterOfOtherDevice = 0x10000;
constexpr std::uint32_t kParameterConflict = 0x20000;
constexpr std::uint32_t kNoAudioOutput = 0x1000000;
constexpr std::uint32_t kBounceWithAudioInput = 0x8000000;
}  // namespace track_warning

class TrackStructureBuilder {
 public:
  TrackStructureBuilder(LockToken& token, Arrangement& arrangement);
  void Run();

 private:
  struct Previous {
    bool bouncePlaying, soloed, silent, processing, recordActive;
    std::uint32_t warnings;
  };
  // One device (mappings that are the same device) and what its tracks use.
  struct Device {
    const DeviceMap* mapping = nullptr;
    Track* first = nullptr;
    int tracks = 0;
    int group = 0;
    bool anyPreset = false;
    bool hasInputLayout = false;
    bool hasOutputLayout = false;
    bool missingPreset = false;
    bool programPresetTaken = false;
    bool libraryPresetTaken = false;
    // The MIDI channels (bit per channel) taken on each output port, by port
    // name (empty for any available port).
    std::vector<std::pair<std::wstring, std::uint16_t>> channelsTaken;
  };

  void DropPendingRebuild();
  void BuildLinks();
  void ChooseAutoInputTrack();
  void ResetAndCount();
  void DeriveAudioState(Track& t);
  void BuildMasterChain();
  void ApplySoloAndMute();
  void TreePass();
  void FinalPass();
  void DevicesAndWarnings();
  void FocusCheck();

  int DeviceOf(const DeviceMap* mapping);
  // Takes the mapping's MIDI output channel on its port for the device;
  // false when it was taken already.
  static bool TakeMidiChannel(Device& device, const DeviceMap& mapping);
  void NumberDevices();
  std::uint32_t PresetWarnings(Track& t);
  std::uint32_t ParameterWarnings(Track& t, bool& conflict);
  Track* LevelWalkEnd(Track& t) const;

  LockToken& token_;
  Arrangement& a_;
  Track& master_;
  std::vector<Previous> previous_;
  std::vector<Device> deviceList_;
  std::unordered_map<const DeviceMap*, int> deviceByMapping_;
  std::vector<int> trackDevice_;
  // Parameters already driven: (parameter, mapping group, device or audio track).
  std::set<std::tuple<const DatabaseObject*, int, const Track*>> parameterUses_;
  bool masterChain_ = false;
};
