/*
 * Gives each live object a slot in one shared table, which Find checks so that an id outliving its
 * object resolves to null. Slots are reused, instance ids are not.
 */
#include "engine/object/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 is never handed out
  std::vector<uint32_t> free;
  int64_t nextInstanceId = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Object::Object() {
  Table& table = TheTable();
  uint32_t index = 0;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  Slot& slot = table.slots[index];
  slot.object = this;
  // Raised on each reuse, so ids of the slot's former object no longer match.
  ++slot.generation;
  // After a wrap to 0 it skips to 1, because 0 means none.
  if (slot.generation == 0)
    slot.generation = 1;
  id_ = {index, slot.generation};
  instanceId_ = table.nextInstanceId++;
}

Object::~Object() {
  Table& table = TheTable();
  // The generation stays, so until reuse an old id matches but finds null.
  table.slots[id_.index].object = nullptr;
  table.free.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
  const Table& table = TheTable();
  if (id.generation == 0 || id.index >= table.slots.size())
    return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
