#pragma once
#include <string_view>

namespace game {

// The kind of match ("gameType"): against the computer ("vsComp"), on one device ("vsUser"),
// or online, with anyone ("OMP") or with friends ("PWF").
class GameType {
public:
    static bool isOnline(std::string_view gameType);
};

}  // namespace game
