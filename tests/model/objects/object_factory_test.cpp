/*
 * Checks that the object factory can create and copy objects by type number, and that default
 * names come from the installed text catalogue. Created and copied objects are handed over by
 * release() to an Owned holder, which keeps them for the rest of the scope. The catalogue is
 * shared by the whole process, so the test that swaps it has to put it back. The copy tests change
 * the source first, because a copy of an untouched object would match even if no field was carried
 * over.
 */
#include "model/objects/object_factory.h"

#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "model/objects/folder.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class ObjectFactoryTest : public ModelTest {};

TEST_F(ObjectFactoryTest, CreatesEveryTypeOfThisFamily) {
  const std::pair<ObjectType, const wchar_t*> types[] = {
      {ObjectType::Project, L"New project"},
      {ObjectType::DeviceMap, L"New device mapping"},
      {ObjectType::DeviceDefinition, L"New device definition"},
      {ObjectType::Preset, L"New preset"},
      {ObjectType::Parameter, L"New parameter"},
      {ObjectType::Folder, L"New folder"},
  };
  for (const auto& [type, name] : types) {
    // release() gives up the factory's own smart pointer, so exactly one holder owns the object.
    Owned<DatabaseObject> made(ObjectFactory::Create(token, static_cast<int>(type)).release());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), type);
    EXPECT_EQ(made->GetName(), name);
    Owned<DatabaseObject> copy(ObjectFactory::Copy(token, made.get()).release());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), type);
    EXPECT_NE(copy->GetId(), made->GetId());
  }
  EXPECT_EQ(ObjectFactory::Create(token, 9), nullptr);
}

TEST_F(ObjectFactoryTest, DefaultNamesAreReadFromTheCatalogue) {
  // Remembered so that it can be installed again before the local blank catalogue goes out of
  // scope.
  TextCatalogue* loaded = CurrentTextCatalogue();
  TextCatalogue blank;  // knows no texts
  SetTextCatalogue(&blank);
  Owned<Folder> folder(new Folder());
  Owned<Sequence> sequence(new Sequence(token));
  Owned<Arrangement> arrangement(new Arrangement(token));
  Track track(token);
  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->scaleNotes = -1;
  // Starts non-empty, so the empty result below proves that the formatter wrote to the buffer.
  wchar_t text[32] = L"x";
  FormatTempoText(*tempo, text, 32);
  Event::Delete(tempo, true);
  SetTextCatalogue(loaded);
  EXPECT_EQ(folder->GetName(), L"");
  EXPECT_EQ(sequence->GetName(), L"");
  EXPECT_EQ(arrangement->GetName(), L"");
  EXPECT_EQ(track.GetName(), L"");
  EXPECT_STREQ(text, L"");
  // Made after the catalogue is back: the name is looked up at each construction, not kept from
  // the blank one.
  EXPECT_EQ(Track(token).GetName(), L"New track");
}

TEST_F(ObjectFactoryTest, CopiesCarryTheClassFields) {
  Owned<Parameter> parameter(new Parameter());
  parameter->SetMidiMessage(token, 0xF0, 0);
  parameter->SetSysExTemplate(token, L"F0 [VALUE] F7");
  Owned<DatabaseObject> copy(ObjectFactory::Copy(token, parameter.get()).release());
  const auto& p = static_cast<const Parameter&>(*copy);
  EXPECT_TRUE(p.IsSameParameter(*parameter));
  // The three parts are F0, the value slot and F7.
  EXPECT_EQ(p.GetParsedTemplate().pattern.size(), 3u);

  Owned<Preset> preset(new Preset());
  preset->SetKind(token, preset_kind::kProgramChange);
  preset->SetProgramNumber(token, 42);
  Owned<DatabaseObject> presetCopy(ObjectFactory::Copy(token, preset.get()).release());
  EXPECT_TRUE(static_cast<const Preset&>(*presetCopy).IsSamePreset(*preset));
  // The copy's Changed still follows its own DataChanged.
  SignalProbe changed(presetCopy->Changed);
  // The copy came over as a program change, so this is a real change of kind.
  static_cast<Preset&>(*presetCopy).SetKind(token, preset_kind::kSysEx);
  EXPECT_EQ(changed.count, 1);
}

}  // namespace
