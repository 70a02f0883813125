/*
 * Exercises the SysEx side of a parameter: parsing a text template into a byte pattern, a mask and
 * a list of variables, building a message from it, reading a value back, and finding the parameter
 * an incoming message belongs to. The first fixture holds one parameter, whose template must be
 * set before a message is built or read. The second attaches parameters to a project and looks
 * them up by status byte and number, or by a whole message.
 */
#include <gtest/gtest.h>

#include "model/devices/parameter.h"
#include "model/project/project.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

class SysExTemplateTest : public ModelTest {
 protected:
  Parameter& WithTemplate(const std::wstring& text) {
    parameter.SetKind(token, parameter_kind::kSysEx);
    parameter.SetSysExTemplate(token, text);
    return parameter;
  }
  Bytes Build(std::int32_t channel, std::int32_t value) {
    Bytes out;
    // The 0x10 comes out where a template has [ID]: F0 [ID] F7 builds F0 10 F7.
    parameter.BuildSysExMessage(out, 0x10, 0x21, 0x32, channel, 60, value);
    return out;
  }
  Parameter parameter;
};

TEST_F(SysExTemplateTest, ValueInAFixedMessage) {
  const SysExTemplate& t = WithTemplate(L"F0 43 10 4C 02 01 00 [VALUE] F7").GetParsedTemplate();
  EXPECT_EQ(t.pattern, (Bytes{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x00, 0xF7}));
  // A set mask bit marks a fixed bit of the pattern. The value fills seven bits, so only the top
  // bit of its byte stays fixed: 0x80.
  EXPECT_EQ(t.mask, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0xFF}));
  ASSERT_EQ(t.variables.size(), 1u);
  EXPECT_EQ(t.variables[0].position, 7);
  EXPECT_EQ(t.variables[0].width, 7);
  // 0x1C5 & 0x7F = 0x45.
  EXPECT_EQ(Build(0, 0x1C5), (Bytes{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x45, 0xF7}));  // 7 bits kept
}

TEST_F(SysExTemplateTest, ChannelJoinedToAStatusByte) {
  const SysExTemplate& t = WithTemplate(L"B0|[CHANNEL 0:4] 07 [VALUE]").GetParsedTemplate();
  EXPECT_EQ(t.pattern, (Bytes{0xB0, 0x07, 0x00}));
  // The channel fills the low four bits of the status byte, so the mask keeps F0 there and channel
  // 5 turns B0 into B5.
  EXPECT_EQ(t.mask, (Bytes{0xF0, 0xFF, 0x80}));
  EXPECT_EQ(Build(5, 100), (Bytes{0xB5, 0x07, 0x64}));
  EXPECT_EQ(parameter.ExtractSysExValue(Build(5, 100)), 100);
}

TEST_F(SysExTemplateTest, FourteenBitValuesRoundTrip) {
  // The number after the name is a shift: 0x1234 >> 7 is 0x24 and 0x1234 & 0x7F is 0x34.
  // Extraction joins them again as 0x24 << 7 | 0x34.
  WithTemplate(L"F0 41 [VALUE 7] [VALUE 0] F7");
  const Bytes message = Build(0, 0x1234);
  EXPECT_EQ(message, (Bytes{0xF0, 0x41, 0x24, 0x34, 0xF7}));
  EXPECT_EQ(parameter.ExtractSysExValue(message), 0x1234);
  // A message cut short yields what it holds and reads nothing beyond.
  EXPECT_EQ(parameter.ExtractSysExValue(std::span(message).first(3)), 0x1200);
}

struct ItemCase {
  const wchar_t* text;
  Bytes pattern;
  std::vector<std::pair<SysExSource, std::uint8_t>> variables;  // source, shift
};

TEST_F(SysExTemplateTest, ItemsAndAbbreviations) {
  using S = SysExSource;
  // Names match in either case and may be shortened, and an empty item means the value. An unknown
  // name adds neither a byte nor a variable, 1234 keeps its low byte 34, and a bar joins both
  // sides into one byte: F0 | 0A = FA.
  const ItemCase cases[] = {
      {L"[v]", {0x00}, {{S::Value, 0}}},
      {L"[]", {0x00}, {{S::Value, 0}}},
      {L"[VAR1 2]", {0x00}, {{S::Variable1, 2}}},
      {L"[variable2]", {0x00}, {{S::Variable2, 0}}},
      {L"[VARIABLE3]", {}, {}},
      {L"[VAR]", {}, {}},
      {L"[devid] [ID] [d]", {0x00, 0x00, 0x00}, {{S::DeviceId, 0}, {S::DeviceId, 0}, {S::DeviceId, 0}}},
      {L"[chnl] [note 1]", {0x00, 0x00}, {{S::Channel, 0}, {S::Note, 1}}},
      {L"[tempo] F7", {0xF7}, {}},
      {L"1234", {0x34}, {}},
      {L"|F0", {0xF0}, {}},
      {L"f0 7e, xyz; f7", {0xF0, 0x7E, 0xF7}, {}},
      {L"F0|0A", {0xFA}, {}},
  };
  for (const ItemCase& c : cases) {
    const SysExTemplate t = ParseSysExTemplate(c.text);
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
    EXPECT_EQ(t.pattern, c.pattern);
    // Stops on a different count, because the loop below indexes both lists with the same i.
    ASSERT_EQ(t.variables.size(), c.variables.size());
    for (std::size_t i = 0; i < t.variables.size(); ++i) {
      EXPECT_EQ(t.variables[i].source, c.variables[i].first);
      EXPECT_EQ(t.variables[i].shift, c.variables[i].second);
    }
  }
}

