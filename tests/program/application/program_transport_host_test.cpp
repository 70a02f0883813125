// Each bounce the program runs gets a record and a dialog of its own: the
// record never goes back, so one kept from an earlier bounce would report
// nothing the second time.
#include <gtest/gtest.h>

#include <memory>

#include "program/application/program_transport_host.h"

namespace {

class RecordingBounce : public BounceProgress {
 public:
  explicit RecordingBounce(int& pumps) : pumps_(pumps) {}
  ProgressTask& Task() override { return task_; }
  bool PumpMessages(std::uint32_t) override {
    ++pumps_;
    return true;
  }

 private:
  ProgressTask task_{{}, nullptr};
  int& pumps_;
};

TEST(ProgramTransportHostTest, EveryBounceGetsAFreshRecordAndItsDialogsPump) {
  int made = 0, pumps = 0;
  ProgramTransportHost::Parts parts;
  parts.bounce = [&] {
    ++made;
    return std::make_unique<RecordingBounce>(pumps);
  };
  ProgramTransportHost host(std::move(parts));
  host.BounceTask().SetProgress(1.0);
  EXPECT_TRUE(host.PumpMessages(10)) << "the dialog's answer";
  ProgressTask& second = host.BounceTask();
  EXPECT_EQ(second.Value(), 0.0);
  second.SetProgress(0.5);
  EXPECT_EQ(second.Value(), 0.5);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pumps, 1);
}

TEST(ProgramTransportHostTest, WithoutADialogABounceGetsAPlainRecordAndNoCancel) {
  ProgramTransportHost host(ProgramTransportHost::Parts{});
  host.BounceTask().SetProgress(1.0);
  EXPECT_EQ(host.BounceTask().Value(), 0.0);
  EXPECT_FALSE(host.PumpMessages(10));
}

}  // namespace
