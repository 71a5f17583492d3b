#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Whether `doc` is an object whose keys are all among `known`: an error text naming the first
// stranger, empty when it is.
std::string CheckKeys(const nlohmann::json& doc, std::initializer_list<std::string_view> known);

}  // namespace engine
