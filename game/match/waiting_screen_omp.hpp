#pragma once
#include <string>

namespace game {

// What the match needs of the strangers' waiting screen. The waiting screen's script
// implements it and the match finds it by type.
class WaitingScreenOMP {
public:
    virtual ~WaitingScreenOMP() = default;
    virtual void disableBackButton() = 0;
    virtual void enablePlayersFound() = 0;
    // Shows an opponent in slot 1..3 (setOppositeUser1Data .. setOppositeUser3Data).
    virtual void setOppositeUserData(int slot, const std::string& user_u_f_name, const std::string& SpriteToLoad,
                                     const std::string& online_login_type, const std::string& fb_name,
                                     const std::string& fb_image, const std::string& is_fb_pic_updated) = 0;
};

}  // namespace game
