// The tool-object part of ObjectFactory.
#include "model/objects/object_factory_parts.h"
#include "model/tools/selection_filter.h"
#include "model/tools/value_curve.h"

// Other types give null, here and in CopyToolObject, so a new tool type needs a case in both
// switches.
std::unique_ptr<DatabaseObject> CreateToolObject(ObjectType type) {
  switch (type) {
    case ObjectType::SelectionFilter: return std::make_unique<SelectionFilter>();
    case ObjectType::ValueCurve: return std::make_unique<ValueCurve>();
    default: return nullptr;
  }
}

// The type tag alone picks the cast, so it has to match the object's real class; each tool's
// default constructor sets it.
std::unique_ptr<DatabaseObject> CopyToolObject(const DatabaseObject& object) {
  switch (object.GetType()) {
    case ObjectType::SelectionFilter:
      return std::make_unique<SelectionFilter>(static_cast<const SelectionFilter&>(object));
    case ObjectType::ValueCurve: return std::make_unique<ValueCurve>(static_cast<const ValueCurve&>(object));
    default: return nullptr;
  }
}
