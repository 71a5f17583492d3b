#pragma once

// Hooks of a pooled node: a component implementing this is told each time its node is handed out
// by PoolMgr (Spawn) and each time it goes back (Unspawn), so it can reset its own state.
class IReuse {
 public:
  virtual ~IReuse() = default;
  virtual void Spawn() = 0;
  virtual void Unspawn() = 0;
};
