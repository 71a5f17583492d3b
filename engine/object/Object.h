#pragma once

#include <cstdint>

namespace engine {

// Identity of a live object: a slot in the object table and the generation the slot had when
// the object took it. Generation 0 is none.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of nodes and components: registers itself in the object table for its lifetime, so
// handles to it read as none once it is gone.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // Unique for the process, never reused.
  int64_t InstanceId() const { return instanceId_; }

  static Object* Find(ObjectId id);

 protected:
  Object();
  virtual ~Object();

 private:
  ObjectId id_;
  int64_t instanceId_ = 0;
};

// A reference to a node or component that reads as none once the object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  // Object::Id by name, so a derived class may have an Id of its own.
  Handle(T* object)
      : id_(object != nullptr ? object->Object::Id() : ObjectId{}) {}  // NOLINT: implicit

  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  ObjectId Id() const { return id_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

 private:
  ObjectId id_;
};

}  // namespace engine
