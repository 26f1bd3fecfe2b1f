#pragma once
#include "game/match/waiting_screen_omp.hpp"
#include "game/online/waiting_modal_controller.hpp"

namespace game {

// The strangers' waiting screen (overlay WaitingModalPanel): searches until every
// opponent is known, or gives up after WAITING_CHECK_MAXTIME seconds.
class WaitingModalControllerOMP : public WaitingModalController, public WaitingScreenOMP {
public:
    int WAITING_CHECK_MAXTIME = 60;

    void enablePlayersFound() override;
    // The room is complete: no way back any more.
    void disableBackButton() override;
    void setOppositeUserData(int slot, const std::string& user_u_f_name, const std::string& SpriteToLoad,
                             const std::string& online_login_type, const std::string& fb_name,
                             const std::string& fb_image, const std::string& is_fb_pic_updated) override;
    void onTimeOut();

    static constexpr const char* kWaitingCounter = "checkForTimeOut";

protected:
    void startWaiting() override;

private:
    engine::Routine checkForTimeOut();
};

}  // namespace game
