#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/match/match_results.hpp"

namespace game {

class PanelOpener2;
class PlaySceneController;

// The results panel: fills one of its three layouts once, on the panel's first
// activation, counts the win or loss, credits the local player's online prize and
// decides when the menu button shows. Also shares a recommendation of the game.
class WinnerModalController : public engine::Behaviour, public MatchResults {
public:
    // Set in the scene.
    engine::GameObject* WinnerPanelOnlineGame = nullptr;
    engine::GameObject* WinnerPanelLMP = nullptr;
    engine::GameObject* WinnerPanelComp = nullptr;
    engine::GameObject* RoomCodeText = nullptr;
    engine::GameObject* TopContainer4POnlineGame = nullptr;
    engine::GameObject* User1ResultOnlineGame = nullptr;
    engine::GameObject* User2ResultOnlineGame = nullptr;
    engine::GameObject* User3ResultOnlineGame = nullptr;
    engine::GameObject* User4ResultOnlineGame = nullptr;
    engine::GameObject* User1ProfilePicOnlineGame = nullptr;
    engine::GameObject* User2ProfilePicOnlineGame = nullptr;
    engine::GameObject* User3ProfilePicOnlineGame = nullptr;
    engine::GameObject* User4ProfilePicOnlineGame = nullptr;
    engine::GameObject* User1NameOnlineGame = nullptr;
    engine::GameObject* User2NameOnlineGame = nullptr;
    engine::GameObject* User3NameOnlineGame = nullptr;
    engine::GameObject* User4NameOnlineGame = nullptr;
    engine::GameObject* WinningCoinsAmountOnlineGame = nullptr;
    engine::GameObject* User2ResultOnlineGameForWinner2 = nullptr;
    engine::GameObject* CrownImage2 = nullptr;
    engine::GameObject* User2ProfilePicOnlineGameWinner2 = nullptr;
    engine::GameObject* User2NameOnlineGameWinner2 = nullptr;
    engine::GameObject* WinningCoinsAmountWinner2 = nullptr;
    engine::GameObject* LooserMainUser1 = nullptr;
    engine::GameObject* LooserMainUser2 = nullptr;
    engine::GameObject* LooserMainUser3 = nullptr;
    engine::GameObject* LooserMainUse4 = nullptr;
    engine::GameObject* TopContainer4PLMP = nullptr;
    engine::GameObject* User1ProfilePicLMP = nullptr;
    engine::GameObject* User2ProfilePicLMP = nullptr;
    engine::GameObject* User3ProfilePicLMP = nullptr;
    engine::GameObject* User4ProfilePicLMP = nullptr;
    engine::GameObject* User1NameLMP = nullptr;
    engine::GameObject* User2NameLMP = nullptr;
    engine::GameObject* User3NameLMP = nullptr;
    engine::GameObject* User4NameLMP = nullptr;
    engine::GameObject* TopContainer4PLMPTeamGame = nullptr;
    engine::GameObject* User1ProfilePicLMPTeam = nullptr;
    engine::GameObject* User2ProfilePicLMPTeam = nullptr;
    engine::GameObject* User3ProfilePicLMPTeam = nullptr;
    engine::GameObject* User4ProfilePicLMPTeam = nullptr;
    engine::GameObject* User1NameLMPTeam = nullptr;
    engine::GameObject* User2NameLMPTeam = nullptr;
    engine::GameObject* User3NameLMPTeam = nullptr;
    engine::GameObject* User4NameLMPTeam = nullptr;
    engine::GameObject* User1ResultLMPTeam = nullptr;
    engine::GameObject* User2ResultLMPTeam = nullptr;
    engine::GameObject* User3ResultLMPTeam = nullptr;
    engine::GameObject* User4ResultLMPTeam = nullptr;
    engine::GameObject* WinnerHeading = nullptr;
    engine::GameObject* WinsTextMain = nullptr;
    engine::GameObject* LossesTextMain = nullptr;

    // State.
    double winnerAmount = 0;
    double winnerAmount2 = 0;
    std::string winnerType = "none";
    bool isCreditingCoins = false;
    bool isProcessing = false;
    bool isFocus = true;
    PlaySceneController* playSceneController = nullptr;
    PanelOpener2* panelOpener2 = nullptr;

    void start() override;
    void onApplicationFocus(bool focused) override { isFocus = focused; }

    // Credits the local player's prize of kind "winner1" or "winner2".
    void creditCoinsMethod(const std::string& winnerType);
    void ShareText() override;
    void ShareTextInAnroid();

    // The seats of an online match in row order: the first winner, the second winner
    // when there is one, then the seats in play that did not win, ascending. Empty when
    // the winners are not seats in play. localPosition: the local member's room index
    // (three players).
    static std::vector<std::string> onlineRowSeats(int numOfPlayers, int localPosition, const std::string& winner1,
                                                   const std::string& winner2);
    // The seats in play of an online match, ascending.
    static std::vector<std::string> onlineSeatsInPlay(int numOfPlayers, int localPosition);

private:
    void setUpSharedDevice();
    void setUpAgainstComputer();
    void setUpOnline(int numOfPlayers, const std::string& gameType);
    int localRoomPosition() const;
    void showSeat(const std::string& seat, engine::GameObject* picture, engine::GameObject* name);
    void creditEnded(bool credited);
};

}  // namespace game
