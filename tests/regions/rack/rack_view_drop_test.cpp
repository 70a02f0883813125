// Project objects dragged over a rack: the drop state and row for each
// kind of mapping, a preset and parameters, refused where the row already
// has the object; the drop's one undo step; and a selector's mapping or
// input mapping dragged out of the rack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using namespace tarvik_test;

constexpr std::uint32_t kTwoChannels = 0x2000003;

// "Out" on the speakers hosts the effect "Echo", which hosts the source
// playing "Synth" (of the definition "Synth"); the inspector's rack shows
// the three rows.
class RackDropTest : public ArrangementTest {
 protected:
  RackDropTest() {
    TimelineServices services;
    services.drag = &drag;
    SetTimelineServices(std::move(services));
    drag.starter = [this](const DragStartRequest& request) { started.push_back(request.text); };
    speakers = AudioMap(L"Speakers", false);
    phones = AudioMap(L"Phones", false);
    echo = AudioMap(L"Echo", true);
    chorus = AudioMap(L"Chorus", true);
    keys = MakeObject<DeviceMap>();
    keys->SetName(token, L"Keys");
    keys->EnableMidiInput(token);
    definition = MakeObject<DeviceDefinition>();
    definition->SetName(token, L"Synth");
    synth = MidiMap(L"Synth", definition);
    organ = MidiMap(L"Organ", nullptr);
    preset = MakeObject<Preset>(definition);
    preset->SetName(token, L"Warm");
    cutoff = MakeObject<Parameter>(definition);
    cutoff->SetName(token, L"Cutoff");
    level = MakeObject<Parameter>();
    level->SetKind(token, parameter_kind::kLevel);
    tracks = AddLevels({0, 1, 2});
    tracks[0]->SetDeviceMap(token, speakers);
    tracks[1]->SetDeviceMap(token, echo);
    tracks[2]->SetDeviceMap(token, synth);
    arrangement->RebuildTrackStructure(token);
    rack.SetView(&view);
    rack.Options().inspectorLayout = true;
    Bind();
  }
  ~RackDropTest() override {
    SetTimelineServices({});
    SignalQueue::DeliverPending();
  }

  DeviceMap* AudioMap(const wchar_t* name, bool withInput) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    map->EnableAudio(token);
    if (withInput) map->SetAudioInputChannels(token, kTwoChannels, 0);
    map->SetAudioOutputChannels(token, kTwoChannels, 0);
    return map;
  }
  DeviceMap* MidiMap(const wchar_t* name, DeviceDefinition* of) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    map->EnableMidiOutput(token);
    if (of != nullptr) map->SetDeviceDefinition(token, of);
    return map;
  }
  void Bind() {
    rack.BindTracks(token, &arrangement->MasterTrack(), LastTrack());
    rack.Layout(token, 300);
  }
  Track* LastTrack() {
    Track* t = tracks[0];
    while (t->GetChainChild() != nullptr) t = t->GetChainChild();
    return t;
  }
  // The object dragged over the rack with the pointer just below the row's
  // top (-1: above every row); the answer.
  int Over(DatabaseObject* object, int row, bool drop = false, std::uint32_t flags = 0) {
    drag.BeginObjectDrag(object, nullptr, {});
    WidgetEvent event{kEventMouseMove, flags, 100, row < 0 ? -1 : rack.Row(row).rect.y + 1};
    return rack.OnDragOver(event, drop, kDragMove);
  }
  std::wstring Chain() {
    std::wstring names;
    for (Track* t = tracks[0]; t != nullptr; t = t->GetChainChild())
      names += (t->GetDeviceMap() != nullptr ? t->GetDeviceMap()->GetName() : L"-") + L" ";
    return names;
  }

  DragHelper drag;
  std::vector<std::wstring> started;
  DeviceMap *speakers, *phones, *echo, *chorus, *keys, *synth, *organ;
  DeviceDefinition* definition;
  Preset* preset;
  Parameter *cutoff, *level;
  std::vector<Track*> tracks;
  EditorView view{false};
  RackView rack;
};

TEST_F(RackDropTest, EachKindOfObjectFindsItsRowOrIsRefused) {
  ASSERT_EQ(rack.RowCount(), 3);
  ASSERT_TRUE(rack.Row(2).Shows(RackRow::kInputSelector));
  const struct Case {
    const char* what;
    DatabaseObject* object;
    int pointerRow;
    int state, row;
  } cases[] = {
      {"an output mapping goes to the top row wherever the pointer is", phones, 2, 3, 0},
      {"the output mapping the top row has", speakers, 0, 0, -1},
      {"an input mapping to the input selector at or above the pointer", keys, 2, 6, 2},
      {"no input selector above the pointer", keys, 1, 0, -1},
      {"an effect before the first row below the top level", chorus, -1, 4, 1},
      {"an effect before the row under the pointer", chorus, 2, 4, 2},
      {"another mapping to the row hosting no effect", organ, 0, 5, 2},
      {"the mapping that row has", synth, 2, 0, -1},
      {"a preset to a row of its device", preset, 2, 7, 2},
      {"no row of the preset's device at or above the pointer", preset, 1, 0, -1},
      {"a parameter to a row of its device", cutoff, 2, 8, 2},
      {"a level parameter to any row", level, 0, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Over(c.object, c.pointerRow), c.state == 0 ? kDragRefuse : kDragMove);
    EXPECT_EQ(rack.DropState(), c.state);
    EXPECT_EQ(rack.DropRow(), c.row);
    Rect band, line;
    EXPECT_EQ(rack.DropMark(band, line), c.state != 0);
    if (c.state != 0) EXPECT_EQ(line.height, c.state == 4 ? 1 : 0) << "an insertion line for a new effect only";
    rack.OnDragLeave();
    EXPECT_EQ(rack.DropState(), 0);
  }
  // Ctrl copies an input mapping (the other tracks keep it); a folder is
  // for the rack's owner.
  EXPECT_EQ(Over(keys, 2, false, kEventCtrl), kDragCopy);
  auto* folder = MakeObject<Folder>();
  EXPECT_EQ(Over(folder, 2), kDragAskWidgets);
  EXPECT_EQ(rack.DropState(), 0);
}

