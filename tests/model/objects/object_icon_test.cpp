/*
 * Checks which icon each kind of model object shows, and that its state can change the choice. The
 * fixture installs a fake icon source that maps every pair of icon and variant to its own address,
 * so comparing pointers is enough to tell which pair was asked for. A table pairs a small maker
 * function with the expected icon, and one loop builds each object and asks for its four variants.
 * The icon source is shared state, so the fixture clears it again when a test ends.
 */
#include "model/objects/object_icon.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Stands in for the skin: each icon and variant has an address of its own.
char fakeIcons[kObjectIconKinds * 4];
// The index is four slots per icon plus the variant: an icon with value 3 and variant 2 gives byte
// 14. Variants must stay within 0 to 3, or the address would belong to the next icon. The result
// is only compared here and must not be dereferenced, since no bitmap lies behind it.
const Bitmap* FakeIcon(ObjectIcon icon, int variant) {
  return reinterpret_cast<const Bitmap*>(&fakeIcons[4 * static_cast<int>(icon) + variant]);
}
const Bitmap* Expected(ObjectIcon icon, int variant) { return FakeIcon(icon, variant); }

class ObjectIconTest : public ModelTest {
 protected:
  // Installed before the test body runs, because without a source every GetIcon call here would
  // give null.
  ObjectIconTest() { SetObjectIconSource(&FakeIcon); }
  // Cleared so that later tests in the same process do not inherit the fake source.
  ~ObjectIconTest() override { SetObjectIconSource(nullptr); }
};

// One row of the table: the name appears in failure messages, and the maker returns a new object
// that the caller has to own.
struct IconCase {
  const char* name;
  // Takes the token because many of the setters, and some constructors, need it.
  std::function<DatabaseObject*(LockToken&)> make;
  ObjectIcon icon;
};

// Fits default-constructible types into the maker signature; the token goes unused.
template <class T>
T* Made(LockToken&) { return new T(); }

Parameter* ParameterOf(LockToken& token, std::uint8_t kind) {
  auto* p = new Parameter();
  p->SetKind(token, kind);
  return p;
}

Preset* PresetOf(LockToken& token, std::int32_t kind) {
  auto* p = new Preset();
  p->SetKind(token, kind);
  return p;
}

// The kind is set explicitly for both sequence cases, so neither rests on the constructor's
// default.
Sequence* SequenceOf(LockToken& token, SequenceKind kind) {
  auto* s = new Sequence(token);
  s->SetKind(kind);
  return s;
}

