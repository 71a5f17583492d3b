#pragma once

// The five callbacks of UpdateMgr, one interface each. An object registers with the matching
// Add operation of UpdateMgr; when it is destroyed it leaves every list it is in by itself.

class IFrameUpdate {
 public:
  virtual ~IFrameUpdate();
  // Every frame; `dt` is the scaled frame delta in seconds.
  virtual void FrameUpdate(float dt) = 0;
};

// Every 0.2 s of game time (the name notwithstanding).
class IHalfSecondUpdate {
 public:
  virtual ~IHalfSecondUpdate();
  virtual void HalfSecondUpdate() = 0;
};

class ISecondUpdate {
 public:
  virtual ~ISecondUpdate();
  virtual void SecondUpdate() = 0;
};

class IMinuteUpdate {
 public:
  virtual ~IMinuteUpdate();
  virtual void MinuteUpdate() = 0;
};

class IHourUpdate {
 public:
  virtual ~IHourUpdate();
  virtual void HourUpdate() = 0;
};
