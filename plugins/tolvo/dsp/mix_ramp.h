#pragma once

// The dry/wet mix with a linear ramp toward a new value: a change starts a
// ramp of full length from wherever the mix stands.
class MixRamp {
 public:
  // The mix stands at value; ramps last length samples.
  void Start(float value, int length);
  // A new target starts a full-length ramp; the same target changes nothing.
  void SetTarget(float target);
  // Ends a running ramp where it stands and makes that the target.
  void Stop();

  float Current() const { return current_; }
  float Target() const { return target_; }
  int Remaining() const { return remaining_; }
  int Length() const { return length_; }

  // out = dry x (1 - g) + wet x g, where out holds the wet signal on entry.
  template <typename T>
  void Apply(const T* const* dry, T* const* out, int channels, int n);

 private:
  float current_ = 1.0f;
  float target_ = 1.0f;
  int remaining_ = 0;
  int length_ = 0;
};

template <typename T>
void MixRamp::Apply(const T* const* dry, T* const* out, int channels, int n) {
  int start = 0;
  if (remaining_ > 0) {
    const int m = n < remaining_ ? n : remaining_;
    const double step = (static_cast<double>(target_) - current_) / remaining_;
    double g = current_;
    for (int c = 0; c < channels; ++c) {
      g = current_;
      const T* d = dry[c];
      T* o = out[c];
      for (int j = 0; j < m; ++j) {
        o[j] = static_cast<T>(d[j] * (1.0 - g) + o[j] * g);
        g += step;
      }
    }
    remaining_ -= m;
    current_ = remaining_ == 0 ? target_ : static_cast<float>(g);
    start = m;
  }
  if (current_ == 1.0f || start == n) return;
  const T wet = static_cast<T>(current_);
  const T keep = static_cast<T>(1.0 - current_);
  for (int c = 0; c < channels; ++c) {
    const T* d = dry[c];
    T* o = out[c];
    for (int j = start; j < n; ++j) o[j] = d[j] * keep + o[j] * wet;
  }
}
