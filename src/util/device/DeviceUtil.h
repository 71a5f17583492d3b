#pragma once

#include <string>

// The device's identity, for stamping requests.
class DeviceUtil {
 public:
  static std::string DeviceIdentifier();
  static std::string DeviceModel();
};
