#include "plugins/tolvo/dsp/sample_ring.h"

#include <algorithm>

#include "plugins/tolvo/dsp/sample_guard.h"

template <typename T>
void SampleRing<T>::Resize(int size) {
  size = std::max(size, 2);
  if (size != size_) {
    data_.assign(static_cast<size_t>(size), T(0));
    size_ = size;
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
  knownZero_ = trailingZeros == count ? std::min(knownZero_ + count, size_) : trailingZeros;
}

template <typename T>
void SampleRing<T>::WriteZeros(int count) {
  if (knownZero_ >= size_) {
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
  const int available = std::min(count, Stored());
  for (int i = 0; i < available; ++i) samples[i] = Pop();
  std::fill(samples + available, samples + count, T(0));
}

template <typename T>
void SampleRing<T>::SetReadDistance(int distance) {
  distance = std::clamp(distance, 0, size_ - 1);
  const int index = write_ + distance;
  read_ = index >= size_ ? index - size_ : index;
}

template class SampleRing<float>;
template class SampleRing<double>;
