/*
 * Creates and copies arrangements for callers that hold only a type number or a base class
 * reference, and checks the type before any cast.
 */
#include "model/arrangement/arrangement_factory.h"

#include "model/arrangement/arrangement.h"
#include "model/devices/instance_state_store.h"

std::unique_ptr<DatabaseObject> CreateArrangementObject(LockToken& token, int type) {
  if (type != static_cast<int>(ObjectType::Arrangement)) return nullptr;
  return std::make_unique<Arrangement>(token);
}

std::unique_ptr<DatabaseObject> CopyArrangementObject(LockToken& token, const DatabaseObject& object) {
  if (object.GetType() != ObjectType::Arrangement) return nullptr;
  // The copy carries the current sound of every running instance.
  auto& source = const_cast<Arrangement&>(static_cast<const Arrangement&>(object));
  // Needs a non-const arrangement, and has to run before the copy is constructed from it.
  StoreChangedStates(token, source);
  return std::make_unique<Arrangement>(token, source);
}
