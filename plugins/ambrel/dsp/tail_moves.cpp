/*
 * Steps the tail's oscillators and places their readers one line at a time, and picks which
 * implementation of that job callers get.
 */
#include "plugins/ambrel/dsp/tail_moves.h"

void MoveTailReadersScalar(const TailOscillators& o, TailMoves& m) noexcept {
  for (int l = 0; l < kTailOscillators; ++l) {
    // The step works on local copies, so an unused move can simply be dropped.
    double current = o.current[l], previous = o.previous[l];
    const double s = StepOscillator(o.coefficient[l], current, previous, o.reset[l]);
    m.current[l] = current;
    m.previous[l] = previous;
    const ReaderPlace<float> place = PlaceReaderFor<float>(static_cast<float>(s), static_cast<float>(o.depth[l]),
                                                           o.delay[l], static_cast<int>(o.length[l]));
    m.offset[l] = place.offset;
    m.w0[l] = place.w0;
    m.w1[l] = place.w1;
    m.w2[l] = place.w2;
    m.w3[l] = place.w3;
  }
}

TailMoveKernel ChosenTailMoves() noexcept {
  // Settled on the first call; the null test comes first, so the processor is asked only where an
  // AVX2 path was built.
  static const TailMoveKernel chosen = Avx2TailMoves() != nullptr && ProcessorRunsAvx2() ? Avx2TailMoves()
                                       : Sse2TailMoves() != nullptr                     ? Sse2TailMoves()
                                                                                        : &MoveTailReadersScalar;
  return chosen;
}
