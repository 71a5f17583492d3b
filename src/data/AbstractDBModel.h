#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data/AbstractEntity.h"
#include "data/GameDataTableParser.h"
#include "engine/log/Log.h"
#include "game/Game.h"

// A table's place in the game: the loaded model, or why the last load failed.
template <class T>
struct TableSlot {
  std::unique_ptr<T> model;
  std::string loadError;
};

// A read-only table, loaded from "Data/" + FileName() on first use and kept while the game runs,
// in the Game field that T names in kInGame. T is the model class itself (it befriends this
// base so only Instance creates it); P is its row record. Main thread only.
template <class T, class P>
class AbstractDBModel {
  static_assert(std::is_base_of_v<AbstractEntity, P>, "a row record derives from AbstractEntity");

 public:
  virtual ~AbstractDBModel() = default;
  AbstractDBModel(const AbstractDBModel&) = delete;
  AbstractDBModel& operator=(const AbstractDBModel&) = delete;

  // The current game's model. When its table cannot be loaded the error log says why and the
  // result is null; no model is kept, so the next call tries to load again.
  static T* Instance();
  // Why the table cannot be trusted, naming its file: it cannot be loaded, it is damaged (a read
  // that filled in cells its bytes do not hold) or it has no rows; nothing when it loaded whole.
  // Loads it when it is not loaded yet.
  static std::optional<std::string> Damage();
  // The table's file held every cell and at least one row: rules that judge stored data against
  // it (a repair) may trust it.
  bool Whole() const { return damage_.empty(); }

  // Every row in file order.
  const std::vector<P>& GetList() const { return m_List; }
  // The row with this id (the later one when two rows share it), or null.
  const P* Get(int32_t id) const;

 protected:
  AbstractDBModel() = default;
  virtual std::string FileName() const = 0;
  // One record from the reader's current row.
  virtual P MakeEntity(const GameDataTableParser& parse) const = 0;

 private:
  static TableSlot<T>& Slot() { return Game::Current().Made(T::kInGame); }
  bool Load(std::string& error);

  std::string damage_;
  std::vector<P> m_List;
  std::unordered_map<int32_t, size_t> m_Dic;
};

template <class T, class P>
T* AbstractDBModel<T, P>::Instance() {
  TableSlot<T>& slot = Slot();
  if (slot.model)
    return slot.model.get();
  std::unique_ptr<T> model(new T());
  std::string error;
  if (!model->Load(error)) {
    engine::Log::Error(error);
    slot.loadError = error;
    return nullptr;
  }
  slot.model = std::move(model);
  return slot.model.get();
}

template <class T, class P>
std::optional<std::string> AbstractDBModel<T, P>::Damage() {
  if (const T* model = Instance())
    return model->Whole() ? std::nullopt : std::optional(model->damage_);
  return Slot().loadError;
}

template <class T, class P>
const P* AbstractDBModel<T, P>::Get(int32_t id) const {
  const auto it = m_Dic.find(id);
  return it == m_Dic.end() ? nullptr : &m_List[it->second];
}

template <class T, class P>
bool AbstractDBModel<T, P>::Load(std::string& error) {
  GameDataTableParser parse("Data/" + FileName());
  if (parse.Failed()) {
    error = parse.Error();
    return false;
  }
  for (; !parse.Eof(); parse.Next()) {
    m_List.push_back(MakeEntity(parse));
    m_Dic[m_List.back().Id] = m_List.size() - 1;
  }
  damage_ = parse.Damage();
  if (damage_.empty() && m_List.empty())
    damage_ = "table \"" + parse.Name() + "\" has no rows";
  parse.Dispose();
  return true;
}
