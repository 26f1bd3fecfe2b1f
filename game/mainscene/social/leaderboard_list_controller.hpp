#pragma once
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/shared/api_respone.hpp"

namespace game {

class MainSceneController;

// The leaderboard list: fetched once when the script first becomes active (once per scene
// load), one row per user in the reply's order.
class LeaderboardListController : public engine::Behaviour {
public:
    // Set in the scene.
    engine::GameObject* ParentPanel = nullptr;  // receives the rows
    engine::GameObject* LoadingContainer = nullptr;
    MainSceneController* mainSceneController = nullptr;  // found by type when unset

    void start() override;
    void getUsersMethod();
    void handleGetUsersResponse(const ApiRespone& response);
    void Populate(const std::vector<UserItem>& users);

private:
    void hideLoading();
};

}  // namespace game
