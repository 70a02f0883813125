/*
 * Checks that DuplicateDeviceMappings makes the next instance of a device, or the next bus, beside
 * the original and returns the new top object, or null when there is nothing to duplicate. Indexes
 * count from 0 and names from 1, so index 1 belongs to "Synth #2".
 */
#include "model/copying/duplicate_device_mappings.h"

#include <gtest/gtest.h>

#include "tests/model/copying/copy_fixtures.h"

using namespace tarvik_test;

namespace {

class DuplicateTest : public TwoProjectsTest {
 protected:
  // Declared before the definition, whose initializer uses this folder.
  Folder* devices = AddFolder(*a, L"Devices");
  DeviceDefinition* synth = AddDefinition(*devices, L"Synth");
};

TEST_F(DuplicateTest, InstanceFolderIsCopiedWithTheNextIndex) {
  Folder* instance = AddFolder(*devices, L"Synth #1");
  DeviceMap* part1 = AddInterfaceMap(*instance, L"Synth Part 1", synth, 0);
  AddInterfaceMap(*instance, L"Synth Part 2", synth, 0);
  Folder* after = AddFolder(*devices, L"Busses");

  // One mapping is given, but the whole folder around it is copied, so both parts move to the new
  // instance together.
  DatabaseObject* made = DuplicateDeviceMappings(token, part1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), L"Synth #2");
  EXPECT_EQ(made->GetParent(), devices);
  EXPECT_EQ(instance->NextSibling(), made);
  EXPECT_EQ(made->NextSibling(), after);
  ASSERT_EQ(made->GetChildCount(), 2);
  const std::wstring names[] = {L"Synth Part 1", L"Synth Part 2"};
  int i = 0;
  for (DatabaseObject* c = made->GetFirstChild(); c != nullptr; c = c->NextSibling(), ++i) {
    const auto* map = static_cast<const DeviceMap*>(c);
    EXPECT_EQ(map->GetName(), names[i]);
    EXPECT_EQ(map->GetIndex(), 1);
    // The copies share the definition; only the mappings are duplicated.
    EXPECT_EQ(map->GetDeviceDefinition(), synth);
  }
  EXPECT_EQ(instance->GetChildCount(), 2);  // the original instance is untouched
  // Once more: the next free index, named from the folder given.
  DatabaseObject* third = DuplicateDeviceMappings(token, made);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetName(), L"Synth #3");
  // Indexes 0 and 1 are taken by now, so the third instance gets 2.
  EXPECT_EQ(static_cast<DeviceMap*>(third->GetFirstChild())->GetIndex(), 2);
}

TEST_F(DuplicateTest, BusCopyGoesRightAfterTheBus) {
  DeviceDefinition* busses = AddDefinition(*devices, L"Busses");
  AddBus(*devices, L"Bus 1", busses, 0);
  DeviceMap* bus2 = AddBus(*devices, L"Bus 2", busses, 1);
  DeviceMap* bus3 = AddBus(*devices, L"Bus 3", busses, 2);

  DatabaseObject* made = DuplicateDeviceMappings(token, bus2);
  ASSERT_NE(made, nullptr);
  // Indexes 0 to 2 are in use, so the copy of "Bus 2" gets 3 and the name "Bus 4", although it
  // stands before "Bus 3".
  EXPECT_EQ(made->GetName(), L"Bus 4");
  EXPECT_EQ(static_cast<DeviceMap*>(made)->GetIndex(), 3);
  EXPECT_EQ(bus2->NextSibling(), made);
  EXPECT_EQ(made->NextSibling(), bus3);
}

TEST_F(DuplicateTest, WithoutAnIndexedMappingNothingIsMade) {
  Folder* empty = AddFolder(*devices, L"Empty");
  DeviceMap* unbound = AddMidiInputMap(*devices, L"Keys", nullptr);
  const int before = a->GetDescendantCount();
  // Covers null, an object that is no mapping, a folder without mappings and a mapping without
  // definition or index. The casts give the braced list a single element type.
  for (DatabaseObject* object : {static_cast<DatabaseObject*>(nullptr), static_cast<DatabaseObject*>(synth),
                                 static_cast<DatabaseObject*>(empty), static_cast<DatabaseObject*>(unbound)})
    EXPECT_EQ(DuplicateDeviceMappings(token, object), nullptr);
  // An unchanged count shows that no half-made copy stays behind.
  EXPECT_EQ(a->GetDescendantCount(), before);
}

}  // namespace
