#pragma once
#include <cmath>

namespace engine {

// The earlier of two due times. A due time that is not a number says the next frame must
// run, so it wins whichever side it is on.
inline double earlierDue(double a, double b) { return a < b || std::isnan(a) ? a : b; }

}  // namespace engine
