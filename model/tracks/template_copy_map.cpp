#include "model/tracks/template_copy_map.h"

#include "model/objects/database_object.h"
#include "model/objects/object_factory.h"
#include "model/objects/object_type.h"

TemplateCopyMap::TemplateCopyMap() { copies_.reserve(8); }

TemplateCopyMap::~TemplateCopyMap() {
  if (attached_) return;
  for (auto& [source, copy] : order_) delete copy;
}

DatabaseObject* TemplateCopyMap::CopyOf(const DatabaseObject* source) const {
  auto it = copies_.find(source);
  return it != copies_.end() ? it->second : nullptr;
}

void TemplateCopyMap::Add(const DatabaseObject* source, DatabaseObject* copy) {
  if (copy == nullptr || Contains(source)) {
    delete copy;
    return;
  }
  copies_.emplace(source, copy);
  order_.emplace_back(source, copy);
}

void TemplateCopyMap::AttachCopies(LockToken& token, DatabaseObject& root) {
  for (auto& [source, copy] : order_) {
    DatabaseObject* parent = CopyOf(source->GetParent());
    copy->AttachChild(token, parent != nullptr ? *parent : root, nullptr);
  }
  attached_ = true;
}

void CopyWithAncestors(LockToken& token, const DatabaseObject* object, TemplateCopyMap& map) {
  for (const DatabaseObject* o = object; o != nullptr; o = o->GetParent()) {
    if (map.Contains(o) || o->GetType() == ObjectType::Project) return;
    map.Add(o, ObjectFactory::Copy(token, o).release());
    if (o->GetType() != ObjectType::DeviceDefinition || o->GetFirstChild() == nullptr) continue;
    for (const DatabaseObject* d = DatabaseObject::NextInPreOrder(o, o); d != nullptr;
         d = DatabaseObject::NextInPreOrder(o, d))
      if (!map.Contains(d)) map.Add(d, ObjectFactory::Copy(token, d).release());
  }
}
