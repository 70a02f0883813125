#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/progress_task.h"
#include "dialogs/app/progress_bar.h"

namespace {

// A dialog that repaints as the program's does: when its 400-pixel bar's
// filled width changes.
class CountingView : public ProgressView {
 public:
  explicit CountingView(int& repaints) : repaints_(repaints) { bar_.SetRect({7, 40, 400, 16}); }
  void ShowText(const std::wstring&) override {}
  void ShowFraction(double fraction) override { repaints_ += bar_.MoveTo(fraction) ? 1 : 0; }

 private:
  ProgressBarFill bar_;
  int& repaints_;
};

// A clock far past the start: the first report takes the cursor and opens
// the dialog.
class ShowingObserver : public ProgressObserver {
 public:
  std::uint32_t NowMs() override { return now += 1000; }
  std::unique_ptr<ProgressHold> TakeBusyCursor() override { return std::make_unique<ProgressHold>(); }
  std::unique_ptr<ProgressView> OpenDialog(const std::wstring&) override {
    return std::make_unique<CountingView>(repaints);
  }
  std::uint32_t now = 0;
  int repaints = 0;
};

constexpr int kCalls = 10'000'000;

}  // namespace

// The inner loop of a long operation reporting a value that does not grow
// (10^7 calls per iteration; the time per call is the counter).
static void BM_SetProgressUnchanged(benchmark::State& state) {
  ShowingObserver observer;
  ProgressTask task({}, &observer);
  task.SetProgress(0.5);
  double value = 0.5;
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      benchmark::DoNotOptimize(value);
      task.SetProgress(value);
    }
  }
  state.counters["ns_per_call"] =
      benchmark::Counter(double(state.iterations()) * kCalls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetProgressUnchanged)->Unit(benchmark::kMillisecond);

// 10^7 growing reports through the dialog: the repaints stay at the bar's
// width.
static void BM_SetProgressGrowing(benchmark::State& state) {
  int repaints = 0;
  for (auto _ : state) {
    ShowingObserver observer;
    ProgressTask task({}, &observer);
    for (int i = 1; i <= kCalls; ++i) task.SetProgress(double(i) / kCalls);
    repaints = observer.repaints;
  }
  state.counters["repaints"] = repaints;
  state.counters["bar_width"] = 400;
  state.counters["ns_per_call"] =
      benchmark::Counter(double(state.iterations()) * kCalls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetProgressGrowing)->Unit(benchmark::kMillisecond);
