#include "app/setup/editor_profile_list.h"

#include <gtest/gtest.h>

#include "core/signals/signal_queue.h"
#include "tests/app/setup/fake_editor_profile.h"
#include "tests/app/setup/setup_file_fixture.h"
#include "tests/support/recording_signal.h"

namespace {

using tarvik_test::ProfileAt;

class EditorProfileListTest : public tarvik_test::SetupFileTest {
 protected:
  EditorProfileListTest() {
    list_.Append();
    list_.Append();
    SignalQueue::DeliverPending();
    changes_.ConnectTo(list_.Changed);
  }
  ~EditorProfileListTest() override { SignalQueue::DeliverPending(); }

  tarvik_test::DeliveryLog log_;
  tarvik_test::RecordingSignal changes_{log_, "profiles", Signal::kImmediate};
  EditorProfileList list_{tarvik_test::NamedProfiles()};
};

TEST_F(EditorProfileListTest, CountKeys) {
  struct Case {
    const char* settings;
    bool replaced;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"EditorCount=2\r\nSeqProfileCount=1\r\n", true, {"One", "(default)"}},
      {"EditorCount=0\r\nSeqProfileCount=1\r\n", true, {"Old"}},
      {"EditorCount=x\r\nSeqProfileCount=1\r\n", true, {"Old"}},
      {"EditorCount=3\r\n", true, {"One", "(default)", "(default)"}},
      {"EditorCount=-1\r\n", true, {}},
      {"SeqProfileCount=0\r\n", false, {"(default)", "(default)"}},
      {"", false, {"(default)", "(default)"}},
  };
  for (const Case& c : cases) {
    EditorProfileList list(tarvik_test::NamedProfiles());
    list.Append();
    list.Append();
    auto setup = SetupWith(std::string("[Settings]\r\n") + c.settings + "[Editor1]\r\nName=One\r\n[SeqProfile1]\r\nName=Old\r\n");
    EXPECT_EQ(LoadEditorProfiles(*setup, list), c.replaced) << c.settings;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(ProfileAt(list, i).name);
    EXPECT_EQ(names, c.names) << c.settings;
  }
}

TEST_F(EditorProfileListTest, EveryRemovalAndAdditionIsAnnounced) {
  auto setup = SetupWith("[Settings]\r\nEditorCount=3\r\n");
  LoadEditorProfiles(*setup, list_);
  EXPECT_EQ(log_.Take().size(), 5u);
}

TEST_F(EditorProfileListTest, AHugeCountIsCut) {
  auto setup = SetupWith("[Settings]\r\nEditorCount=2000000000\r\n");
  EXPECT_TRUE(LoadEditorProfiles(*setup, list_));
  EXPECT_EQ(list_.Count(), std::size_t(kMaxEditorProfiles));
}

TEST_F(EditorProfileListTest, SaveNumbersTheSectionsFromOne) {
  auto setup = SetupWith("[Settings]\r\nSeqProfileCount=2\r\n[SeqProfile1]\r\nName=A\r\n[SeqProfile2]\r\nName=B\r\n");
  LoadEditorProfiles(*setup, list_);
  EXPECT_EQ(ProfileAt(list_, 1).loadedFrom, "SeqProfile2");
  EXPECT_EQ(SavedText([&](IniFile& file) { list_.Save(file); }),
            "[Settings]\r\nEditorCount=2\r\n\r\n[Editor1]\r\nName=A\r\n\r\n[Editor2]\r\nName=B\r\n");
}

}  // namespace
