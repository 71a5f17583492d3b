/*
 * Gives each object a slot in its world's handle table when constructed and frees the slot when
 * destroyed, so handles stop finding it.
 */
#include "engine/object/Object.h"

#include "engine/app/Context.h"

namespace engine {

void ObjectTable::End(ObjectTable* table) {
  delete table;
}

Object::Object() {
  Context& context = Context::Running();
  table_ = context.Make(context.objects).table;
  ObjectTable& table = *table_.Get();
  uint32_t index = 0;
  if (!table.free_.empty()) {
    index = table.free_.back();
    table.free_.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots_.size());
    table.slots_.emplace_back();
  }
  ObjectTable::Slot& slot = table.slots_[index];
  slot.object = this;
  ++slot.generation;
  // The generation rises on each reuse, so handles to the slot's former object no longer match. 0
  // means none, so a wrapped counter moves on to 1.
  if (slot.generation == 0)
    slot.generation = 1;
  id_ = {index, slot.generation};
  instanceId_ = table.nextInstanceId_++;
}

Object::~Object() {
  ObjectTable& table = *table_.Get();
  table.slots_[id_.index].object = nullptr;
  table.free_.push_back(id_.index);
}

}  // namespace engine