TEST_F(SysExTemplateTest, WidthsAndShiftsStayInRange) {
  const SysExTemplate& t = WithTemplate(L"[VALUE 0:9] [VALUE 40, 3]").GetParsedTemplate();
  ASSERT_EQ(t.variables.size(), 2u);
  EXPECT_EQ(t.variables[0].width, 7);  // above 7 becomes 7
  EXPECT_EQ(t.variables[1].width, 3);
  // Three variable bits leave the upper five fixed: 0xFF - 0x07 = 0xF8.
  EXPECT_EQ(t.mask[1], 0xF8);
  EXPECT_EQ(Build(0, -1), (Bytes{0x7F, 0x00}));  // a shift past 31 bits gives nothing
  EXPECT_EQ(ParseSysExTemplate(L"F0 F7").variables.size(), 0u);
  EXPECT_EQ(parameter.ExtractSysExValue(Bytes{}), 0);
}

TEST_F(SysExTemplateTest, TemplateWithoutValueExtractsZero) {
  WithTemplate(L"F0 [ID] F7");
  EXPECT_EQ(Build(0, 55), (Bytes{0xF0, 0x10, 0xF7}));
  // The 7F stands at the place of [ID], and an id is not read back as a value.
  EXPECT_EQ(parameter.ExtractSysExValue(Bytes{0xF0, 0x7F, 0xF7}), 0);
}

}  // namespace

namespace {

class ParameterLookupTest : public ModelTest {
 protected:
  // The number is stored both as controller and as note, so one helper serves the lookups of
  // either kind.
  Parameter* Add(std::uint8_t kind, std::uint8_t number) {
    auto* p = new Parameter();
    p->SetKind(token, kind);
    p->SetControllerNumber(token, number);
    p->SetNoteNumber(token, number);
    p->AttachChild(token, *root, nullptr);
    return p;
  }
  Owned<Project> root{new Project()};
};

TEST_F(ParameterLookupTest, ControllersNotesAndKinds) {
  Parameter* cc10 = Add(parameter_kind::kControlChange, 10);
  Parameter* wide7 = Add(parameter_kind::kController14Bit, 7);
  Parameter* poly = Add(parameter_kind::kPolyPressure, 60);
  Parameter* bend = Add(parameter_kind::kPitchBend, 0);
  EXPECT_EQ(FindControllerParameter(*root, 0xB0, 10), cc10);
  // Number 7 belongs to a 14-bit parameter, which is found under status 0 and not under B0.
  EXPECT_EQ(FindControllerParameter(*root, 0xB0, 7), nullptr);
  EXPECT_EQ(FindControllerParameter(*root, 0, 7), wide7);
  // A 14-bit controller answers to its own number and to that number plus 32: 7 + 32 = 39.
  EXPECT_EQ(FindControllerParameter(*root, 0, 39), wide7);  // its LSB
  EXPECT_EQ(FindControllerParameter(*root, 0, 8), nullptr);
  EXPECT_EQ(FindControllerParameter(*root, 0xA0, 60), poly);
  // For pitch bend the number plays no part: the parameter holds 0 and is found with 99.
  EXPECT_EQ(FindControllerParameter(*root, 0xE0, 99), bend);
}

TEST_F(ParameterLookupTest, SysExByTemplate) {
  Add(parameter_kind::kControlChange, 1);  // no template: never matches
  Parameter* volume = Add(parameter_kind::kSysEx, 0);
  // Fixed bits must agree and variable bits may hold anything. The id takes the low four bits of
  // the third byte, so 13 fits 10.
  volume->SetSysExTemplate(token, L"F0 43 10|[ID 0:4] 4C [VALUE] F7");
  const std::vector<std::uint8_t> message = {0xF0, 0x43, 0x13, 0x4C, 0x55, 0xF7};
  EXPECT_EQ(FindSysExParameter(*root, message), volume);
  EXPECT_EQ(FindSysExParameter(*root, std::span(message).first(5)), nullptr);
  // 44 in place of 43 differs in a fixed byte.
  const std::vector<std::uint8_t> other = {0xF0, 0x44, 0x13, 0x4C, 0x55, 0xF7};
  EXPECT_EQ(FindSysExParameter(*root, other), nullptr);
  EXPECT_EQ(FindSysExParameter(*root, {}), nullptr);
}

}  // namespace
