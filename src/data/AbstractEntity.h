#pragma once

#include <cstdint>

// Base of every table row: the row's id, from the column "Id".
struct AbstractEntity {
  int32_t Id = 0;
};
