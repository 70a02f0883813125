/*
 * Exercises the value curve's record: an eight-byte header with three settings and a point count,
 * then four bytes per point, low byte first. Record builds such byte images, cut short where a
 * case needs it, and Read passes them through a RecordCursor and reports what is left. A good
 * record must use up its own bytes and no more, and a bad one must leave curve and cursor
 * untouched. Further tests cover the round trip through a file, a failing write, and the factory's
 * default curve and its copies.
 */
#include "model/tools/value_curve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "model/objects/object_factory.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_records.h"

using namespace tarvik_test;

namespace {

class ValueCurveTest : public ModelTest {
 protected:
  // A record: the header, then count points (i, 1000 - i) of which only
  // pointBytes / 4 whole points and the rest of a partial one are present.
  static std::vector<std::uint8_t> Record(std::uint16_t count, std::size_t pointBytes, std::int16_t third = -5) {
    // 0xE8, 0x03 is 1000. The cast and shift split the signed third setting the same way, so -5
    // becomes 0xFB, 0xFF.
    std::vector<std::uint8_t> r = {7, 0, 0xE8, 0x03, static_cast<std::uint8_t>(third), static_cast<std::uint8_t>(third >> 8),
                                   static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    // Point i is (i * 100, 1000 - i * 100) cut to 16 bits, so index 2 is (200, 800). The loop
    // stops on the byte size and not on count, which lets the header promise more than follows: 10
    // bytes give two whole points and half of a third.
    for (std::size_t i = 0; r.size() < 8 + pointBytes; ++i) {
      const auto in = static_cast<std::uint16_t>(i * 100), out = static_cast<std::uint16_t>(1000 - i * 100);
      for (std::uint8_t b : {static_cast<std::uint8_t>(in), static_cast<std::uint8_t>(in >> 8),
                             static_cast<std::uint8_t>(out), static_cast<std::uint8_t>(out >> 8)})
        if (r.size() < 8 + pointBytes) r.push_back(b);
    }
    return r;
  }
  static FileStatus Read(ValueCurve& curve, LockToken& token, const std::vector<std::uint8_t>& bytes,
                         std::size_t* remaining = nullptr) {
    RecordCursor cursor{bytes.data(), bytes.size()};
    const FileStatus status = curve.ReadData(token, cursor);
    // Stored after a failed read too, so callers can check that the cursor did not move.
    if (remaining != nullptr) *remaining = cursor.remaining;
    return status;
  }
  TempFolder folder;
};

TEST_F(ValueCurveTest, ARecordWithThreePointsReadsThemWithRoomForTwentyMore) {
  ValueCurve curve;
  std::vector<std::uint8_t> record = Record(3, 12);
  record.push_back(0xAA);  // the next record
  std::size_t remaining = 0;
  ASSERT_EQ(Read(curve, token, record, &remaining), kFileOk);
  EXPECT_EQ(remaining, 1u);
  EXPECT_EQ(curve.Count(), 3);
  // The 3 points read plus 20 spare entries.
  EXPECT_EQ(curve.Capacity(), 23);
  EXPECT_EQ(curve.Points()[2].input, 200);
  EXPECT_EQ(curve.Points()[2].output, 800);
  EXPECT_EQ(curve.Settings(), (ValueCurveSettings{7, 1000, -5}));
}

TEST_F(ValueCurveTest, RecordsThatDoNotFitAreCorruptAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The first three rows run out of bytes: 7 is one less than the header, and 8 or 10 bytes cannot
  // hold three points of 4. The last row has all its bytes, so only the limit on the capacity can
  // refuse it.
  const Case cases[] = {
      {"shorter than the header", std::vector<std::uint8_t>(7, 0)},
      {"a point short", Record(3, 8)},
      {"half a point short", Record(3, 10)},
      // 65516 + 20 spare entries would not fit a 16-bit capacity.
      {"a count beyond the capacity's reach", Record(65516, 65516 * 4)},
  };
  for (const Case& c : cases) {
    ValueCurve curve;
    std::size_t remaining = 0;
    EXPECT_EQ(Read(curve, token, c.bytes, &remaining), kFileCorrupt) << c.name;
    EXPECT_EQ(remaining, c.bytes.size()) << c.name;
    // These are the values of a newly made curve, so a record has to be checked in full before
    // anything in the curve is replaced.
    EXPECT_EQ(curve.Count(), 2) << c.name;
    EXPECT_EQ(curve.Capacity(), 10) << c.name;
    EXPECT_EQ(curve.Points()[1].input, 1000) << c.name;
    EXPECT_EQ(curve.Settings(), ValueCurveSettings{}) << c.name;
  }
  // The largest count that still fits: 65515 + 20 = 65535, the top of a 16-bit capacity.
  ValueCurve largest;
  EXPECT_EQ(Read(largest, token, Record(65515, 65515 * 4)), kFileOk);
  EXPECT_EQ(largest.Capacity(), 65535);
}

TEST_F(ValueCurveTest, TheRecordRoundTripsThroughAFile) {
  ValueCurve curve;
  const ValueCurvePoint points[] = {{0, 1000}, {300, 250}, {1000, 0}};
  ASSERT_TRUE(curve.SetPoints(points, 3));
  curve.SetSettings({12, 345, -2});
  const std::string bytes = WrittenRecord(token, curve, folder.Path(L"curve.bin"));
  ASSERT_EQ(bytes.size(), 8u + 12u);
  // The header is 12, 345 as 59 01, -2 as FE FF and the count 3; the first point (0, 1000) follows
  // as 00 00 E8 03.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x0C\x00\x59\x01\xFE\xFF\x03\x00\x00\x00\xE8\x03", 12));
  ValueCurve read;
  ASSERT_EQ(Read(read, token, std::vector<std::uint8_t>(bytes.begin(), bytes.end())), kFileOk);
  EXPECT_EQ(read.Settings(), curve.Settings());
  ASSERT_EQ(read.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read.Points()[i].input, points[i].input);
    EXPECT_EQ(read.Points()[i].output, points[i].output);
  }
}

TEST_F(ValueCurveTest, WritingStopsAtTheFirstFailure) {
  ValueCurve curve;
  // Nothing opens this handle before the write, and WriteData has to pass the failure on to its
  // caller.
  FileHandle closed(folder.Path(L"never.bin"));
  EXPECT_FALSE(Succeeded(curve.WriteData(token, closed)));
}

TEST_F(ValueCurveTest, TheFactoryMakesTheDefaultCurveAndCopiesKeepTheCapacity) {
  Owned<DatabaseObject> made(ObjectFactory::Create(token, 22).release());
  ASSERT_NE(made, nullptr);
  auto& curve = static_cast<ValueCurve&>(*made);
  EXPECT_EQ(curve.GetType(), ObjectType::ValueCurve);
  EXPECT_EQ(curve.Count(), 2);
  EXPECT_EQ(curve.Capacity(), 10);
  EXPECT_EQ(curve.Settings(), (ValueCurveSettings{0, 1000, 0}));
  // Four points raise the capacity to 24, so a copy that fell back to the default of 10 would be
  // noticed.
  ASSERT_EQ(Read(curve, token, Record(4, 16, 9)), kFileOk);
  Owned<DatabaseObject> copy(ObjectFactory::Copy(token, made.get()).release());
  ASSERT_NE(copy, nullptr);
  const auto& c = static_cast<const ValueCurve&>(*copy);
  EXPECT_EQ(c.Capacity(), 24);
  EXPECT_EQ(c.Count(), 4);
  EXPECT_EQ(c.Points()[3].output, 700);
  EXPECT_EQ(c.Settings(), curve.Settings());
  // The copy needs an array of its own, or a change to one curve would show in the other.
  EXPECT_NE(c.Points(), curve.Points());
}

}  // namespace
