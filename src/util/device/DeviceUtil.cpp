/*
 * Forwards both identity queries to the engine's AppFacts and keeps no copy here.
 */
#include "util/device/DeviceUtil.h"

#include "engine/app/AppFacts.h"

std::string DeviceUtil::DeviceIdentifier() {
  return engine::AppFacts::DeviceId();
}

std::string DeviceUtil::DeviceModel() {
  return engine::AppFacts::DeviceModel();
}
