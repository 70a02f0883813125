/*
 * Checks the reverb's built-in bank twice: as raw bytes laid out like a bank file, and as the
 * programs that a new effect starts with. The byte test reads the image at fixed offsets, and the
 * other compares the effect's names and values with the program table. Floats are compared
 * exactly, since they should arrive unchanged.
 */
#include "plugins/ambrel/dsp/reverb_factory_bank.h"

#include <gtest/gtest.h>

#include <cstring>

#include "plugins/ambrel/effect/reverb_effect.h"

namespace {

TEST(ReverbFactoryBank, IsAnImageOfABankFile) {
  // A 156-byte bank header and 32 program records of 196 bytes: 156 + 32 * 196 = 6428.
  ASSERT_EQ(sizeof kReverbFactoryBank, 6428u);
  const unsigned char header[] = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'x', 'B', 'k', 0, 0, 0, 1,
                                  0x61, 0x4d, 0x62, 0x01, 0, 0, 0x03, 0xe8, 0, 0, 0, 32};
  EXPECT_EQ(std::memcmp(kReverbFactoryBank, header, sizeof header), 0);
  const unsigned char record[] = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'x', 'C', 'k', 0, 0, 0, 1,
                                  0x61, 0x4d, 0x62, 0x01, 0, 0, 0x03, 0xe8, 0, 0, 0, 35, 'D', 'e'};
  EXPECT_EQ(std::memcmp(kReverbFactoryBank + 156, record, sizeof record), 0);
  // The last record is compared over 28 bytes only, because the name that follows differs from
  // program to program.
  EXPECT_EQ(std::memcmp(kReverbFactoryBank + 156 + 31 * 196, record, 28), 0);
  // Big-endian floats: program 0 starts with Room Size 0.31608543.
  float first;
  const unsigned char* p = kReverbFactoryBank + 156 + 56;
  // Joining the bytes by shifts gives the same number on any machine, whatever its own byte order;
  // memcpy then reinterprets the bits without breaking aliasing rules.
  const std::uint32_t bits = (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  std::memcpy(&first, &bits, sizeof first);
  EXPECT_EQ(first, 0.31608543f);
}

TEST(ReverbFactoryBank, EffectStartsWithTheProgramsOfTheTable) {
  ReverbEffect effect(nullptr);
  for (int p = 0; p < kReverbProgramCount; ++p) {
    char name[kProgramNameCapacity] = {};
    ASSERT_TRUE(effect.getProgramNameIndexed(0, p, name));
    EXPECT_STREQ(name, kReverbFactoryPrograms[p].name) << "program " << p;
    for (int i = 0; i < kReverbParameterCount; ++i) {
      EXPECT_EQ(effect.ProgramParameter(p, i), kReverbFactoryPrograms[p].values[i]) << "program " << p << " " << i;
    }
    // At these four indices all programs hold the same value, so the expected numbers do not
    // depend on p.
    EXPECT_EQ(effect.ProgramParameter(p, 16), 0.8f);
    EXPECT_EQ(effect.ProgramParameter(p, 18), 0.0f);
    EXPECT_EQ(effect.ProgramParameter(p, 19), 0.21264221f);
    EXPECT_EQ(effect.ProgramParameter(p, 34), 0.98846215f);
  }
  // The last two bytes are the UTF-8 form of the superscript two.
  EXPECT_STREQ(kReverbFactoryPrograms[1].name, "Room A 25m\xC2\xB2");
  EXPECT_STREQ(kReverbFactoryPrograms[24].name, "Escapade");
  EXPECT_STREQ(kReverbFactoryPrograms[31].name, "St Paul's Cathedral");
  EXPECT_EQ(effect.ProgramParameter(31, 0), 0.8944f);
  EXPECT_EQ(effect.ProgramParameter(28, 9), 0.8363636f);
  // Programs 19 to 22 repeat program 0, in name and bit for bit in their values.
  for (int p = 19; p <= 22; ++p) {
    EXPECT_STREQ(kReverbFactoryPrograms[p].name, "Default");
    EXPECT_EQ(std::memcmp(kReverbFactoryPrograms[p].values, kReverbFactoryPrograms[0].values,
                          sizeof kReverbFactoryPrograms[0].values), 0);
  }
}

}  // namespace
