#pragma once
// Sound files a project read is about to load, opened and their headers
// read on worker threads while the reading thread makes the project's
// objects under the exclusive project lock: each file's reader then takes
// its header from memory and the sample-block cache its open handle, so
// that the reading thread itself neither opens, reads nor closes a file.
//
// An entry is keyed by the file's path and used only while the path still
// names a file of the size and last-write time the file had when its
// header was read (the handle kept open meanwhile lets no other program of
// the system write, move or delete it); otherwise, or when a file could not be read ahead,
// the reader reads the file as it would without a prefetch. The workers
// touch no object of the project and take no lock of it.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/files/file_image.h"

class FileHandle;

class SoundFilePrefetch {
 public:
  static constexpr std::size_t kMaxWorkers = 8;

  // Starts reading the files ahead and installs this prefetch for the
  // calling thread; a path listed twice is read once.
  explicit SoundFilePrefetch(const std::vector<std::wstring>& paths);
  // Stops the workers, waits for them, closes every file not taken and
  // installs the prefetch that was installed before.
  ~SoundFilePrefetch();
  SoundFilePrefetch(const SoundFilePrefetch&) = delete;
  SoundFilePrefetch& operator=(const SoundFilePrefetch&) = delete;

  // The prefetch the calling thread installed, or null.
  static SoundFilePrefetch* OfThisThread() noexcept;

  // Opens the closed file on the header read ahead for its path when there
  // is one and the file is unchanged (waiting for its worker); false when
  // the file is to be opened as usual. Once per path.
  bool OpenAhead(FileHandle& file);
  // The handle opened ahead (read-only, for random access) for the path of
  // a file OpenAhead opened; null otherwise. Once per path.
  std::unique_ptr<FileHandle> TakeHandle(const std::wstring& path);

 private:
  struct Entry {
    std::wstring path;
    std::unique_ptr<FileHandle> handle;
    FileImage image;
    bool done = false;    // the worker is through with it
    bool usable = false;  // its image and handle may be used
    bool opened = false;  // OpenAhead used it
  };

  void Work();
  static void ReadAhead(Entry& entry);
  Entry* Find(const std::wstring& path);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::wstring, std::size_t> index_;
  std::mutex lock_;
  std::condition_variable finished_;
  std::size_t next_ = 0;  // the next entry a worker takes; lock_
  bool stopping_ = false;  // lock_
  std::vector<std::thread> workers_;
  SoundFilePrefetch* previous_;
};
