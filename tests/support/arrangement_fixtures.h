#pragma once
// An arrangement with tracks built from levels and flags, and the device
// objects (mappings, definitions, presets, parameters) they play through.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/project/project.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

class ArrangementTest : public ModelTest {
 protected:
  ArrangementTest() {
    arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
  }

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
  // A device object (DeviceMap, DeviceDefinition, Preset, Parameter) below
  // parent, or the project.
  template <class T>
  T* MakeObject(DatabaseObject* parent = nullptr) {
    auto* o = new T();
    o->AttachChild(token, parent != nullptr ? *parent : *project, nullptr);
    return o;
  }

  // Pushes an action into the arrangement's history and returns it.
  template <class T>
  T* Perform(std::unique_ptr<T> action) {
    T* raw = action.get();
    arrangement->PerformAction(token, std::move(action));
    return raw;
  }
  bool Undo() { return arrangement->History().Undo(); }
  bool Redo() { return arrangement->History().Redo(); }

  Owned<Project> project{new Project};
  Arrangement* arrangement = nullptr;
};

}  // namespace tarvik_test
