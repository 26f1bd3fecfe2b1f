#pragma once
#include <array>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// A colour picker: ticks on red, blue, green and yellow, the colour in "playingUserColor"
// and the picker's mode in "gameType". Each mode has its own class, told apart by its tags.
class ColourPicker : public engine::Behaviour {
public:
    engine::GameObject* checkImageRed = nullptr;
    engine::GameObject* checkImageBlue = nullptr;
    engine::GameObject* checkImageGreen = nullptr;
    engine::GameObject* checkImageYellow = nullptr;
    bool isDefaultSet = false;

    void awake() override;
    void update() override;
    bool needsEveryFrame() const override { return !isDefaultSet; }

    void initializeColorItems();
    void selectCurrentCheckbox(engine::GameObject& image);

    // The colour its ticks show, written again with the mode when a match starts.
    const std::string& shownColour() const { return shown_; }
    void writeShownChoice();

protected:
    ColourPicker(std::array<const char*, 4> optionTags, std::array<const char*, 4> tickTags, const char* gameType)
        : optionTags_(optionTags), tickTags_(tickTags), gameType_(gameType) {}

private:
    void show(int index);
    std::array<const char*, 4> optionTags_;
    std::array<const char*, 4> tickTags_;
    const char* gameType_;
    std::string shown_ = "red";
};

class OMPSelectColor final : public ColourPicker {
public:
    OMPSelectColor()
        : ColourPicker({"redOMP", "blueOMP", "greenOMP", "yellowOMP"},
                       {"checkImageRedOMP", "checkImageBlueOMP", "checkImageGreenOMP", "checkImageYellowOMP"}, "OMP") {}
};

class PWFSelectColor final : public ColourPicker {
public:
    PWFSelectColor()
        : ColourPicker({"redPWF", "bluePWF", "greenPWF", "yellowPWF"},
                       {"checkImageRedPWF", "checkImageBluePWF", "checkImageGreenPWF", "checkImageYellowPWF"}, "PWF") {}
};

class VsCompSelectColor final : public ColourPicker {
public:
    VsCompSelectColor()
        : ColourPicker({"redvsComp", "bluevsComp", "greenvsComp", "yellowvsComp"},
                       {"checkImageRedvsComp", "checkImageBluevsComp", "checkImageGreenvsComp", "checkImageYellowvsComp"},
                       "vsComp") {}
};

class LocalMultiplayerSelectColor final : public ColourPicker {
public:
    LocalMultiplayerSelectColor()
        : ColourPicker({"redLM", "blueLM", "greenLM", "yellowLM"},
                       {"checkImageRedLM", "checkImageBlueLM", "checkImageGreenLM", "checkImageYellowLM"}, "vsUser") {}
};

}  // namespace game
