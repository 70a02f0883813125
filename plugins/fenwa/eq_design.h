#pragma once

// Coefficient designs of the band types (second-order sections, divided by
// a0), with w0 = 2π f0 / fs and A = 10^(G/40). They write b0, b1, b2, a1
// and a2 and leave the state alone.

#include "plugins/fenwa/eq_biquad.h"

void DesignLowShelf(EqBiquad& section, double f0, double slope, double gainDb, double fs);
void DesignHighShelf(EqBiquad& section, double f0, double slope, double gainDb, double fs);
void DesignPeaking(EqBiquad& section, double f0, double bandwidth, double gainDb, double fs);
void DesignBandPass(EqBiquad& section, double f0, double bandwidth, double fs);
void DesignBandReject(EqBiquad& section, double f0, double bandwidth, double fs);
void DesignLowPass(EqBiquad& section, double f0, double q, double fs);
void DesignHighPass(EqBiquad& section, double f0, double q, double fs);
