#include "samples/sample_buffer_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::align_val_t kAlign{SampleBufferPool::kAlignment};

// The size sits in a header one alignment unit long in front of the
// samples.
std::uint8_t* BaseOf(std::uint8_t* buffer) { return buffer - SampleBufferPool::kAlignment; }

std::size_t SizeOf(std::uint8_t* buffer) {
  std::size_t bytes = 0;
  std::memcpy(&bytes, BaseOf(buffer), sizeof bytes);
  return bytes;
}

std::uint8_t* NewBuffer(std::size_t bytes) {
  auto* base = static_cast<std::uint8_t*>(::operator new(SampleBufferPool::kAlignment + bytes, kAlign));
  std::memcpy(base, &bytes, sizeof bytes);
  return base + SampleBufferPool::kAlignment;
}

void DeleteBuffer(std::uint8_t* buffer) noexcept { ::operator delete(BaseOf(buffer), kAlign); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kProgramKeptBytes = std::size_t(64) << 20;

}  // namespace

SampleBufferPool::SampleBufferPool(std::size_t keptBytesLimit) : limit_(keptBytesLimit) {
  shelves_.reserve(kMostSizes);
}

SampleBufferPool::~SampleBufferPool() {
  for (Shelf& shelf : shelves_)
    for (std::uint8_t* buffer : shelf.buffers) DeleteBuffer(buffer);
}

std::uint8_t* SampleBufferPool::Take(std::size_t bytes) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (Shelf& shelf : shelves_) {
      if (shelf.bytes != bytes || shelf.buffers.empty()) continue;
      std::uint8_t* buffer = shelf.buffers.back();
      shelf.buffers.pop_back();
      keptBytes_ -= bytes;
      return buffer;
    }
  }
  return NewBuffer(bytes);
}

void SampleBufferPool::Give(std::uint8_t* buffer) noexcept {
  if (buffer == nullptr) return;
  const std::size_t bytes = SizeOf(buffer);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (keptBytes_ + bytes <= limit_) {
      auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [bytes](const Shelf& s) { return s.bytes == bytes; });
      if (shelf == shelves_.end()) {
        // A size no longer asked for makes room for a new one.
        shelf = std::find_if(shelves_.begin(), shelves_.end(), [](const Shelf& s) { return s.buffers.empty(); });
        if (shelf == shelves_.end() && shelves_.size() < kMostSizes) shelf = shelves_.insert(shelves_.end(), {bytes, {}});
        if (shelf != shelves_.end()) shelf->bytes = bytes;
      }
      if (shelf != shelves_.end()) {
        try {
          shelf->buffers.push_back(buffer);
          keptBytes_ += bytes;
          return;
        } catch (const std::bad_alloc&) {
        }
      }
    }
  }
  DeleteBuffer(buffer);
}

std::size_t SampleBufferPool::KeptBytes() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return keptBytes_;
}

SampleBufferPool& TheSampleBufferPool() {
  static SampleBufferPool pool(kSanitized ? 0 : kProgramKeptBytes);
  return pool;
}
