/*
 * Makes and copies objects by trying one family of types after another. A null from a family
 * passes the request on, so the final switch handles only what the families left over, and a type
 * nobody knows ends as null. The caller owns the result through the unique_ptr.
 */
#include "model/objects/object_factory.h"

#include "model/arrangement/arrangement_factory.h"
#include "model/objects/folder.h"
#include "model/objects/object_factory_parts.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"

std::unique_ptr<DatabaseObject> ObjectFactory::Create(LockToken& token, int type) {
  // ObjectType has a fixed underlying type, so casting a number without an enumerator is well
  // defined and simply falls through to null.
  if (auto made = CreateProjectOrDeviceObject(static_cast<ObjectType>(type))) return made;
  if (auto arrangement = CreateArrangementObject(token, type)) return arrangement;
  if (auto tool = CreateToolObject(static_cast<ObjectType>(type))) return tool;
  switch (static_cast<ObjectType>(type)) {
    case ObjectType::Folder: return std::make_unique<Folder>();
    case ObjectType::Sequence: return std::make_unique<Sequence>(token);
    case ObjectType::Sound: return std::make_unique<Sound>(token);
    default: return nullptr;
  }
}

std::unique_ptr<DatabaseObject> ObjectFactory::Copy(LockToken& token, const DatabaseObject* object) {
  if (object == nullptr) return nullptr;
  if (auto copy = CopyProjectOrDeviceObject(*object)) return copy;
  if (auto arrangement = CopyArrangementObject(token, *object)) return arrangement;
  if (auto tool = CopyToolObject(*object)) return tool;
  switch (object->GetType()) {
    // The cast is unchecked: the stored type must name the object's real class.
    case ObjectType::Folder: return std::make_unique<Folder>(static_cast<const Folder&>(*object));
    case ObjectType::Sequence:
      return std::make_unique<Sequence>(token, static_cast<const Sequence&>(*object), 0, -1);
    case ObjectType::Sound:
      return std::make_unique<Sound>(token, static_cast<const Sound&>(*object), 0, -1, nullptr);
    default: return nullptr;
  }
}
