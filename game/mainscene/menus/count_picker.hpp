#pragma once
#include <array>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// A player-count picker: ticks on the 2, 3 and 4 player options, the count in "numOfPlayers".
// Each mode has its own class, told apart by the tags of its options and ticks.
class CountPicker : public engine::Behaviour {
public:
    engine::GameObject* checkImage2P = nullptr;
    engine::GameObject* checkImage3P = nullptr;
    engine::GameObject* checkImage4P = nullptr;
    bool isDefaultSet = false;

    void awake() override;   // the ticks, found by tag in this picker's objects
    void update() override;  // the default, once
    bool needsEveryFrame() const override { return !isDefaultSet; }

    void initializePlayersItems();
    void selectCurrentCheckbox(engine::GameObject& image);

    // The count its ticks show, and that count written again (with "none" as the team
    // choice for the suffixed pickers) when a match starts from this picker's panel.
    int shownCount() const { return shown_; }
    void writeShownChoice();

protected:
    CountPicker(std::array<const char*, 3> optionTags, std::array<const char*, 3> tickTags, bool writesNone)
        : optionTags_(optionTags), tickTags_(tickTags), writesNone_(writesNone) {}

private:
    void show(int count);
    std::array<const char*, 3> optionTags_;
    std::array<const char*, 3> tickTags_;
    bool writesNone_;
    int shown_ = 2;
};

class OMPSelectPlayer final : public CountPicker {
public:
    OMPSelectPlayer() : CountPicker({"2POMP", "3POMP", "4POMP"}, {"checkImage2POMP", "checkImage3POMP", "checkImage4POMP"}, true) {}
};

class PWFSelectPlayer final : public CountPicker {
public:
    PWFSelectPlayer() : CountPicker({"2PPWF", "3PPWF", "4PPWF"}, {"checkImage2PPWF", "checkImage3PPWF", "checkImage4PPWF"}, true) {}
};

class VsCompSelectPlayers final : public CountPicker {
public:
    VsCompSelectPlayers()
        : CountPicker({"2PvsComp", "3PvsComp", "4PvsComp"},
                      {"checkImage2PvsComp", "checkImage3PvsComp", "checkImage4PvsComp"}, true) {}
};

// The pass-and-play count picker: its tags carry no suffix and it writes only the count.
class CustomCheckBoxController final : public CountPicker {
public:
    CustomCheckBoxController() : CountPicker({"2P", "3P", "4P"}, {"checkImage2P", "checkImage3P", "checkImage4P"}, false) {}
};

}  // namespace game
