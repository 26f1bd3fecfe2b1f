#include "engine/clock.hpp"

namespace engine {

Clock::Clock(bool isVirtual, double step) : virtual_(isVirtual), step_(step), origin_(std::chrono::steady_clock::now()) {}

double Clock::realTime() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }


}  // namespace engine
