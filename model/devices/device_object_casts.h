#pragma once
// The device-model class of a database object, chosen by its type number:
// null for null and for an object of another type.

#include "model/devices/device_map.h"
#include "model/objects/object_type.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"

template <class T, ObjectType kType>
const T* CastObject(const DatabaseObject* object) noexcept {
  return object != nullptr && object->GetType() == kType ? static_cast<const T*>(object) : nullptr;
}

inline const DeviceMap* AsDeviceMap(const DatabaseObject* object) noexcept {
  return CastObject<DeviceMap, ObjectType::DeviceMap>(object);
}
inline const Preset* AsPreset(const DatabaseObject* object) noexcept {
  return CastObject<Preset, ObjectType::Preset>(object);
}
inline const Parameter* AsParameter(const DatabaseObject* object) noexcept {
  return CastObject<Parameter, ObjectType::Parameter>(object);
}
