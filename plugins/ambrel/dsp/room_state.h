#pragma once

#include "plugins/ambrel/dsp/output_filter.h"
#include "plugins/ambrel/dsp/source_taps.h"

// One of the engine's two room descriptions: geometry and levels from the
// parameters, the early-reflection taps of each source and the output
// filters.
struct RoomState {
  RoomSize room;
  RoomPoint sources[2];
  RoomPoint microphones;
  float micAngle = 0.0f;
  float reflection = 0.0f;
  float reflectionsGain = 0.0f;
  float thresholdGain = 1.0f;
  float lowCut = 0.0f;
  float highCut = 0.0f;
  float sampleRate = 0.0f;
  bool dryOn = false;

  int sourceCount = 1;
  SourceTaps taps[2];
  int directDelay = 0;
  int reflectionEnd = 0;

  OutputFilter lowCutLeft, lowCutRight, highCutLeft, highCutRight;
  bool filtersActive = false;

  // Describes the room of the 35 values `values` at `sampleRate` (everything
  // but the taps, delays and filters) and answers whether the description
  // differs from `inUse`.
  bool SetFromParameters(const float* values, float sampleRate, const RoomState& inUse);

  void ClearFilterStates();
  bool FilterStatesActive() const;
};

bool SameCoordinates(const RoomState& a, const RoomState& b);
// Room size, microphone angle and wall reflection.
bool SameRoomShape(const RoomState& a, const RoomState& b);

// Taps of every source, direct delay, reflection end and filter coefficients
// of a described room; the filter states are left alone.
void ComputeRoom(RoomState& room);
