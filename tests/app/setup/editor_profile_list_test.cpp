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
      // A count beyond the sections there gives only those, up to the
      // first missing one: no profiles of default values.
      {"EditorCount=2\r\nSeqProfileCount=1\r\n", true, {"One"}},
      {"EditorCount=0\r\nSeqProfileCount=1\r\n", true, {"Old"}},
      {"EditorCount=x\r\nSeqProfileCount=1\r\n", true, {"Old"}},
      {"EditorCount=4\r\n", true, {"One"}},
      {"EditorCount=-1\r\n", true, {}},
      {"SeqProfileCount=0\r\n", false, {"(default)", "(default)"}},
      {"SeqProfileCount=2\r\n", true, {"Old"}},
      {"", false, {"(default)", "(default)"}},
  };
  for (const Case& c : cases) {
    EditorProfileList list(tarvik_test::NamedProfiles());
    list.Append();
    list.Append();
    auto setup = SetupWith(std::string("[Settings]\r\n") + c.settings +
                           "[Editor1]\r\nName=One\r\n[Editor3]\r\nName=Three\r\n[SeqProfile1]\r\nName=Old\r\n");
    EXPECT_EQ(LoadEditorProfiles(*setup, list), c.replaced) << c.settings;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(ProfileAt(list, i).name);
    EXPECT_EQ(names, c.names) << c.settings;
  }
}

TEST_F(EditorProfileListTest, EveryRemovalAndAdditionIsAnnounced) {
  auto setup = SetupWith("[Settings]\r\nEditorCount=3\r\n[Editor1]\r\n[Editor2]\r\n[Editor3]\r\n");
  LoadEditorProfiles(*setup, list_);
  EXPECT_EQ(log_.Take().size(), 5u);
}

TEST_F(EditorProfileListTest, ACountWithoutSectionsLeavesTheListAndAHugeOneIsCut) {
  auto none = SetupWith("[Settings]\r\nEditorCount=2000000000\r\n");
  EXPECT_FALSE(LoadEditorProfiles(*none, list_));
  EXPECT_EQ(list_.Count(), 2u);
  std::string text = "[Settings]\r\nEditorCount=2000000000\r\n";
  for (int n = 1; n <= kMaxEditorProfiles + 1; ++n) text += "[Editor" + std::to_string(n) + "]\r\n";
  auto many = SetupWith(text);
  EXPECT_TRUE(LoadEditorProfiles(*many, list_));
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
