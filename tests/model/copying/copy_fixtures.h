/*
 * Objects enter a project through Attach, which names them and puts them under a parent, and
 * events enter a sequence through Insert, which runs one complete edit. The other builders set up
 * one kind of object on top of these two; the special mapping builders start from AddMap and add a
 * port, index or channel. They return plain pointers, so that a test can keep and compare the
 * originals. The token that the setters need comes from the base fixture.
 */
#pragma once
// Two open projects with builders for the device objects, arrangements,
// tracks and events that copies and merges move between them.

#include <gtest/gtest.h>

#include <string>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

class TwoProjectsTest : public ModelTest {
 protected:
  template <class T>
  T* Attach(T* object, DatabaseObject& parent, const std::wstring& name = {}) {
    // An empty name leaves the object as it was built. Otherwise the name is set first, so the
    // object joins the tree already named.
    if (!name.empty()) object->SetName(token, name);
    // New children go behind the existing ones, so siblings stand in the order of the calls; tests
    // that check NextSibling rely on this.
    object->AttachChild(token, parent, nullptr);
    return object;
  }
  Folder* AddFolder(DatabaseObject& parent, const std::wstring& name) { return Attach(new Folder(), parent, name); }
  DeviceDefinition* AddDefinition(DatabaseObject& parent, const std::wstring& name) {
    return Attach(new DeviceDefinition(), parent, name);
  }
  // The definition may be null, which leaves the mapping bound to no device.
  DeviceMap* AddMap(DatabaseObject& parent, const std::wstring& name, DeviceDefinition* definition) {
    auto* map = Attach(new DeviceMap(), parent, name);
    map->SetDeviceDefinition(token, definition);
    return map;
  }
  // The port also serves as the mapping's name.
  DeviceMap* AddMidiInputMap(DatabaseObject& parent, const std::wstring& port, DeviceDefinition* definition) {
    DeviceMap* map = AddMap(parent, port, definition);
    map->SetMidiInputPort(token, port);
    return map;
  }
  DeviceMap* AddInterfaceMap(DatabaseObject& parent, const std::wstring& name, DeviceDefinition* definition,
                             int index) {
    DeviceMap* map = AddMap(parent, name, definition);
    // The port is derived from the name: "Synth" gives "Out Synth", so mappings with different
    // names get different ports.
    map->SetMidiOutputPort(token, L"Out " + name);
    map->SetInterfaceIndex(token, index);
    return map;
  }
  // The index counts from 0, so "Bus 1" is passed with index 0.
  DeviceMap* AddBus(DatabaseObject& parent, const std::wstring& name, DeviceDefinition* definition, int index) {
    DeviceMap* map = AddMap(parent, name, definition);
    map->SetBusIndex(token, index);
    return map;
  }
  DeviceMap* AddAudioInputMap(DatabaseObject& parent, const std::wstring& name, std::uint16_t channel) {
    DeviceMap* map = AddMap(parent, name, nullptr);
    map->EnableAudio(token);
    map->SetAudioInputChannels(token, channel_layout::kMono, channel);
    return map;
  }
  Preset* AddPreset(DatabaseObject& parent, const std::wstring& name, int kind, const std::string& data = {},
                    int program = 0) {
    auto* preset = Attach(new Preset(), parent, name);
    preset->SetKind(token, kind);
    preset->SetProgramNumber(token, program);
    // The string only carries bytes: its length comes from size(), so zero bytes inside are kept.
    // Without data SetData is not called at all.
    if (!data.empty())
      preset->SetData(token, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    return preset;
  }
  Parameter* AddController(DatabaseObject& parent, const std::wstring& name, std::uint8_t number) {
    auto* parameter = Attach(new Parameter(), parent, name);
    // 0xB0 is the MIDI status for a control change on the first channel, and the number picks the
    // controller, such as 7 for volume.
    parameter->SetMidiMessage(token, 0xB0, number);
    return parameter;
  }
  Arrangement* AddArrangement(DatabaseObject& parent) { return Attach(new Arrangement(token), parent); }
  Sequence* AddSequence(DatabaseObject& parent, const std::wstring& name) {
    return Attach(new Sequence(token), parent, name);
  }
  Track* AddTrack(Arrangement& arrangement, int level = 0, DatabaseObject* map = nullptr) {
    auto* track = new Track(token);
    // Level and mapping are set before the track is added, so the arrangement receives it
    // complete.
    track->SetLevel(token, level);
    if (map != nullptr) track->SetDeviceMap(token, map);
    arrangement.AddTrack(token, track, nullptr);
    return track;
  }
  Event* Insert(Sequence& sequence, Event* event) {
    // Each call is an edit of its own, in the order Begin, Insert, Commit. The event must not be
    // in a sequence yet.
    EventEditScope scope(token, sequence);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  // The track may be null, as for an event in a sequence that has no tracks.
  ParamEvent* AddParamEvent(Sequence& sequence, Track* track, std::int64_t position, DatabaseObject* parameter) {
    auto* e = CreateEventOf<ParamEvent>();
    e->Set(position, 5, parameter, track);
    return static_cast<ParamEvent*>(Insert(sequence, e));
  }
  SourceEvent* AddSeqEvent(Sequence& sequence, Track* track, std::int64_t position, std::int64_t length,
                           DatabaseObject* source) {
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(position, length, 0, 1.0, source, track);
    return static_cast<SourceEvent*>(Insert(sequence, e));
  }
  // Works for event types with public position and length members, which are filled in before the
  // sequence gets the event.
  template <class T = NoteEvent>
  T* AddRanged(Sequence& sequence, std::int64_t position, std::int64_t length) {
    T* e = CreateEventOf<T>();
    e->position = position;
    e->length = length;
    return static_cast<T*>(Insert(sequence, e));
  }

  // By convention of the tests a is the source and b the target. Base members are built first, so
  // derived fixtures can already use both in their constructors and member initializers.
  Owned<Project> a{new Project};
  Owned<Project> b{new Project};
};

}  // namespace tarvik_test
