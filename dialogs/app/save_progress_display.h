#pragma once
// What the "Saving File" dialog shows of a save that a worker writes: the
// file being written, "Saving 2 of 3 files. " and the bar, which fills by
// the items' weights (the bytes of sample data each writes) and the
// progress of the one being written. The dialog asks on every heartbeat;
// the texts change only when the done count does, and the bar only when
// its filled width does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/saving/save_job.h"

using SaveItems = std::vector<std::unique_ptr<SaveJob::Item>>;

struct SaveProgressLook {
  bool textsChanged = false;
  std::wstring fileText;   // the name of a saved file, the path of an export
  std::wstring countText;  // empty for a single file
  bool barChanged = false;
  int barWidth = 0;        // the filled pixels
};

class SaveProgressDisplay {
 public:
  // Before a run: nothing counted, nothing drawn.
  void Reset();
  // The look after the worker's latest step (done items of the list, their
  // total weight); barPixels is the bar's width.
  SaveProgressLook Tick(const SaveItems& items, std::uint32_t done, std::uint64_t totalWeight, int barPixels);
  SaveProgressLook Tick(const SaveJob& job, int barPixels) {
    return Tick(job.Items(), job.DoneCount(), job.TotalWeight(), barPixels);
  }
  int DrawnWidth() const { return drawnWidth_; }

 private:
  std::uint64_t countedWeight_ = 0;
  std::int64_t countedItems_ = -1;  // -1: no tick yet
  std::size_t current_ = 0;
  std::int64_t lastDone_ = -1;
  int drawnWidth_ = 0;
};

// The text of an item as the dialog shows it.
std::wstring SaveItemText(const SaveJob::Item& item);
// "Saving {} of {} files. " (empty for one file).
std::wstring SaveCountText(std::uint32_t done, std::size_t count);
