#pragma once

#include <cstddef>
#include <vector>

// A ring of samples that runs backwards through memory: writing stores at the
// write index and then decrements it, reading takes the sample at the read
// index and then decrements it. The ring also knows how many of its newest
// samples are zero, so clearing a silent ring costs nothing.
template <typename T>
class SampleRing {
 public:
  // Allocates when the size changes (initialisation only), then clears.
  void Resize(int size);

  // Zeroes the samples unless all of them are known to be zero, and empties
  // the ring (nothing stored).
  void Clear();

  int Size() const { return size_; }
  int Stored() const {
    int stored = read_ - write_;
    return stored < 0 ? stored + size_ : stored;
  }
  int Free() const { return size_ - 1 - Stored(); }
  int KnownZero() const { return knownZero_; }

  void Push(T sample) {
    data_[write_] = sample;
    write_ = write_ == 0 ? size_ - 1 : write_ - 1;
    knownZero_ = 0;
  }
  T Pop() {
    T sample = data_[read_];
    read_ = read_ == 0 ? size_ - 1 : read_ - 1;
    return sample;
  }

  // The same as count Pops into samples, and count Pushes of samples, a
  // stretch of memory at a time (the caller knows the ring holds, or has
  // room for, count samples).
  void PopInto(T* samples, int count);
  void PushFrom(const T* samples, int count);
  // The same as count Pushes into `to` of what Pop gives.
  void MoveTo(SampleRing& to, int count);

  // Writes a block; samples that are not finite or are denormal are stored
  // as zero. The known-zero count grows by the block when the whole block is
  // zero, else it becomes the number of zeros that end the block.
  void Write(const T* samples, int count);
  // Writes zeros, touching memory only where it is not already known zero.
  void WriteZeros(int count);
  // Reads count samples; what the ring does not hold is read as zero.
  void Read(T* samples, int count);

  // The sample written age samples ago (1 is the newest); age < Size().
  T Written(int age) const {
    int index = write_ + age;
    return data_[index >= size_ ? index - size_ : index];
  }
  // Moves the read position so that the next read returns the sample written
  // distance samples ago; distance is limited to what the ring can hold.
  void SetReadDistance(int distance);

 private:
  std::vector<T> data_;
  int size_ = 0;
  int write_ = 0;
  int read_ = 0;
  int knownZero_ = 0;
};

extern template class SampleRing<float>;
extern template class SampleRing<double>;
