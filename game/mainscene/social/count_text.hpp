#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace game {

// A stored or received count: its decimal value, or 0 (logged under `what`) for any other text.
int32_t countOrZero(engine::Log& log, std::string_view what, std::string_view text);
// The same for a count sent as a 64-bit integer (the leaderboard's).
int64_t wideCountOrZero(engine::Log& log, std::string_view what, std::string_view text);

}  // namespace game
