#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The recent input of one channel: a line written backwards, so that the
// sample written t samples before the newest one lies t slots above the write
// position. The buffer holds every slot twice (at p and p + length), so that
// a read at write position + offset, for offsets up to the length, never
// wraps.
template <typename Sample>
class InputLine {
 public:
  // A new buffer of `length` silent slots (allocates; configuration only).
  void Allocate(int length) {
    length_ = length;
    data_.assign(2 * static_cast<std::size_t>(length) + 1, Sample{0});
    position_ = length - 1;
    silent_ = length;
  }

  int Length() const { return length_; }
  int WritePosition() const { return position_; }
  int SilentCount() const { return silent_; }
  bool FullySilent() const { return silent_ >= length_; }

  // The slots from the write position upward, without wrapping (see above).
  const Sample* Reader() const { return data_.data() + position_; }

  void Write(Sample x) {
    data_[position_] = x;
    data_[position_ + length_] = x;
    position_ = position_ == 0 ? length_ - 1 : position_ - 1;
  }

  // After a written block of n samples whose magnitudes summed to `sum`.
  void NoteBlock(double sum, int n) { silent_ = sum < 1e-20 ? std::min(silent_ + n, length_) : 0; }

  // Moves on by n silent samples; the slots are cleared only while the line
  // still holds sound.
  void AdvanceSilent(int n) {
    if (silent_ < length_) {
      for (int i = 0; i < n; ++i) Write(Sample{0});
      silent_ = std::min(silent_ + n, length_);
    } else {
      position_ = ((position_ - n) % length_ + length_) % length_;
    }
  }

  // Replaces NaN and infinite values among the n newest samples by silence,
  // so that they cannot poison the reflections and the tail for good.
  void SanitizeNewest(int n) {
    for (int t = 1; t <= n; ++t) {
      Sample& x = data_[position_ + t];
      if (!std::isfinite(x)) x = data_[position_ + t - (position_ + t >= length_ ? length_ : -length_)] = Sample{0};
    }
  }

  void Clear() {
    if (silent_ >= length_) return;
    std::fill(data_.begin(), data_.end(), Sample{0});
    silent_ = length_;
  }

 private:
  std::vector<Sample> data_;
  int length_ = 0;
  int position_ = 0;
  int silent_ = 0;
};
