/*
 * Turns the count of finished items and the current item's own progress into texts and a bar
 * width, and reports what changed since the previous tick. Finished weights are added once, by a
 * cursor that only moves forward, so Reset must come before another run.
 */
#include "dialogs/app/save_progress_display.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "app/saving/save_job.h"
#include "core/files/path_utils.h"

std::wstring SaveItemText(const SaveJob::Item& item) {
  return item.kind == SaveJob::Kind::Export ? item.path : GetFileNamePart(item.path);
}

std::wstring SaveCountText(std::uint32_t done, std::size_t count) {
  if (count <= 1) return {};
  // With 3 files, 1 done reads "Saving 2 of 3"; 3 done stays at 3 of 3.
  const bool more = done < count;
  return fmt::format(L"Saving {} of {} files. ", more ? done + 1 : done, count);
}

void SaveProgressDisplay::Reset() { *this = SaveProgressDisplay(); }

SaveProgressLook SaveProgressDisplay::Tick(const SaveItems& items, std::uint32_t done, std::uint64_t totalWeight,
                                           int barPixels) {
  if (countedItems_ < 0) {
    countedItems_ = 0;
    current_ = 0;
  }
  // Catches up on items finished since the last tick; the second condition keeps the cursor inside
  // the list.
  while (countedItems_ < static_cast<std::int64_t>(done) && current_ < items.size()) {
    countedWeight_ += items[current_]->weight;
    ++current_;
    ++countedItems_;
  }
  const bool more = done < items.size();

  SaveProgressLook look;
  if (static_cast<std::int64_t>(done) != lastDone_ && !items.empty()) {
    lastDone_ = done;
    look.textsChanged = true;
    look.fileText = SaveItemText(*items[current_ < items.size() ? current_ : items.size() - 1]);
    look.countText = SaveCountText(done, items.size());
  }

  float fraction = 1.0f;
  if (more) {
    fraction = 0.0f;
    const std::uint64_t total = totalWeight;
    if (total != 0) {
      float doneWeight = static_cast<float>(countedWeight_);
      if (current_ < items.size())
        doneWeight += static_cast<float>(items[current_]->weight) *
                      items[current_]->progress.load(std::memory_order_acquire);
      // Weights 100 and 300, the first done and the second at 0.5, give 250 / 400 = 0.625: 125 of
      // 200 pixels.
      fraction = doneWeight / static_cast<float>(total);
    }
  }
  const int width = static_cast<int>(static_cast<float>(barPixels) * fraction);
  if (width != drawnWidth_) {
    drawnWidth_ = width;
    look.barChanged = true;
  }
  look.barWidth = drawnWidth_;
  return look;
}
