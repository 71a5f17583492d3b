/*
 * Joins a list of values into one string and sends it to the engine log as a single line. The
 * plain operations differ in log level, while the coloured ones wrap the same joined text in a tag
 * through ColorMarkup. Values are formatted by their stream output operator, so a type without one
 * does not compile here.
 */
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "util/text/ColorMarkup.h"

// Writes diagnostic lines, some in colour mark-up, to the engine's console.
class Debug_Test {
 public:
  // Each object's text after four spaces, in order.
  template <class... T>
  static std::string GetParamsStr(const T&... obj) {
    // The values 1 and "a" give four spaces, 1, four spaces, a. With no arguments the result is
    // empty, and the callers still log that empty line.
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

  // The coloured operations log at info level, Red included: a colour does not raise the severity.
  template <class... T>
  static void Green(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Green));
  }
  template <class... T>
  static void Pink(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Pink));
  }
  template <class... T>
  static void Orange(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Orange));
  }
  template <class... T>
  static void Red(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Red));
  }
  template <class... T>
  static void Purple(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Purple));
  }
  template <class... T>
  static void Yellow(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Yellow));
  }
  template <class... T>
  static void Indigo(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Indigo));
  }
  template <class... T>
  static void Blue(const T&... obj) {
    engine::Log::Info(ColorMarkup::Tag(GetParamsStr(obj...), ColorType::Blue));
  }
};
