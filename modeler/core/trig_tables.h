// The rotating view's whole-degree sine and cosine tables: 128 x sin and
// 128 x cos rounded half away from zero, and the lookup by an angle reduced
// with the truncating remainder (so -359..359).
#pragma once

#include <cstdint>

#include "modeler/core/model_store.h"

namespace grani {

void fillTrigTables(TrigTable& sinTable, TrigTable& cosTable);

inline int16_t lookUpDegrees(const TrigTable& table, int32_t angle) { return table[angle % 360]; }

}  // namespace grani