TEST_F(ObjectIconTest, EachKindAndStateChoosesItsIcon) {
  constexpr ChannelLayout kStereo = 2;
  const IconCase cases[] = {
      {"folder", Made<Folder>, ObjectIcon::Folder},
      {"project", Made<Project>, ObjectIcon::Project},
      {"modified project",
       [](LockToken& t) {
         auto* p = new Project();
         p->MarkModified(t, true);
         return p;
       },
       ObjectIcon::ModifiedProject},
      {"note sequence", [](LockToken& t) { return SequenceOf(t, SequenceKind::Notes); }, ObjectIcon::NoteSequence},
      {"curve sequence", [](LockToken& t) { return SequenceOf(t, SequenceKind::Curve); }, ObjectIcon::CurveSequence},
      {"arrangement", [](LockToken& t) { return new Arrangement(t); }, ObjectIcon::Arrangement},
      {"sound", [](LockToken& t) { return new Sound(t); }, ObjectIcon::Sound},
      {"changed sound",
       [](LockToken& t) {
         auto* s = new Sound(t);
         // A history step alone is enough to move the sound to its changed icon.
         s->OnHistoryStep();
         return s;
       },
       ObjectIcon::ChangedSound},
      {"unavailable changed sound",
       [](LockToken& t) {
         // The sound is both changed and missing its file, which shows that the missing file wins.
         auto* s = new Sound(t);
         s->OnHistoryStep();
         s->MarkFileMissing();
         return s;
       },
       ObjectIcon::UnavailableSound},
      {"level", [](LockToken& t) { return ParameterOf(t, parameter_kind::kLevel); }, ObjectIcon::MixerParameter},
      {"pan", [](LockToken& t) { return ParameterOf(t, parameter_kind::kPan); }, ObjectIcon::MixerParameter},
      {"send", [](LockToken& t) { return ParameterOf(t, parameter_kind::kSend); }, ObjectIcon::MixerParameter},
      {"plug-in parameter", [](LockToken& t) { return ParameterOf(t, parameter_kind::kPlugin); },
       ObjectIcon::PluginParameter},
      {"controller", [](LockToken& t) { return ParameterOf(t, parameter_kind::kControlChange); },
       ObjectIcon::MidiParameter},
      {"NRPN", [](LockToken& t) { return ParameterOf(t, parameter_kind::kNrpn); }, ObjectIcon::MidiParameter},
      {"SysEx preset", [](LockToken& t) { return PresetOf(t, preset_kind::kSysEx); }, ObjectIcon::SysExPreset},
      {"plug-in program", [](LockToken& t) { return PresetOf(t, preset_kind::kPluginState); },
       ObjectIcon::PluginProgramPreset},
      {"plug-in bank", [](LockToken& t) { return PresetOf(t, preset_kind::kPluginBankState); },
       ObjectIcon::BankPreset},
      {"local bank", [](LockToken& t) { return PresetOf(t, preset_kind::kLocalBank); }, ObjectIcon::BankPreset},
      {"program change", [](LockToken& t) { return PresetOf(t, preset_kind::kProgramChange); },
       ObjectIcon::ProgramPreset},
      {"no preset kind", Made<Preset>, ObjectIcon::ProgramPreset},
      {"device definition", Made<DeviceDefinition>, ObjectIcon::DeviceDefinition},
      {"MIDI input map",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         m->EnableMidiInput(t);
         return m;
       },
       ObjectIcon::MidiInputMap},
      {"audio input map",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         // Audio is enabled before the channels are set; the input and output cases differ only in
         // which side gets channels.
         m->EnableAudio(t);
         m->SetAudioInputChannels(t, kStereo, 0);
         return m;
       },
       ObjectIcon::AudioInputMap},
      {"audio output map",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         m->EnableAudio(t);
         m->SetAudioOutputChannels(t, kStereo, 0);
         return m;
       },
       ObjectIcon::AudioOutputMap},
      {"bus without output",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         // Index 0 is a valid bus, so the choice must not treat zero as "no bus".
         m->SetBusIndex(t, 0);
         return m;
       },
       ObjectIcon::Bus},
      {"bus with output",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         m->SetBusIndex(t, 0);
         // The same bus with output channels gets an icon of its own, not the one for an audio
         // output map.
         m->SetAudioOutputChannels(t, kStereo, 0);
         return m;
       },
       ObjectIcon::BusWithOutput},
      {"ReWire input",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         m->SetReWireDevice(t, L"Engine");
         m->SetAudioInputChannels(t, kStereo, 0);
         return m;
       },
       ObjectIcon::ReWireInput},
      {"ReWire without input",
       [](LockToken& t) {
         // Without input channels the ReWire device name does not count, and the map falls back to
         // the effect icon.
         auto* m = new DeviceMap();
         m->SetReWireDevice(t, L"Engine");
         return m;
       },
       ObjectIcon::Effect},
      {"effect", Made<DeviceMap>, ObjectIcon::Effect},
      {"missing effect",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         // A plug-in file that does not exist makes the map a missing one. The plain map in the
         // case above names no file and is not reported as missing.
         m->SetPluginFile(t, L"C:\\nowhere\\gone.dll", 1, 0);
         return m;
       },
       ObjectIcon::MissingEffect},
      {"instrument",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         // No plug-in file is set, so this is an instrument but not a missing one.
         m->SetInstrument(t, true);
         return m;
       },
       ObjectIcon::Instrument},
      {"missing instrument",
       [](LockToken& t) {
         auto* m = new DeviceMap();
         m->SetPluginFile(t, L"C:\\nowhere\\gone.dll", 1, 0);
         // Being an instrument and having a missing file combine into a separate icon, so both
         // facts must be looked at together.
         m->SetInstrument(t, true);
         return m;
       },
       ObjectIcon::MissingInstrument},
  };
  for (const IconCase& c : cases) {
    // Owned by the loop body, so each object is gone before the next case is built.
    Owned<DatabaseObject> object(c.make(token));
    // Going through all four variants shows that the number is passed on to the source unchanged.
    for (int variant = 0; variant < 4; ++variant)
      EXPECT_EQ(object->GetIcon(variant), Expected(c.icon, variant)) << c.name << " variant " << variant;
  }
}

// The same object is asked again after each change, so an icon remembered from an earlier call
// would fail here.
TEST_F(ObjectIconTest, IconFollowsTheStateAndNeedsASource) {
  Owned<Project> project(new Project());
  EXPECT_EQ(project->GetIcon(1), Expected(ObjectIcon::Project, 1));
  project->MarkModified(token, true);
  EXPECT_EQ(project->GetIcon(1), Expected(ObjectIcon::ModifiedProject, 1));
  project->MarkModified(token, false);
  EXPECT_EQ(project->GetIcon(2), Expected(ObjectIcon::Project, 2));

  // Taking the source away affects an object that already exists: the source is consulted at each
  // call.
  SetObjectIconSource(nullptr);
  EXPECT_EQ(project->GetIcon(1), nullptr);
  Owned<DatabaseObject> plain(new DatabaseObject());
  // Put back before asking, so that the null below comes from the object's kind and not from the
  // lack of a source.
  SetObjectIconSource(&FakeIcon);
  EXPECT_EQ(plain->GetIcon(1), nullptr);  // a kind without an icon
}

}  // namespace
