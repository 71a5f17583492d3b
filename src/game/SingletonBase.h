#pragma once

// What the game calls on each plain manager: Init once it is stored in the game, Uninit when the
// game ends (before any part ends).
class SingletonBase {
 public:
  SingletonBase(const SingletonBase&) = delete;
  SingletonBase& operator=(const SingletonBase&) = delete;

  virtual void Init() {}
  virtual void Uninit() {}

 protected:
  SingletonBase() = default;
  virtual ~SingletonBase() = default;
};
