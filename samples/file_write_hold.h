#pragma once
// Holds a path for writing in the living sample-block cache while it lives
// (SampleBlockCache::HoldForWriting): no block is read from the file, and
// the cache keeps no handle on it. Nothing without a cache.

#include <string>
#include <utility>

#include "samples/sample_block_cache.h"

class FileWriteHold {
 public:
  FileWriteHold(const LockToken& token, std::wstring path)
      : cache_(SampleBlockCache::Current()), path_(std::move(path)) {
    if (cache_ != nullptr) cache_->HoldForWriting(token, path_);
  }
  ~FileWriteHold() {
    if (cache_ != nullptr) cache_->ReleaseFromWriting(path_);
  }
  FileWriteHold(const FileWriteHold&) = delete;
  FileWriteHold& operator=(const FileWriteHold&) = delete;

 private:
  SampleBlockCache* cache_;
  std::wstring path_;
};
