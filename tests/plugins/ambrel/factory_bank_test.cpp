#include "plugins/ambrel/dsp/reverb_factory_bank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugins/ambrel/dsp/bank_reader.h"

namespace {

struct LoadedBank {
  char names[kReverbProgramCount][kProgramNameSize] = {};
  float values[kReverbProgramCount][kReverbParameterCount] = {};
};

bool Load(const unsigned char* image, std::size_t size, LoadedBank& bank) {
  return ReadBankPrograms(image, size, kReverbProgramCount, kReverbParameterCount, &bank.names[0][0],
                          &bank.values[0][0]);
}

TEST(ReverbFactoryBank, HeaderIsThePublishedBankFormat) {
  ASSERT_EQ(sizeof kReverbFactoryBank, 6428u);
  const unsigned char header[] = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'x', 'B', 'k', 0, 0, 0, 1,
                                  0x61, 0x4d, 0x62, 0x01, 0, 0, 0x03, 0xe8, 0, 0, 0, 32};
  EXPECT_EQ(std::memcmp(kReverbFactoryBank, header, sizeof header), 0);
  const unsigned char record[] = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'x', 'C', 'k', 0, 0, 0, 1,
                                  0x61, 0x4d, 0x62, 0x01, 0, 0, 0x03, 0xe8, 0, 0, 0, 35, 'D', 'e'};
  EXPECT_EQ(std::memcmp(kReverbFactoryBank + 156, record, sizeof record), 0);
  EXPECT_EQ(std::memcmp(kReverbFactoryBank + 156 + 31 * 196, record, 28), 0);
}

TEST(ReverbFactoryBank, LoadsTheValuesOfTheTable) {
  LoadedBank bank;
  ASSERT_TRUE(Load(kReverbFactoryBank, sizeof kReverbFactoryBank, bank));
  for (int p = 0; p < kReverbProgramCount; ++p) {
    EXPECT_STREQ(bank.names[p], kReverbFactoryPrograms[p].name) << "program " << p;
    EXPECT_EQ(std::memcmp(bank.values[p], kReverbFactoryPrograms[p].values, sizeof bank.values[p]), 0)
        << "program " << p;
    EXPECT_EQ(bank.values[p][16], 0.8f);
    EXPECT_EQ(bank.values[p][18], 0.0f);
    EXPECT_EQ(bank.values[p][19], 0.21264221f);
    EXPECT_EQ(bank.values[p][34], 0.98846215f);
  }
  EXPECT_STREQ(bank.names[1], "Room A 25m\xC2\xB2");
  EXPECT_STREQ(bank.names[24], "Escapade");
  EXPECT_STREQ(bank.names[31], "St Paul's Cathedral");
  EXPECT_EQ(bank.values[31][0], 0.8944f);
  EXPECT_EQ(bank.values[28][9], 0.8363636f);
  for (int p = 19; p <= 22; ++p) {
    EXPECT_STREQ(bank.names[p], "Default");
    EXPECT_EQ(std::memcmp(bank.values[p], bank.values[0], sizeof bank.values[0]), 0);
  }
}

TEST(ReverbFactoryBank, ReaderRefusesDataThatDoesNotHoldTheRecords) {
  std::vector<unsigned char> image(kReverbFactoryBank, kReverbFactoryBank + sizeof kReverbFactoryBank);
  LoadedBank bank;
  std::strcpy(bank.names[0], "kept");
  EXPECT_FALSE(Load(image.data(), image.size() - 1, bank));
  EXPECT_FALSE(Load(image.data(), 100, bank));
  image[156 + 27] = 36;  // more values than the plug-in has
  EXPECT_FALSE(Load(image.data(), image.size(), bank));
  EXPECT_STREQ(bank.names[0], "kept");  // nothing was changed
  EXPECT_FALSE(ReadBankPrograms(nullptr, 0, 1, 1, &bank.names[0][0], &bank.values[0][0]));
}

}  // namespace
