#pragma once

// The base of every plain manager: one process-wide instance of T (which derives from
// Singleton<T>), made on first access. Main thread only.
//
//   class DataMgr : public Singleton<DataMgr> { ... void Init() override; };
//   DataMgr::Instance().AddGold(5);
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  // Makes the instance on first access and then calls its Init. The instance is stored before
  // Init runs, so an Init that reads Instance gets it and does not recurse.
  static T& Instance() {
    if (_instance == nullptr) {
      _instance = new T();
      _instance->Init();
    }
    return *_instance;
  }

  // Forces creation now.
  static void Create() { Instance(); }

  // Calls Uninit and forgets the instance; the next Instance makes a new one and calls Init.
  static void Destroy() {
    if (_instance == nullptr)
      return;
    T* instance = _instance;
    instance->Uninit();
    _instance = nullptr;
    delete instance;
  }

  virtual void Init() {}
  virtual void Uninit() {}

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;

 private:
  // Never destroyed at exit: managers live to the end of the process.
  static inline T* _instance = nullptr;
};
