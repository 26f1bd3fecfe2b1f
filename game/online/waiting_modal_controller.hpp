#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

class MatchRoomClient;
class PlaySceneController;

// What both waiting screens share: the own slot, the three opponent slots with their
// avatar cycles, and the layout by player count. Set-up runs when the overlay first
// becomes active.
class WaitingModalController : public engine::Behaviour {
public:
    PlaySceneController* playSceneController = nullptr;
    engine::GameObject* MyAccountImage = nullptr;
    engine::GameObject* OppositePlayer1Image = nullptr;
    engine::GameObject* OppositePlayer2Image = nullptr;
    engine::GameObject* OppositePlayer3Image = nullptr;
    engine::GameObject* SearchingForButton = nullptr;
    engine::GameObject* OppositePlayer1ImageOuter = nullptr;
    engine::GameObject* OppositePlayer2ImageOuter = nullptr;
    engine::GameObject* OppositePlayer3ImageOuter = nullptr;
    engine::GameObject* MyAccountImageOuterHeading = nullptr;
    engine::GameObject* OppositePlayer1ImageHeading = nullptr;
    engine::GameObject* OppositePlayer2ImageHeading = nullptr;
    engine::GameObject* OppositePlayer3ImageHeading = nullptr;
    engine::GameObject* PlayersFoundText = nullptr;
    engine::GameObject* NoPlayersFoundText = nullptr;
    engine::GameObject* BackButton = nullptr;
    bool isUser2InitialDataSet = false;
    bool isUser3InitialDataSet = false;
    bool isUser4InitialDataSet = false;
    std::vector<std::string> AvatarImages;
    MatchRoomClient* m_orlaxo = nullptr;

    // Own slot; only the name and the texture are used.
    void setCurrentUserData(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                            const std::string& online_login_type, const std::string& fb_name,
                            const std::string& fb_image, const std::string& is_fb_pic_updated);
    // Seats "user2", "user3", "user4"; only the name and the texture are used.
    void setOppositeUser1Data(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                              const std::string& online_login_type, const std::string& fb_name,
                              const std::string& fb_image, const std::string& is_fb_pic_updated);
    void setOppositeUser2Data(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                              const std::string& online_login_type, const std::string& fb_name,
                              const std::string& fb_image, const std::string& is_fb_pic_updated);
    void setOppositeUser3Data(const std::string& user_u_f_name, const std::string& SpriteToLoad,
                              const std::string& online_login_type, const std::string& fb_name,
                              const std::string& fb_image, const std::string& is_fb_pic_updated);

    virtual void enablePlayersFound() = 0;

    // Names of the avatar cycles of slots 1 to 3.
    static constexpr std::array<const char*, 3> kAvatarCycles{
        "AnimateOppositeUser1Avatars", "AnimateOppositeUser2Avatars", "AnimateOppositeUser3Avatars"};

protected:
    void awake() override;
    // Set-up steps of one screen: before the avatar cycles start, and before the own slot.
    virtual void startWaiting() {}
    virtual void showRoom() {}
    void stopAvatarCycles();
    engine::GameObject* slotImage(int slot) const;
    static void setText(engine::GameObject* o, const std::string& text);
    static void setTexture(engine::GameObject* o, const std::string& texture);

private:
    engine::Routine animateAvatars(int slot);
    void fillSlot(int slot, const std::string& name, const std::string& texture);
    bool slotFlag(int slot) const;
    engine::GameObject* slotHeading(int slot) const;
    engine::GameObject* slotOuter(int slot) const;
};

}  // namespace game
