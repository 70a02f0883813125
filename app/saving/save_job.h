#pragma once
// The writes of one save, in the order they were added: projects (to their
// own file, their modified flags cleared afterwards unless an edit came
// while the file was written), sounds (to their own
// file) and exports (a sound, or its selection, into another file). The
// job is filled under the project lock on the GUI thread and written by a
// runner: the "Saving File" dialog's worker, or the plain worker until that
// dialog exists. Each item is written under a shared hold of the lock; an
// item whose object went away in between is skipped. The first failure
// ends the writing, and so does a cancel, after the item being written.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class DatabaseObject;
class ProgressTask;

class SaveJob {
 public:
  enum class Kind { Project, Sound, Export };
  struct Item {
    ObjectRef object;
    std::wstring path;
    Kind kind = Kind::Project;
    bool selectionOnly = false;
    // The bytes of sample data the item writes (0 for a project), so that a
    // display can weigh the items against each other.
    std::uint64_t weight = 0;
    // 0..1, written by the worker and the sound writer, read by a display.
    std::atomic<float> progress{0.0f};
  };

  // A project or a sound, to be written to path, its own file.
  void AddItem(LockToken& token, DatabaseObject& object, const std::wstring& path);
  // A sound, whole or its selected channels over its selected frames,
  // written into path; it keeps its own file and its edited mark.
  void AddExportItem(LockToken& token, DatabaseObject& sound, bool selectionOnly, const std::wstring& path);

  bool Empty() const noexcept { return items_.empty(); }
  // What is to be written, in order (for a display of the progress).
  const std::vector<std::unique_ptr<Item>>& Items() const noexcept { return items_; }

  // The sum of the items' weights.
  std::uint64_t TotalWeight() const noexcept { return totalWeight_; }
  // How many items were written or skipped so far (from any thread).
  std::uint32_t DoneCount() const noexcept { return done_.load(std::memory_order_acquire); }
  bool Cancelled() const noexcept { return cancelled_.load(std::memory_order_acquire) != 0; }

  // Writes the items in order on the calling thread; kFileCancelled when a
  // cancel came before all were written, or stopped a sound's writer.
  FileStatus WriteAll(ProgressTask& task);
  // The same without a progress record: the items' own progress and the
  // done count tell how far it came. stop, when given, ends the loop
  // before the next item as a cancel does.
  FileStatus WriteItems(const std::atomic<bool>* stop = nullptr);
  // From any thread: no item after the one being written, and a sound
  // being written stops.
  void Cancel() noexcept { cancelled_.store(1, std::memory_order_release); }
  // Before a run: nothing done, no cancel.
  void ResetProgress() noexcept;

  // After a failure: the failing item's path, and the temporary file that
  // holds a project's new content when only its replace failed (a sound's
  // failed save leaves none).
  const std::wstring& FailedPath() const noexcept { return failedPath_; }
  const std::wstring& KeptTemporary() const noexcept { return keptTemporary_; }

 private:
  void Add(LockToken& token, DatabaseObject& object, const std::wstring& path, Kind kind, bool selectionOnly);
  FileStatus Write(Item& item);
  // Writes one item and counts it; false when the batch ends there.
  bool WriteAndCount(Item& item, FileStatus& status);

  std::vector<std::unique_ptr<Item>> items_;
  std::uint64_t totalWeight_ = 0;
  std::atomic<std::uint32_t> done_{0};
  // A byte, as the sound writers poll it.
  std::atomic<std::uint8_t> cancelled_{0};
  std::wstring failedPath_;
  std::wstring keptTemporary_;
};

// Runs a job to its end and gives its status: the saving dialog, the plain
// worker, or a test's own.
using SaveJobRunner = std::function<FileStatus(SaveJob& job)>;

// The given runner, or the job written on the calling thread without one.
FileStatus RunSaveJob(const SaveJobRunner& runner, SaveJob& job);
