#include "game/mainscene/social/count_text.hpp"

#include "engine/log.hpp"
#include "game/shared/decimal_integer.hpp"

namespace game {

int32_t countOrZero(engine::Log& log, std::string_view what, std::string_view text) {
    if (auto value = decimalInteger(text)) return *value;
    log.write(std::string(what) + ": not a count, taken as 0: \"" + std::string(text) + "\"");
    return 0;
}

}  // namespace game
