#include "plugins/ambrel/dsp/source_taps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSpeedOfSound = 343.0;

// Coordinate of mirror image n on an axis of size `size`, relative to the
// microphones (odd n includes negative odd n).
double ImageCoordinate(int n, double size, double source, double microphone) {
  const bool odd = (n % 2) != 0;
  return (n + (odd ? 1 : 0)) * size + (odd ? -source : source) - microphone;
}

float Power(float base, int exponent) {
  if (exponent == 0) return 1.0f;
  if (exponent == 2) return base * base;
  return std::pow(base, static_cast<float>(exponent));
}

double WrapAngle(double angle) {
  angle = std::fmod(angle, 2.0 * kPi);
  return angle < 0.0 ? angle + 2.0 * kPi : angle;
}

// Directivity of a microphone on axis `axis` for an image at (dx, dy, dz),
// distance `distance` from it: 1 on axis, 0.55 at 90 degrees, 0.1 from behind.
double Directivity(double axis, double dx, double dy, double dz, double distance) {
  const double ax = distance * std::cos(axis) - dx;
  const double ay = distance * std::sin(axis) - dy;
  const double chordSquared = ax * ax + ay * ay + dz * dz;
  const double cosine = std::clamp(1.0 - chordSquared / (2.0 * distance * distance), -1.0, 1.0);
  return 1.0 - 0.9 * std::acos(cosine) / kPi;
}

}  // namespace

void SourceTaps::Append(int delay, float specularLeft, float specularRight, float diffuseLeft, float diffuseRight) {
  delay_[count_] = delay;
  specularLeft_[count_] = specularLeft;
  specularRight_[count_] = specularRight;
  diffuseLeft_[count_] = diffuseLeft;
  diffuseRight_[count_] = diffuseRight;
  ++count_;
}

void SourceTaps::Compute(const TapSettings& s, const RoomPoint& source) {
  count_ = 0;
  const RoomPoint& m = s.microphones;
  const double fs = s.sampleRate;
  const double leftAxis = WrapAngle(1.5 * kPi - 2.0 * kPi * s.micAngle + 0.25 * kPi);
  const double rightAxis = WrapAngle(leftAxis - 0.5 * kPi);

  const double directDistance = std::sqrt((source.x - m.x) * (source.x - m.x) + (source.y - m.y) * (source.y - m.y) +
                                          (source.z - m.z) * (source.z - m.z));
  directDelay_ = static_cast<int>(directDistance / kSpeedOfSound * fs);
  const int limit = lineLength_ - margin_;
  computedLimit_ = limit;
  int firstDropped = limit;
  bool droppedAny = false;

  const int order = (s.reflection == 0.0f && s.floorReflection == 0.0f) ? 0 : kMaxImageOrder;
  // The nearest an image counts as: a quarter of the mean source distance
  // (and never zero, so that a source on the microphones stays finite).
  const double nearest = std::max(s.meanSourceDistance / 4.0, 1e-3);
  for (int i = -order; i <= order; ++i) {
    const int restI = order - std::abs(i);
    const double dz = ImageCoordinate(i, s.room.height, source.z, m.z);
    const int floorCount = (i < 0 ? 1 - i : i) / 2;
    for (int j = -restI; j <= restI; ++j) {
      const int restJ = restI - std::abs(j);
      const double dy = ImageCoordinate(j, s.room.length, source.y, m.y);
      for (int k = -restJ; k <= restJ; ++k) {
        const double dx = ImageCoordinate(k, s.room.width, source.x, m.x);
        const double rho = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), nearest);
        int delay = static_cast<int>(rho / kSpeedOfSound * fs);
        if (delay >= limit) continue;
        const int otherCount = std::abs(i) - floorCount + std::abs(j) + std::abs(k);
        const int imageOrder = otherCount + floorCount;
        const float amplitude = static_cast<float>(s.meanSourceDistance / rho) * s.tapGain *
                                Power(s.reflection, otherCount) * Power(s.floorReflection, floorCount);
        if (!(amplitude > s.tapThreshold) && imageOrder >= 2) {
          firstDropped = std::min(firstDropped, delay);
          droppedAny = true;
          continue;
        }
        const bool direct = i == 0 && j == 0 && k == 0;
        if (direct && s.dryOn) continue;
        // With the dry path on, taps are read earlier by the direct delay; no
        // image is nearer than the source itself, so this keeps every read
        // inside the line.
        if (s.dryOn) delay = std::max(delay, directDelay_);
        const double specularShare = std::ldexp(1.0, -imageOrder);
        float gains[2][2];  // [microphone][specular, diffuse]
        const double axes[2] = {leftAxis, rightAxis};
        for (int mic = 0; mic < 2; ++mic) {
          const double g = Directivity(axes[mic], dx, dy, dz, rho) * amplitude;
          const float diffuse = static_cast<float>(g * (1.0 - specularShare));
          gains[mic][0] = static_cast<float>(g - diffuse);
          gains[mic][1] = diffuse;
        }
        Append(delay, gains[0][0], gains[1][0], gains[0][1], gains[1][1]);
      }
    }
  }
  // The tail takes over where the threshold starts to drop images; when it
  // drops none, the tail starts at once.
  reflectionEnd_ = droppedAny ? firstDropped : 0;
}
