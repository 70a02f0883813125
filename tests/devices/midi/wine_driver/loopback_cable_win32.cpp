#include "tests/devices/midi/wine_driver/loopback_cable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::uint32_t Padded(std::uint32_t length) { return (length + 3u) & ~3u; }

}  // namespace

LoopbackCable* LoopbackCable::At(int index) {
  static LoopbackCable* cables[kCount] = {};
  static SRWLOCK opening = SRWLOCK_INIT;
  if (index < 0 || index >= kCount) return nullptr;
  AcquireSRWLockExclusive(&opening);
  if (cables[index] == nullptr) {
    const std::wstring name = L"Local\\TarvikLoopbackMidiCable" + std::to_wstring(index + 1);
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Shared), name.c_str());
    HANDLE lock = CreateMutexW(nullptr, FALSE, (name + L"Lock").c_str());
    void* view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)) : nullptr;
    if (view != nullptr && lock != nullptr) {
      cables[index] = new LoopbackCable(mapping, lock, static_cast<Shared*>(view));  // a new mapping is zeroed
    } else {
      if (view != nullptr) UnmapViewOfFile(view);
      if (mapping != nullptr) CloseHandle(mapping);
      if (lock != nullptr) CloseHandle(lock);
    }
  }
  LoopbackCable* cable = cables[index];
  ReleaseSRWLockExclusive(&opening);
  return cable;
}

void LoopbackCable::CopyIn(std::int64_t at, const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::uint32_t done = 0; done < length;) {
    const std::uint32_t offset = std::uint32_t(at + done) % kRingBytes;
    const std::uint32_t n = std::min(length - done, kRingBytes - offset);
    std::memcpy(shared_->ring + offset, bytes + done, n);
    done += n;
  }
}

void LoopbackCable::CopyOut(std::int64_t at, void* data, std::uint32_t length) const {
  auto* bytes = static_cast<std::uint8_t*>(data);
  for (std::uint32_t done = 0; done < length;) {
    const std::uint32_t offset = std::uint32_t(at + done) % kRingBytes;
    const std::uint32_t n = std::min(length - done, kRingBytes - offset);
    std::memcpy(bytes + done, shared_->ring + offset, n);
    done += n;
  }
}

bool LoopbackCable::Write(const std::uint8_t* data, std::uint32_t length) {
  if (length > kRingBytes / 4) return false;
  WaitForSingleObject(lock_, INFINITE);
  const std::int64_t at = shared_->written;
  CopyIn(at, &length, sizeof length);
  CopyIn(at + std::int64_t(sizeof length), data, length);
  shared_->written = at + std::int64_t(sizeof length + Padded(length));
  ReleaseMutex(lock_);
  return true;
}

std::int64_t LoopbackCable::End() const {
  WaitForSingleObject(lock_, INFINITE);
  const std::int64_t end = shared_->written;
  ReleaseMutex(lock_);
  return end;
}

std::vector<std::uint8_t> LoopbackCable::ReadFrom(std::int64_t& position) {
  std::vector<std::uint8_t> bytes;
  WaitForSingleObject(lock_, INFINITE);
  const std::int64_t end = shared_->written;
  if (end - position > std::int64_t(kRingBytes)) position = end;  // overrun: what is gone is lost
  while (position < end) {
    std::uint32_t length = 0;
    CopyOut(position, &length, sizeof length);
    const std::size_t at = bytes.size();
    bytes.resize(at + length);
    CopyOut(position + std::int64_t(sizeof length), bytes.data() + at, length);
    position += std::int64_t(sizeof length + Padded(length));
  }
  ReleaseMutex(lock_);
  return bytes;
}
