/*
 * Turns count text into numbers, giving 0 and a log line when the text does not parse, so callers
 * can carry on without a check.
 */
#include "game/mainscene/social/count_text.hpp"

#include "engine/log.hpp"
#include "game/shared/decimal_integer.hpp"

namespace game {

namespace {

int64_t zeroLogged(engine::Log& log, std::string_view what, std::string_view text) {
    // The quotes keep an empty text visible in the log.
    log.write(std::string(what) + ": not a count, taken as 0: \"" + std::string(text) + "\"");
    return 0;
}

}  // namespace

int32_t countOrZero(engine::Log& log, std::string_view what, std::string_view text) {
    if (auto value = decimalInteger(text)) return *value;
    // The narrowing loses nothing, as zeroLogged returns only 0.
    return static_cast<int32_t>(zeroLogged(log, what, text));
}

int64_t wideCountOrZero(engine::Log& log, std::string_view what, std::string_view text) {
    if (auto value = decimalInteger64(text)) return *value;
    return zeroLogged(log, what, text);
}

}  // namespace game
