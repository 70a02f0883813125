/*
 * Turns parameter values into a room in two steps. SetFromParameters fills in geometry, gains and
 * filter corners and compares them with the room in use; ComputeRoom then derives taps, delays and
 * filter coefficients from those fields alone, so it must run second. The tap tables need their
 * line length and margin set before that, and sourceCount is read here but not set.
 */
#include "plugins/ambrel/dsp/room_state.h"

#include <algorithm>
#include <cmath>

#include "plugins/ambrel/dsp/reverb_parameters.h"
#include "plugins/ambrel/dsp/reverb_quantities.h"

namespace {

double Limit(double value, double low, double high) { return std::min(std::max(value, low), high); }

// A position in the plan from a pair of values, kept 0.2 m from the walls.
void PlaceInPlan(RoomPoint& point, float xValue, float yValue, const RoomSize& room) {
  // A narrow room has no space for two 0.2 m margins, so both bounds then fall back to the middle.
  // At 1 m2 and the longest shape the width is about 0.224 m, and low and high both become 0.112
  // m.
  point.x = Limit(UnitValue(xValue) * room.width, std::min(0.2, room.width / 2.0), std::max(room.width - 0.2, room.width / 2.0));
  // The length is at least 1 m, so the plain margins cannot cross.
  point.y = Limit(UnitValue(yValue) * room.length, 0.2, room.length - 0.2);
}

double Height(double wanted, double roomHeight) { return Limit(wanted, 0.2, roomHeight - 0.2); }

bool SamePoint(const RoomPoint& a, const RoomPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

double Distance(const RoomPoint& a, const RoomPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

bool RoomState::SetFromParameters(const float* p, float rate, const RoomState& inUse) {
  const float area = RoomAreaFromValue(p[kReverbRoomSize]);
  // Length squared is area times aspect, which makes length / width the aspect: 20 m2 at 1:20
  // gives 20 m by 1 m. UnitValue keeps the divisor from reaching zero.
  const float length = std::sqrt(area / (1.0f - 0.95f * UnitValue(p[kReverbRoomAspect])));
  room.length = length;
  room.width = area / length;
  room.height = RoomHeightFromValue(p[kReverbRoomHeight]);

  PlaceInPlan(sources[0], p[kReverbSource1X], p[kReverbSource1Y], room);
  PlaceInPlan(sources[1], p[kReverbSource2X], p[kReverbSource2Y], room);
  PlaceInPlan(microphones, p[kReverbMicX], p[kReverbMicY], room);
  // In a 3 m high room the sources stand at 1.55 m and the microphones at 1.1 m; a 1 m room lowers
  // them to 0.8 m and 0.7 m.
  sources[0].z = sources[1].z = Height(std::min(0.8 * room.height, 1.55), room.height);
  microphones.z = Height(std::min(0.7 * room.height, 1.1), room.height);

  micAngle = UnitValue(p[kReverbMicAngle]);
  reflection = WallReflectionFromValue(p[kReverbWallReflection]);
  if (LevelIsOn(p[kReverbReflectionsLevel])) {
    reflectionsGain = static_cast<float>(LevelGainFromValue(p[kReverbReflectionsLevel]));
    // The threshold is relative to the reflections gain: a value of 0.5 is -12 dB, about 0.25 of
    // that gain.
    thresholdGain = static_cast<float>(std::pow(10.0, 24.0 * (UnitValue(p[kReverbThreshold]) - 1.0) / 20.0)) * reflectionsGain;
  } else {
    reflectionsGain = 0.0f;
    // A fixed value, so that moving Threshold while reflections are off does not count as a new
    // room.
    thresholdGain = 1.0f;
  }
  lowCut = LowCutFromValue(p[kReverbLowCut]);
  highCut = HighCutFromValue(p[kReverbHighCut]);
  sampleRate = rate;
  dryOn = LevelIsOn(p[kReverbDryLevel]);

  // The fields are already overwritten here, so inUse must be another state. Of the dry level only
  // on or off matters, because that decides whether the direct sound gets a tap.
  return !SameCoordinates(*this, inUse) || !SameRoomShape(*this, inUse) || reflectionsGain != inUse.reflectionsGain ||
         thresholdGain != inUse.thresholdGain || lowCut != inUse.lowCut || highCut != inUse.highCut ||
         sampleRate != inUse.sampleRate || dryOn != inUse.dryOn;
}

bool SameCoordinates(const RoomState& a, const RoomState& b) {
  return SamePoint(a.sources[0], b.sources[0]) && SamePoint(a.sources[1], b.sources[1]) &&
         SamePoint(a.microphones, b.microphones);
}

bool SameRoomShape(const RoomState& a, const RoomState& b) {
  return a.room.width == b.room.width && a.room.length == b.room.length && a.room.height == b.room.height &&
         a.micAngle == b.micAngle && a.reflection == b.reflection;
}

void RoomState::ClearFilterStates() {
  lowCutLeft.ClearState();
  lowCutRight.ClearState();
  highCutLeft.ClearState();
  highCutRight.ClearState();
  filtersActive = false;
}

bool RoomState::FilterStatesActive() const {
  return lowCutLeft.Active() || lowCutRight.Active() || highCutLeft.Active() || highCutRight.Active();
}

void ComputeRoom(RoomState& state) {
  if (state.reflectionsGain > 0.0f) {
    TapSettings settings;
    settings.room = state.room;
    settings.microphones = state.microphones;
    settings.micAngle = state.micAngle;
    settings.reflection = state.reflection;
    settings.floorReflection = 0.8f * state.reflection;
    // Both sources enter the mean, even when sourceCount is 1.
    settings.meanSourceDistance =
        (Distance(state.sources[0], state.microphones) + Distance(state.sources[1], state.microphones)) / 2.0;
    settings.dryOn = state.dryOn;
    // Gain and threshold are halved together, so the choice of kept images stays the same.
    settings.tapGain = state.reflectionsGain / 2.0f;
    settings.tapThreshold = state.thresholdGain / 2.0f;
    settings.sampleRate = state.sampleRate;

    state.taps[0].Compute(settings, state.sources[0]);
    state.directDelay = state.taps[0].DirectDelay();
    state.reflectionEnd = state.taps[0].ReflectionEnd();
    if (state.sourceCount == 2) {
      state.taps[1].Compute(settings, state.sources[1]);
      state.directDelay = (state.taps[1].DirectDelay() + state.taps[0].DirectDelay()) / 2;
      state.reflectionEnd = (state.taps[0].ReflectionEnd() + state.taps[1].ReflectionEnd()) / 2;
    } else {
      // Drops taps left from an earlier computation with two sources.
      state.taps[1].Clear();
    }
  } else {
    state.taps[0].Clear();
    state.taps[1].Clear();
    state.directDelay = 0;
    state.reflectionEnd = 0;
  }
  // The filters are designed with reflections off as well.
  const double fs = state.sampleRate;
  state.lowCutLeft.DesignHighPass(state.lowCut, fs);
  state.lowCutRight.DesignHighPass(state.lowCut, fs);
  state.highCutLeft.DesignLowPass(state.highCut, fs);
  state.highCutRight.DesignLowPass(state.highCut, fs);
}
