/*
 * Carries out a marked reset once; the mark is spent even without a library.
 */
#include "engine/playback/offline/library_instance_reset.h"

#include "devices/hosting/instances/instance_library.h"

void LibraryInstanceReset::ResetAll() {
  if (!marked_) return;
  marked_ = false;
  if (InstanceLibrary* library = InstanceLibrary::Current()) library->ResetAll();
}
