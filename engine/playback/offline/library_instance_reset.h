#pragma once
// The process's instance library as the offline render's plug-in reset:
// the marked reset switches every working instance off and on again.

#include "engine/playback/offline/offline_render_hooks.h"

class LibraryInstanceReset final : public OfflineInstanceReset {
 public:
  void MarkAllForReset() override { marked_ = true; }
  // Nothing without a mark or without a library.
  void ResetAll() override;

 private:
  bool marked_ = false;
};
