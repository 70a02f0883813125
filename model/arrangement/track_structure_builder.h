#pragma once
// The steps of Arrangement::RebuildTrackStructure, each a linear pass over
// the track list (or the track tree). Only the rebuild uses this.

#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/project_lock.h"

class Arrangement;
class DatabaseObject;
class DeviceQueries;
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
  TrackStructureBuilder(LockToken& token, Arrangement& arrangement, const DeviceQueries& devices);
  void Run();

 private:
  struct Previous {
    bool bouncePlaying, soloed, silent, processing, recordActive;
    std::uint32_t warnings;
  };
  // One device (mappings that are the same device) and what its tracks use.
  struct Device {
    const DatabaseObject* mapping = nullptr;
    Track* first = nullptr;
    int tracks = 0;
    int group = 0;
    bool anyPreset = false;
    bool hasInputLayout = false;
    bool hasOutputLayout = false;
    bool missingPreset = false;
    bool programPresetTaken = false;
    bool libraryPresetTaken = false;
    std::uint16_t channelsTaken[16] = {};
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

  int DeviceOf(const DatabaseObject* mapping);
  void NumberDevices();
  std::uint32_t PresetWarnings(Track& t);
  std::uint32_t ParameterWarnings(Track& t, bool& conflict);
  Track* LevelWalkEnd(Track& t) const;

  LockToken& token_;
  Arrangement& a_;
  const DeviceQueries& devices_;
  Track& master_;
  std::vector<Previous> previous_;
  std::vector<Device> deviceList_;
  std::unordered_map<const DatabaseObject*, int> deviceByMapping_;
  std::vector<int> trackDevice_;
  // Parameters already driven: (parameter, mapping group, device or audio track).
  std::set<std::tuple<const DatabaseObject*, int, const Track*>> parameterUses_;
  bool masterChain_ = false;
};
