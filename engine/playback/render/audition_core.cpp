/*
 * Drops the audition state's pointer to a device being forgotten, so that no later release posts
 * to it.
 */
#include "engine/playback/render/audition_core.h"

AuditionCore::AuditionCore(EngineClock::MillisecondSource clockSource) : RoutingCore(clockSource) {}

void AuditionCore::ForgetDevice(LockToken& token, StreamBuffer* deviceNode) {
  RoutingCore::ForgetDevice(token, deviceNode);
  if (audition_.deviceNode == deviceNode) audition_.deviceNode = nullptr;
}
