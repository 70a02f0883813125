#pragma once
// An arrangement with tracks built from levels and flags, and device
// mappings whose answers the test chooses.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/tracks/device_queries.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

// A device mapping, preset or parameter with the properties the track code asks about.
class FakeDeviceObject : public DatabaseObject {
 public:
  explicit FakeDeviceObject(ObjectType type) { SetType(type); }
  int kind = 0;
  int instance = -1;
  std::uint32_t inputLayout = 0;
  std::uint32_t outputLayout = 0;
  bool audioChannels = false;
  bool midiInput = false;
  bool midiOutput = false;
  bool audioInput = false;
  int midiPort = -1;
  int midiChannel = 0;
  const DatabaseObject* definition = nullptr;
  DatabaseObject* ownPreset = nullptr;
  const FakeDeviceObject* device = nullptr;  // mappings of one device share this
  bool insideLocalBank = false;
};

class FakeDevices : public DeviceQueries {
 public:
  static const FakeDeviceObject& F(const DatabaseObject& o) { return static_cast<const FakeDeviceObject&>(o); }
  int MappingKind(const DatabaseObject& m) const override { return F(m).kind; }
  int InstanceIndex(const DatabaseObject& m) const override { return F(m).instance; }
  std::uint32_t InputLayout(const DatabaseObject& m) const override { return F(m).inputLayout; }
  std::uint32_t OutputLayout(const DatabaseObject& m) const override { return F(m).outputLayout; }
  bool HasAudioChannels(const DatabaseObject& m) const override { return F(m).audioChannels; }
  bool HasMidiInput(const DatabaseObject& m) const override { return F(m).midiInput; }
  bool HasMidiOutput(const DatabaseObject& m) const override { return F(m).midiOutput; }
  bool IsAudioInputMapping(const DatabaseObject& m) const override { return F(m).audioInput; }
  bool IsAudioOutputMapping(const DatabaseObject& m) const override { return F(m).outputLayout != 0 && F(m).kind == 0; }
  bool IsSameDevice(const DatabaseObject& a, const DatabaseObject& b) const override {
    const FakeDeviceObject* da = F(a).device ? F(a).device : &F(a);
    const FakeDeviceObject* db = F(b).device ? F(b).device : &F(b);
    return da == db;
  }
  int MidiOutputPort(const DatabaseObject& m) const override { return F(m).midiPort; }
  int MidiOutputChannel(const DatabaseObject& m) const override { return F(m).midiChannel; }
  const DatabaseObject* Definition(const DatabaseObject& m) const override { return F(m).definition; }
  DatabaseObject* OwnPreset(const DatabaseObject& m) const override { return F(m).ownPreset; }
  int PresetKind(const DatabaseObject& p) const override { return F(p).kind; }
  bool IsInsideLocalBank(const DatabaseObject& p) const override { return F(p).insideLocalBank; }
  int ParameterKind(const DatabaseObject& p) const override { return F(p).kind; }
};

class ArrangementTest : public ModelTest {
 protected:
  ArrangementTest() {
    arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
    SetDeviceQueries(&devices);
  }
  ~ArrangementTest() override { SetDeviceQueries(nullptr); }

  // Appends a track at a level.
  Track* Add(int level, Track* before = nullptr) {
    auto* t = new Track(token);
    t->SetLevel(token, level);
    arrangement->AddTrack(token, t, before);
    return t;
  }
  // Tracks at the given levels, in order.
  std::vector<Track*> AddLevels(std::initializer_list<int> levels) {
    std::vector<Track*> tracks;
    for (int level : levels) tracks.push_back(Add(level));
    return tracks;
  }
  // A device object owned by the project.
  FakeDeviceObject* MakeObject(ObjectType type, DatabaseObject* parent = nullptr) {
    auto* o = new FakeDeviceObject(type);
    o->AttachChild(token, parent != nullptr ? *parent : *project, nullptr);
    return o;
  }

  FakeDevices devices;
  Owned<TestProject> project{new TestProject};
  Arrangement* arrangement = nullptr;
};

}  // namespace tarvik_test
