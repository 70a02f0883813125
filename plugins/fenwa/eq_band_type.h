#pragma once

// The band types of the equaliser; the numbers are the Type parameter's steps.
enum class EqBandType : int {
  LowShelf = 0,
  HighShelf = 1,
  Parametric = 2,
  BandReject = 3,
  BandPass = 4,
  LowPass = 5,
  HighPass = 6,
};

constexpr int kEqBandTypeCount = 7;

// The type's display text; empty for a number outside the types.
const char* EqBandTypeName(int type);
