#include "model/arrangement/arrangement_factory.h"

#include "model/arrangement/arrangement.h"

std::unique_ptr<DatabaseObject> CreateArrangementObject(LockToken& token, int type) {
  if (type != static_cast<int>(ObjectType::Arrangement)) return nullptr;
  return std::make_unique<Arrangement>(token);
}

std::unique_ptr<DatabaseObject> CopyArrangementObject(LockToken& token, const DatabaseObject& object) {
  if (object.GetType() != ObjectType::Arrangement) return nullptr;
  // The instance loader stores the tracks' changed plug-in states here once
  // hosted devices exist.
  return std::make_unique<Arrangement>(token, static_cast<const Arrangement&>(object));
}
