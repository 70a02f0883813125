#pragma once

// Where the time stretcher splices: the offset into the search buffer S at
// which it matches the reference A (the continuation of the output) best.
// A and B hold `channels` rows of `stride` samples, S rows of `searchStride`.

struct SpliceMatch {
  int offset = 0;
  double correlation = 0.0;
};

// B[c][j] = (length - j) * j * A[c][j], a parabola-weighted reference that
// stresses the middle of the crossfade; answers the reference energy
// sum B * A.
template <typename T>
double WeightReference(const T* reference, T* weighted, int channels, int stride, int length);

// Sum over channels and j < length of B[c][j] * S[c][offset + j], in double.
template <typename T>
double SpliceCorrelation(const T* weighted, const T* search, int channels, int stride,
                         int searchStride, int length, int offset);

// Offsets 0..range; exhaustive tries every one, otherwise a grid of step 32
// refined with steps 16, 8, 4, 2 and 1. Only a positive correlation moves the
// offset away from 0; ties keep the first (smallest) offset found.
template <typename T>
SpliceMatch FindSpliceOffset(const T* weighted, const T* search, int channels, int stride,
                             int searchStride, int length, int range, bool exhaustive);

// How alike the match is, 0..1: 1 for a silent reference.
float SpliceMatchQuality(double correlation, double energy);
