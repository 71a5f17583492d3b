#pragma once

#include <tuple>

#include "util/debug/Debug_Test.h"
#include "util/debug/PrintClass.h"

// The diagnostic channel. The plain operations are silent unless the running game's debug
// printing is on (QUORVIX_DEBUG_PRINT=1 in the environment, or SetEnabled); the Editor operations
// always write.
class Print {
 public:
  static bool Enabled();
  static void SetEnabled(bool on);

#define QUORVIX_PRINT_OP(Name)                \
  template <class... T>                       \
  static void Name(const T&... obj) {         \
    if (Enabled())                            \
      Debug_Test::Name(obj...);               \
  }                                           \
  template <class... T>                       \
  static void Name##Editor(const T&... obj) { \
    Debug_Test::Name(obj...);                 \
  }
  QUORVIX_PRINT_OP(Log)
  QUORVIX_PRINT_OP(Warning)
  QUORVIX_PRINT_OP(Error)
  QUORVIX_PRINT_OP(Green)
  QUORVIX_PRINT_OP(Pink)
  QUORVIX_PRINT_OP(Orange)
  QUORVIX_PRINT_OP(Red)
  QUORVIX_PRINT_OP(Purple)
  QUORVIX_PRINT_OP(Yellow)
  QUORVIX_PRINT_OP(Indigo)
  QUORVIX_PRINT_OP(Blue)
#undef QUORVIX_PRINT_OP

  // Object dumps: one object as itself, several as a list of them.
  template <class... T>
  static void LogClass(const T&... obj) {
    if (Enabled())
      LogClassEditor(obj...);
  }
  template <class... T>
  static void ErrorClass(const T&... obj) {
    if (Enabled())
      ErrorClassEditor(obj...);
  }
  template <class... T>
  static void LogClassEditor(const T&... obj) {
    PrintClass::Log(ClassArgs(obj...));
  }
  template <class... T>
  static void ErrorClassEditor(const T&... obj) {
    PrintClass::Error(ClassArgs(obj...));
  }

 private:
  template <class... T>
  static decltype(auto) ClassArgs(const T&... obj) {
    if constexpr (sizeof...(T) == 1) {
      return (obj, ...);
    } else {
      return std::forward_as_tuple(obj...);
    }
  }
};
