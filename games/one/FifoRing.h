#pragma once
// The shooters' pools name the engine's ring as their own.
#include "engine/object/FifoRing.h"

namespace games::one {
using engine::FifoRing;
}  // namespace games::one