// An effect refused by a top-level track without an output says why; a
// refusal by a working track shows nothing.
TEST_F(RackDropTest, ARefusedEffectSaysWhenTheTrackHasNoOutput) {
  EXPECT_EQ(Over(synth, 2), kDragRefuse) << "the mapping that row has";
  EXPECT_FALSE(rack.ShowsStatusHint());
  rack.OnDragLeave();

  Track* loose = Add(0);
  arrangement->RebuildTrackStructure(token);
  rack.BindTracks(token, &arrangement->MasterTrack(), loose);
  rack.Layout(token, 300);
  EXPECT_EQ(Over(chorus, 0), kDragRefuse);
  ASSERT_TRUE(rack.ShowsStatusHint());
  const std::vector<std::wstring>& lines = rack.StatusHint()->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind(L"The track has no output", 0), 0u);
  rack.OnDragLeave();
  EXPECT_FALSE(rack.ShowsStatusHint()) << "the bubble goes with the drag";
}

TEST_F(RackDropTest, ADropAssignsOrInsertsAsOneUndoStep) {
  const struct Case {
    const char* what;
    DatabaseObject* object;
    int pointerRow;
    std::wstring chain;
  } cases[] = {
      {"output", phones, 0, L"Phones Echo Synth "},
      {"effect", chorus, 2, L"Speakers Echo Chorus Synth "},
      {"device", organ, 2, L"Speakers Echo Organ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bind();
    EXPECT_EQ(Over(c.object, c.pointerRow, true), kDragMove);
    EXPECT_EQ(rack.DropState(), 0) << "the drop clears the mark";
    EXPECT_EQ(Chain(), c.chain);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Chain(), L"Speakers Echo Synth ");
  }
  Bind();
  EXPECT_EQ(Over(keys, 2, true), kDragMove);
  EXPECT_EQ(tracks[2]->GetInputMap(), keys);
  EXPECT_EQ(Over(preset, 2, true), kDragMove);
  EXPECT_EQ(tracks[2]->GetPreset(), preset);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tracks[2]->GetPreset(), nullptr);
  // A parameter on a track that is no parameter track makes one below it.
  EXPECT_EQ(Over(cutoff, 2, true), kDragMove);
  ASSERT_NE(tracks[2]->FirstChild(), nullptr);
  EXPECT_TRUE(tracks[2]->FirstChild()->IsParameterTrack());
  EXPECT_EQ(tracks[2]->FirstChild()->GetParameter(), cutoff);
}

TEST_F(RackDropTest, AMappingOfAnotherProjectGoesInAsThisProjectsSameMappingOrIsRefused) {
  Owned<Project> other{new Project};
  const auto otherMap = [&](const wchar_t* port) {
    auto* map = new DeviceMap();
    map->AttachChild(token, *other, nullptr);
    map->EnableMidiInput(token);
    map->SetMidiInputPort(token, port);
    return map;
  };
  keys->SetMidiInputPort(token, L"Port A");
  EXPECT_EQ(Over(otherMap(L"Port A"), 2, true), kDragMove);
  EXPECT_EQ(tracks[2]->GetInputMap(), keys) << "this project's mapping of the same port";
  EXPECT_EQ(Over(otherMap(L"Port B"), 2), kDragRefuse) << "no mapping of that port here";
  EXPECT_EQ(rack.DropState(), 0);
}

TEST_F(RackDropTest, ASelectorDragTakesOutTheMappingAndTheInputSelectorTheInputMapping) {
  tracks[2]->SetInputMap(token, keys);
  Bind();
  const auto begin = [&](ButtonControl& button) {
    WidgetEvent event{kEventDragBegins, 0, 0, 0};
    event.data1 = reinterpret_cast<std::uintptr_t>(&button);
    return rack.HandleEvent(event);
  };
  EXPECT_TRUE(begin(rack.Row(2).selector));
  EXPECT_FALSE(rack.IsMovingRow()) << "the source hosts no effect";
  EXPECT_TRUE(begin(rack.Row(2).inputSelector));
  EXPECT_EQ(started, (std::vector<std::wstring>{L"Synth", L"Keys"}));
  ASSERT_EQ(drag.Objects().size(), 1u);
  EXPECT_EQ(drag.Objects().front()->Get(), keys);
}

}  // namespace
