#pragma once
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// The pass-and-play choice of every player for himself ("single") or two teams ("team"):
// ticks, the option buttons' interactable state, "singleOrTeamGameType"; always four players.
class LocalMultiplayerGameType : public engine::Behaviour {
public:
    engine::GameObject* checkImageSingleGameType = nullptr;
    engine::GameObject* checkImageTeamGameType = nullptr;
    engine::GameObject* singleGameTypeButtonImage = nullptr;
    engine::GameObject* teamGameTypeButtonImage = nullptr;
    engine::GameObject* singleGameTypeText = nullptr;
    engine::GameObject* teamGameTypeText = nullptr;
    bool isDefaultSet = false;

    void awake() override;  // finds its objects and writes "single"
    void update() override;
    bool needsEveryFrame() const override { return !isDefaultSet; }

    void initializeItems();
    void selectCurrentCheckbox(engine::GameObject& image);

    const std::string& shownChoice() const { return shown_; }
    void writeShownChoice();

private:
    void show(bool single);
    std::string shown_ = "single";
};

}  // namespace game
