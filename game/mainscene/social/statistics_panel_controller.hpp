#pragma once
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/mainscene/menus/social_screens.hpp"

namespace game {

class MainSceneController;

// The statistics panel: the player's own figures, read from the store. It never writes
// the tallies; the results screen counts them.
class StatisticsPanelController : public engine::Behaviour, public StatisticsScreen {
public:
    // Set in the scene.
    MainSceneController* mainSceneController = nullptr;  // found by type when unset
    engine::GameObject* username = nullptr;
    engine::GameObject* u_profile_pic = nullptr;
    engine::GameObject* totalWinsVsCompText = nullptr;
    engine::GameObject* totalLossesVsCompText = nullptr;
    engine::GameObject* totalWinsVsOMPText = nullptr;
    engine::GameObject* totalLossesVsOMPText = nullptr;
    engine::GameObject* CoinsMainText = nullptr;
    engine::GameObject* DiamondsMainText = nullptr;
    engine::GameObject* imageLoader = nullptr;

    void awake() override;
    void setStatistics() override;
    // Avatar and display name from the store.
    void updateUserinfo() override;
};

}  // namespace game
