#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// The JSON value as a T when T holds it: for an integral T a whole number (not a fraction) within
// T's range, for a floating T any finite number within T's range; nothing otherwise. A plain get
// would wrap an integer that does not fit, and a double beyond float's range does not convert at
// all (undefined behaviour).
template <class T>
std::optional<T> JsonNumberAs(const nlohmann::json& value) {
  if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned()) {
      const uint64_t n = value.get<uint64_t>();
      if (n <= static_cast<uint64_t>(std::numeric_limits<T>::max()))
        return static_cast<T>(n);
    } else if (value.is_number_integer()) {
      const int64_t n = value.get<int64_t>();
      if (std::cmp_greater_equal(n, std::numeric_limits<T>::min()) &&
          std::cmp_less_equal(n, std::numeric_limits<T>::max())) {
        return static_cast<T>(n);
      }
    }
    return std::nullopt;
  } else {
    static_assert(std::is_floating_point_v<T>);
    if (!value.is_number())
      return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return std::nullopt;
    return static_cast<T>(d);
  }
}

}  // namespace engine
