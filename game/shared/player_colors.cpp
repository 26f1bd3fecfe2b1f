/*
 * Looks up a colour's name, tint and sprite path by its index in two parallel tables; indexOf goes
 * the other way, from name to index.
 */
#include "game/shared/player_colors.hpp"

namespace game {

namespace {

// Entry order must match kTints, and the names also form sprite paths.
constexpr std::string_view kNames[4] = {"red", "blue", "green", "yellow"};
constexpr engine::Color kTints[4] = {engine::Color::red(), engine::Color::cyan(), engine::Color::green(),
                                     engine::Color::yellow()};

}  // namespace

// The index is not checked, so a -1 from indexOf must be caught before it gets here.
std::string_view PlayerColors::name(int colour) { return kNames[colour]; }

int PlayerColors::indexOf(std::string_view name) {
    for (int c = 0; c < 4; ++c)
        if (kNames[c] == name) return c;
    return -1;
}

engine::Color PlayerColors::tint(int colour) { return kTints[colour]; }

std::string PlayerColors::sprite(int colour, std::string_view suffix) {
    std::string path = "Sprites/";
    path.append(kNames[colour]).append(suffix);
    return path;
}

}  // namespace game
