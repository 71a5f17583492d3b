#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

// Writes diagnostic lines, some in colour mark-up, to the engine's console.
class Debug_Test {
 public:
  // Each object's text after four spaces, in order.
  template <class... T>
  static std::string GetParamsStr(const T&... obj) {
    std::ostringstream out;
    ((out << "    " << obj), ...);
    return out.str();
  }

  template <class... T>
  static void Log(const T&... obj) {
    engine::Log::Info(GetParamsStr(obj...));
  }
  template <class... T>
  static void Warning(const T&... obj) {
    engine::Log::Warning(GetParamsStr(obj...));
  }
  template <class... T>
  static void Error(const T&... obj) {
    engine::Log::Error(GetParamsStr(obj...));
  }

  template <class... T>
  static void Green(const T&... obj) {
    Colored("#04FF10FF", GetParamsStr(obj...));
  }
  template <class... T>
  static void Pink(const T&... obj) {
    Colored("#FF04C4FF", GetParamsStr(obj...));
  }
  template <class... T>
  static void Orange(const T&... obj) {
    Colored("#FFA500", GetParamsStr(obj...));
  }
  template <class... T>
  static void Red(const T&... obj) {
    Colored("#FF0000", GetParamsStr(obj...));
  }
  template <class... T>
  static void Purple(const T&... obj) {
    Colored("purple", GetParamsStr(obj...));
  }
  template <class... T>
  static void Yellow(const T&... obj) {
    Colored("yellow", GetParamsStr(obj...));
  }
  template <class... T>
  static void Indigo(const T&... obj) {
    Colored("#00DFFF", GetParamsStr(obj...));
  }
  template <class... T>
  static void Blue(const T&... obj) {
    Colored("blue", GetParamsStr(obj...));
  }

 private:
  static void Colored(std::string_view color, const std::string& text);
};
