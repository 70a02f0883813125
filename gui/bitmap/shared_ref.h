#pragma once
// A counted handle to an object that keeps its own reference count. The
// object provides AddReference() and DropReference(); what happens when the
// last reference goes (freeing, or parking the object in a cache) is the
// object's business. Copying a handle adds a reference, destroying or
// resetting it drops one.

#include <cstddef>
#include <utility>

template <class T>
class SharedRef {
 public:
  SharedRef() noexcept = default;
  SharedRef(std::nullptr_t) noexcept {}
  // Takes a reference the caller already counted.
  static SharedRef Adopt(T* object) noexcept {
    SharedRef ref;
    ref.object_ = object;
    return ref;
  }
  // Counts a new reference to object.
  static SharedRef Share(T* object) noexcept {
    if (object != nullptr) object->AddReference();
    return Adopt(object);
  }

  SharedRef(const SharedRef& other) noexcept : object_(other.object_) {
    if (object_ != nullptr) object_->AddReference();
  }
  SharedRef(SharedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  SharedRef& operator=(SharedRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~SharedRef() { Reset(); }

  void Reset() noexcept {
    if (T* object = std::exchange(object_, nullptr)) object->DropReference();
  }

  T* Get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  friend bool operator==(const SharedRef& a, const SharedRef& b) noexcept { return a.object_ == b.object_; }

 private:
  T* object_ = nullptr;
};
