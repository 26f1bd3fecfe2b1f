#pragma once
#include "game/online/waiting_modal_controller.hpp"

namespace game {

// The strangers' waiting screen (overlay WaitingModalPanel): searches until every
// opponent is known, or gives up after WAITING_CHECK_MAXTIME seconds.
class WaitingModalControllerOMP : public WaitingModalController {
public:
    int WAITING_CHECK_MAXTIME = 60;

    void enablePlayersFound() override;
    // The room is complete: no way back any more.
    void disableBackButton();
    void onTimeOut();

    static constexpr const char* kWaitingCounter = "checkForTimeOut";

protected:
    void startWaiting() override;

private:
    engine::Routine checkForTimeOut();
};

}  // namespace game
