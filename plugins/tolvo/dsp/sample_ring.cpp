/*
 * Keeps samples in a ring that fills from high indices to low, with write_ at the next slot to
 * fill and read_ at the next to take. knownZero_ counts the most recently written slots known to
 * hold zero; once it covers the ring, clearing and writing silence need not touch memory. Write
 * replaces unusable samples by zero, while PushFrom and MoveTo copy samples as they are.
 */
#include "plugins/tolvo/dsp/sample_ring.h"

#include <algorithm>

#include "plugins/tolvo/dsp/sample_guard.h"

template <typename T>
void SampleRing<T>::Resize(int size) {
  size = std::max(size, 2);
  if (size != size_) {
    data_.assign(static_cast<size_t>(size), T(0));
    size_ = size;
    // The fresh buffer is already zero, so Clear only has to reset the positions.
    knownZero_ = size;
  }
  Clear();
}

template <typename T>
void SampleRing<T>::Clear() {
  if (knownZero_ < size_) {
    std::fill(data_.begin(), data_.end(), T(0));
    knownZero_ = size_;
  }
  write_ = size_ - 1;
  read_ = size_ - 1;
}

template <typename T>
void SampleRing<T>::Write(const T* samples, int count) {
  int trailingZeros = 0;
  for (int i = 0; i < count; ++i) {
    const T sample = SanitizeSample(samples[i]);
    trailingZeros = sample == T(0) ? trailingZeros + 1 : 0;
    data_[write_] = sample;
    write_ = write_ == 0 ? size_ - 1 : write_ - 1;
  }
  // A block of 0.5, 0, 0 leaves 2; an all-zero block extends the earlier run instead.
  knownZero_ = trailingZeros == count ? std::min(knownZero_ + count, size_) : trailingZeros;
}

template <typename T>
void SampleRing<T>::WriteZeros(int count) {
  if (knownZero_ >= size_) {
    // Same end position as the loop below: size 8, write_ 2 and count 5 give 5.
    write_ = ((write_ - count) % size_ + size_) % size_;
    return;
  }
  for (int i = 0; i < count; ++i) {
    data_[write_] = T(0);
    write_ = write_ == 0 ? size_ - 1 : write_ - 1;
  }
  knownZero_ = std::min(knownZero_ + count, size_);
}

template <typename T>
void SampleRing<T>::Read(T* samples, int count) {
  // When fewer samples are stored than asked for, the rest is filled with silence.
  const int available = std::min(count, Stored());
  for (int i = 0; i < available; ++i) samples[i] = Pop();
  std::fill(samples + available, samples + count, T(0));
}

// A ring runs backwards through memory: from an index down to 0 is one
// stretch, after which the index wraps to the ring's end.
namespace {

// Corrects a single wrap, which is enough because a run ends at index 0 at the latest.
int StepBack(int index, int count, int size) {
  index -= count;
  return index < 0 ? index + size : index;
}

}  // namespace

// Does not check how much is stored. With size 8, read_ 2 and count 5 it takes indices 2, 1, 0,
// then 7, 6.
template <typename T>
void SampleRing<T>::PopInto(T* samples, int count) {
  while (count > 0) {
    const int run = std::min(count, read_ + 1);
    const T* from = data_.data() + read_;
    for (int k = 0; k < run; ++k) samples[k] = from[-k];
    read_ = StepBack(read_, run, size_);
    samples += run;
    count -= run;
  }
}

template <typename T>
void SampleRing<T>::PushFrom(const T* samples, int count) {
  if (count <= 0) return;
  // The samples are not inspected for zeros, so the ring must count as non-zero or a later Clear
  // could skip its fill.
  knownZero_ = 0;
  while (count > 0) {
    const int run = std::min(count, write_ + 1);
    T* to = data_.data() + write_;
    for (int k = 0; k < run; ++k) to[-k] = samples[k];
    write_ = StepBack(write_, run, size_);
    samples += run;
    count -= run;
  }
}

template <typename T>
void SampleRing<T>::MoveTo(SampleRing& to, int count) {
  if (count <= 0) return;
  to.knownZero_ = 0;
  while (count > 0) {
    // Both stretches run backwards, so the samples keep their order in memory.
    const int run = std::min({count, read_ + 1, to.write_ + 1});
    // Each stretch is copied from its lowest index, which holds the newest sample of the run.
    std::copy_n(data_.data() + (read_ - run + 1), run, to.data_.data() + (to.write_ - run + 1));
    read_ = StepBack(read_, run, size_);
    to.write_ = StepBack(to.write_, run, to.size_);
    count -= run;
  }
}

// Puts the read position distance samples behind the write position: size 8, write_ 6 and distance
// 5 give 11 - 8 = 3.
template <typename T>
void SampleRing<T>::SetReadDistance(int distance) {
  distance = std::clamp(distance, 0, size_ - 1);
  const int index = write_ + distance;
  read_ = index >= size_ ? index - size_ : index;
}

template class SampleRing<float>;
template class SampleRing<double>;
