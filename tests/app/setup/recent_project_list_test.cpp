#include "app/setup/recent_project_list.h"

#include <gtest/gtest.h>

#include "app/setup/path_placeholders.h"
#include "tests/app/setup/setup_file_fixture.h"
#include "tests/support/recording_signal.h"

namespace {

using Paths = std::vector<std::wstring>;

class RecentProjectListTest : public tarvik_test::SetupFileTest {
 protected:
  RecentProjectListTest() { changes_.ConnectTo(list_.Changed); }
  ~RecentProjectListTest() override { SignalQueue::DeliverPending(); }
  // The change signals delivered since the last call.
  std::size_t Changes() {
    SignalQueue::DeliverPending();
    return log_.Take().size();
  }
  void Fill(int count) {
    for (int i = count; i >= 1; --i) list_.Add(L"C:\\P" + std::to_wstring(i) + L".tvk");
    Changes();
  }

  tarvik_test::DeliveryLog log_;
  tarvik_test::RecordingSignal changes_{log_, "recent"};
  RecentProjectList list_;
  PlaceholderFolders places_{L"C:\\Docs", L"", L""};
};

TEST_F(RecentProjectListTest, AddMovesACaseInsensitiveDuplicateToTheFront) {
  list_.Add(L"c:\\a.TVK");
  list_.Add(L"C:\\B.tvk");
  list_.Add(L"C:\\A.tvk");
  EXPECT_EQ(list_.Entries(), (Paths{L"C:\\A.tvk", L"C:\\B.tvk"}));
}

TEST_F(RecentProjectListTest, MaxCount) {
  Fill(8);
  list_.SetMaxCount(5);
  EXPECT_EQ(list_.Entries().size(), 5u);
  EXPECT_EQ(list_.Entries().front(), L"C:\\P1.tvk");
  EXPECT_EQ(Changes(), 1u);
  list_.SetMaxCount(120);
  EXPECT_EQ(list_.MaxCount(), 99);
  list_.SetMaxCount(-4);
  list_.Add(L"C:\\New.tvk");
  EXPECT_TRUE(list_.Entries().empty());
}

TEST_F(RecentProjectListTest, ClearingAnEmptyListEmitsNothing) {
  list_.Clear();
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(RecentProjectListTest, Load) {
  struct Case {
    std::string lines;
    Paths entries;
    std::int32_t maxCount;
  };
  const Case cases[] = {
      {"MaxCount=3\r\nFile1=A\r\nFile2=B\r\nFile3=C\r\nFile4=D\r\nFile5=E\r\n", {L"A", L"B", L"C"}, 3},
      {"File2=B\r\n", {L"old"}, 19},
      {"MaxCount=120\r\nFile1=<documents>\\A\r\nFile2=\r\nFile3=A\r\nFile5=E\r\n", {L"C:\\Docs\\A", L"A"}, 99},
      {"MaxCount=0\r\nFile1=A\r\n", {}, 0},
  };
  for (const Case& c : cases) {
    RecentProjectList list;
    list.Add(L"old");
    auto setup = SetupWith("[RecentProjects]\r\n" + c.lines);
    EXPECT_TRUE(list.Load(*setup, places_));
    EXPECT_EQ(list.Entries(), c.entries) << c.lines;
    EXPECT_EQ(list.MaxCount(), c.maxCount) << c.lines;
  }
}

TEST_F(RecentProjectListTest, SaveUsesPlaceholders) {
  list_.Add(L"D:\\B.tvk");
  list_.Add(L"C:\\Docs\\A.tvk");
  EXPECT_EQ(SavedText([&](IniFile& setup) { list_.Save(setup, places_); }),
            "[RecentProjects]\r\nMaxCount=19\r\nFile1=<Documents>\\A.tvk\r\nFile2=D:\\B.tvk\r\n");
}

}  // namespace
