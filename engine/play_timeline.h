#pragma once
// The record through which the engine and the transport follow the play
// position of an arrangement or a sound.

#include <atomic>

class DatabaseObject;

class PlayTimeline {
 public:
  explicit PlayTimeline(DatabaseObject* object) : object(object) {}

  DatabaseObject* object;  // the followed object
  std::atomic<bool> playing{false};
};
