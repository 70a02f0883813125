#pragma once

#include "plugins/ambrel/dsp/input_line.h"
#include "plugins/ambrel/dsp/tap_render.h"

// Image indexes (i, j, k) with |i| + |j| + |k| <= 10: the most taps a source
// can have.
inline constexpr int kMaxImageOrder = 10;
inline constexpr int kMaxTaps = 1561;

struct RoomPoint {
  double x = 0.0;  // across the width
  double y = 0.0;  // along the length
  double z = 0.0;  // height
};

struct RoomSize {
  double width = 0.0;
  double length = 0.0;
  double height = 0.0;
};

// What the taps of every source of a room have in common.
struct TapSettings {
  RoomSize room;
  RoomPoint microphones;
  float micAngle = 0.0f;          // the stored Mic Angle value, 0..1
  float reflection = 0.0f;        // walls and ceiling
  float floorReflection = 0.0f;
  double meanSourceDistance = 0.0;
  bool dryOn = false;             // the dry path carries the direct sound
  float tapGain = 0.0f;
  float tapThreshold = 0.0f;
  float sampleRate = 44100.0f;
};

// The early reflections of one source: one tap per kept mirror image, each a
// delay into the source's input line and four gains (left and right
// microphone, specular and diffuse share).
class SourceTaps {
 public:
  // The line the taps read and the block size: no tap reaches the last
  // `margin` slots of the line.
  void SetLine(int lineLength, int margin) {
    lineLength_ = lineLength;
    margin_ = margin;
  }
  // Whether the taps were computed for another line or block size than the
  // one set: then some may read past the line, or some that fit are missing.
  bool LineChanged() const { return computedLimit_ >= 0 && computedLimit_ != lineLength_ - margin_; }

  void Compute(const TapSettings& settings, const RoomPoint& source);
  void Clear() {
    count_ = directDelay_ = reflectionEnd_ = 0;
    computedLimit_ = -1;
  }

  int TapCount() const { return count_; }
  int TapDelay(int t) const { return delay_[t]; }
  float SpecularLeft(int t) const { return specularLeft_[t]; }
  float SpecularRight(int t) const { return specularRight_[t]; }
  float DiffuseLeft(int t) const { return diffuseLeft_[t]; }
  float DiffuseRight(int t) const { return diffuseRight_[t]; }
  int DirectDelay() const { return directDelay_; }
  int ReflectionEnd() const { return reflectionEnd_; }

  // Adds the taps' output for the n samples of the block just written to the
  // line: output sample i reads the line at write position + offset - i +
  // delay. offset is at most n and never below n - DirectDelay().
  template <typename Sample>
  void Render(const InputLine<Sample>& line, int offset, Sample* diffuseLeft, Sample* diffuseRight,
              Sample* specularLeft, Sample* specularRight, int n,
              const TapRenderKernels& kernels = TapRender()) const {
    const TapTable taps{delay_, diffuseLeft_, diffuseRight_, specularLeft_, specularRight_, count_};
    kernels.For<Sample>()(taps, line.Reader() + offset, {diffuseLeft, diffuseRight, specularLeft, specularRight}, n);
  }

 private:
  void Append(int delay, float specularLeft, float specularRight, float diffuseLeft, float diffuseRight);

  int lineLength_ = 0;
  int margin_ = 0;
  int computedLimit_ = -1;  // none computed
  int count_ = 0;
  int directDelay_ = 0;
  int reflectionEnd_ = 0;
  int delay_[kMaxTaps] = {};
  float specularLeft_[kMaxTaps] = {};
  float specularRight_[kMaxTaps] = {};
  float diffuseLeft_[kMaxTaps] = {};
  float diffuseRight_[kMaxTaps] = {};
};
