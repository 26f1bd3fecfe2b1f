#include "game/online/waiting_modal_controller.hpp"

namespace game {

void WaitingModalController::setCurrentUserData(const std::string&, const std::string&, const std::string&,
                                                const std::string&, const std::string&, const std::string&) {}
void WaitingModalController::setOppositeUser1Data(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&, const std::string&) {}
void WaitingModalController::setOppositeUser2Data(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&, const std::string&) {}
void WaitingModalController::setOppositeUser3Data(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&, const std::string&) {}
void WaitingModalController::awake() {}
void WaitingModalController::stopAvatarCycles() {}

}  // namespace game
