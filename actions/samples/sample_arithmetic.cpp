/*
 * Decides whether a range needs normalizing and scales its samples if so. Both parts work from the
 * Extremes collected beforehand: the larger peak picks the sign, and each overload maps that peak
 * to full scale in its own sample type. Integer results are cut to the channel's bit depth where
 * the type has one to respect.
 */
#include "actions/samples/sample_arithmetic.h"

namespace sample_arithmetic {

bool NothingToNormalize(std::int32_t format, std::int32_t bits, const Extremes& e) noexcept {
  const bool silent = e.maximum == 0.0 && e.minimum == 0.0;
  switch (format) {
    case kFloat32:
    case kFloat64:
      return silent || (e.maximum == 1.0 && e.minimum >= -1.0) || (e.minimum == -1.0 && e.maximum <= 1.0);
    case kInt8:
      return (e.maximum != 0.0 ? e.maximum == 127.0 : e.minimum == 0.0) || e.minimum == -128.0;
    case kInt16:
      // The top value depends on the depth: with 12 bits in 16 it is 0x7FF0, or 32752.
      return silent || e.maximum == double(DepthMask(16, bits) & 0x7FFF) || e.minimum == -32768.0;
    case kInt32:
      return silent || e.maximum == double(DepthMask(32, bits) & INT32_MAX) || e.minimum == double(INT32_MIN);
    default:
      return true;
  }
}

// Equal peaks count as positive. The ruling peak must not be 0, because every overload divides by
// it.
Normalizer::Normalizer(std::int32_t bits, const Extremes& extremes) noexcept
    : positive_(-extremes.minimum <= extremes.maximum),
      maximum_(extremes.maximum),
      minimum_(extremes.minimum),
      bits_(bits) {}

float Normalizer::operator()(float sample) const noexcept {
  const double peak = positive_ ? maximum_ : -minimum_;
  return float(double(sample) * (1.0 / peak));
}

double Normalizer::operator()(double sample) const noexcept {
  return sample * (positive_ ? 1.0 / maximum_ : -1.0 / minimum_);
}

std::int8_t Normalizer::operator()(std::int8_t sample) const noexcept {
  const auto divisor = std::int32_t(positive_ ? maximum_ : minimum_);
  // Target and divisor share a sign, so samples keep theirs: with a minimum of -64, -64 becomes
  // -128 and 32 becomes 64.
  return std::int8_t((positive_ ? 127 : -128) * std::int32_t{sample} / divisor);
}

std::int16_t Normalizer::operator()(std::int16_t sample) const noexcept {
  const std::int32_t mask = DepthMask(16, bits_);
  const std::int32_t target = positive_ ? (mask & 0x7FFF) : -32768;
  const auto divisor = std::int32_t(positive_ ? maximum_ : minimum_);
  return std::int16_t((std::int32_t{sample} * target / divisor) & mask);
}

std::int32_t Normalizer::operator()(std::int32_t sample) const noexcept {
  const std::int32_t mask = DepthMask(32, bits_);
  // The product can reach 2^62, hence 64 bits.
  const std::int64_t target = positive_ ? (INT32_MAX & mask) : std::int64_t{INT32_MIN};
  const auto divisor = std::int64_t(positive_ ? maximum_ : minimum_);
  return std::int32_t((target * sample / divisor) & mask);
}

}  // namespace sample_arithmetic
