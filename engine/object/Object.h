#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Object;

// Identity of a live object in its world's table: a slot and the generation the slot had when
// the object took it. Generation 0 is none.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

// The handle table of one world. Its objects and every handle to them hold it, so it lives as
// long as any of them does, and a handle never reads another world's table.
class ObjectTable {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };

  ObjectTable() = default;
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  Object* Find(ObjectId id) const {
    if (id.generation == 0 || id.index >= slots_.size())
      return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

  // One holder more or less; the last to let go ends the table.
  static void Hold(ObjectTable* table) {
    if (table != nullptr)
      ++table->holders_;
  }
  static void Release(ObjectTable* table) {
    if (table != nullptr && --table->holders_ == 0)
      End(table);
  }

 private:
  friend class Object;
  static void End(ObjectTable* table);
  std::vector<Slot> slots_{Slot{}};  // slot 0 stays empty: index 0 is never handed out
  std::vector<uint32_t> free_;
  int64_t nextInstanceId_ = 1;
  uint32_t holders_ = 0;
};

// A counted hold on a world's table.
class TableHold {
 public:
  TableHold() = default;
  explicit TableHold(ObjectTable* table) : table_(table) { ObjectTable::Hold(table_); }
  TableHold(const TableHold& other) : TableHold(other.table_) {}
  TableHold(TableHold&& other) noexcept : table_(std::exchange(other.table_, nullptr)) {}
  TableHold& operator=(TableHold other) noexcept {
    std::swap(table_, other.table_);
    return *this;
  }
  ~TableHold() { ObjectTable::Release(table_); }

  ObjectTable* Get() const { return table_; }
  friend bool operator==(const TableHold& a, const TableHold& b) { return a.table_ == b.table_; }

 private:
  ObjectTable* table_ = nullptr;
};

// The current context's part that holds its world's table (Object.cpp).
struct WorldObjects {
  TableHold table{new ObjectTable};
};

// Base of nodes and components: registers itself in the table of the current context's world
// for its lifetime, so handles to it read as none once it is gone.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The table the object lives in.
  const TableHold& Table() const { return table_; }
  // Unique in its world, never reused.
  int64_t InstanceId() const { return instanceId_; }

 protected:
  Object();
  virtual ~Object();

 private:
  TableHold table_;
  ObjectId id_;
  int64_t instanceId_ = 0;
};

// A reference to a node or component that reads as none once the object is destroyed. It carries
// its object's world, so it reads that world's object whichever context is current.
template <class T>
class Handle {
 public:
  Handle() = default;
  // Object:: by name, so a derived class may have an Id of its own.
  Handle(T* object)  // NOLINT: implicit
      : table_(object != nullptr ? object->Object::Table() : TableHold()),
        id_(object != nullptr ? object->Object::Id() : ObjectId{}) {}

  T* Get() const {
    const ObjectTable* table = table_.Get();
    return table != nullptr ? static_cast<T*>(table->Find(id_)) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  ObjectId Id() const { return id_; }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a.table_ == b.table_ && a.id_ == b.id_;
  }

 private:
  TableHold table_;
  ObjectId id_;
};

}  // namespace engine
