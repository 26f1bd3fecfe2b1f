#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"
#include "game/match/board_fields.hpp"
#include "game/match/hit_rect.hpp"
#include "game/match/match_board.hpp"
#include "game/match/match_commands.hpp"
#include "game/match/match_keys.hpp"
#include "game/shared/player.hpp"

namespace game {

class GameController;
class MatchRoomClient;
class MatchTokenMover;
class PanelOpener2;

// The match controller of the play scene: set-up of the board and seats, the turn cycle
// and the choice of the tokens that may move after a roll.
class PlaySceneController : public MatchBoard, public BoardFields {
public:
    void start() override;

    // --- set-up and shared operations ---
    void setTeams();
    void disableAllAnimations();
    void setColors();

    // --- turn cycle ---
    void updateTurn();
    engine::Routine delayForUpdatingTurn();
    void delayUpdateTurn();
    void checkAutoMovementForComp();
    // The end of a local roll on the board: the timer stopped, the dice locked, pending displays stopped.
    void disableAllDices();
    void disableDicesWithoutActivation();
    void changeTurn();
    void changeTurnMain();
    void setPrevTurnAndScores();

    // The one way rolls, moves and turn changes enter the match, and messages leave it.
    MatchCommands& commands() { return commands_; }
    // The match's store keys, resolved on first use.
    const MatchKeys& keys() const;

    // --- online seats ---
    std::string getOnlineTurnForUser3Players(const std::string& turnForParticipantId);
    std::string getOnlineTurnForUser4Players(const std::string& turnForParticipantId);
    // Their seat as a number 1..4, for 3 or 4 `players`.
    int onlineSeatNumber(const std::string& participantId, int players);
    // The same, given the room's member list.
    int onlineSeatNumber(const std::vector<std::string>& members, const std::string& participantId, int players) const;
    // Whether members sit by their places in the room: in online play with a room client;
    // otherwise everyone sits at seat 1.
    bool seatsByRoom() const;
    void CheckingKestovaOMP();
    void delayForCheckingKestovaPWF();
    engine::Routine delayForInitializingServer();
    // The first turn of an online room once seated: the first member plays first.
    void setInitialTurn();
    void SetInitialTurnOrlaxo();
    // The room client's leave, and the friends' creator's start ("start_game"), when online.
    void leaveRoom();
    void startGame();

    // --- start of online play (play_scene_online.cpp) ---
    // Restarts the one start delay: its first call waits 1 s, a call during that wait plays
    // at once, a call after play has started does nothing.
    void startDelayBeforePlayingGame();
    engine::Routine delayBeforePlayingGame();
    // Closes the waiting overlay, starts the turn timer and debits the stake; once a match.
    void startPlayingGame();
    // This device is out of the room before play started here: a start still on its way
    // begins nothing (no play, no debit). Nothing once play has started.
    void callOffMatch();
    void debitCoinsMethod();
    // Forwarders to the room client, online only.
    void SendInitialDataMessage();
    void SendMessageDiecRoll();
    void SendRealTimeChangeTurnUpdates(const std::string& user);
    void SendMessagePlayerMovement(const Player& currentPlayer, int steps, const std::string& movement_type);
    void SendWinnerModalRealTimeMessage(const std::string& user);

    // --- online turn timer ---
    engine::Routine autoMoveTimer(std::function<void()> onTimeOutRes);
    void stopAutoMoveTimer();
    // Stops the turn timer and starts it anew for the turn now shown.
    void restartAutoMoveTimer();
    void onAutoMoveTimeOut();
    void clearAutoMoveTimerBars();
    void hideTimeOutStripe();
    engine::Routine delayForAnimationToStop(engine::GameObject* panel);
    engine::Routine delayForAnimationToStop2(engine::GameObject* panel);
    // The banner's animation stops 0.25 s in; it closes `hideAfter` later.
    engine::Routine stopBannerAnimation(engine::GameObject* panel, float hideAfter);
    engine::Routine delayForClosingPanel(engine::GameObject* panel);

    // --- move choice ---
    void ActivatePlayers();
    bool checkAndActivateNonEntryLinePlayers(engine::Vec3 playerCurrentPosition, int diceScore,
                                             engine::Button& playerButton, Player& currentPlayer);
    bool checkAndActivateEntryLinePlayer(engine::Vec3 playerCurrentPosition, int diceScore,
                                         engine::Button& playerButton, Player& currentPlayer);
    void checkAndActivateAndMoveEntryLinePlayer(engine::Vec3 playerCurrentPosition, int diceScore,
                                                engine::Button& playerButton, MatchTokenMover* playerController,
                                                Player& currentPlayer);
    void checkActivateMoveNonEntryLineComp(engine::Vec3 playerCurrentPosition, int diceScore,
                                           engine::Button& playerButton, Player& currentPlayer,
                                           MatchTokenMover* playerController);
    std::string getAfterMovePositionAndLogicForComp(const Player& currentPlayerToCheck, int score);

    // How a chosen move reaches the token mover; empty: the mover's moveByRoll as the computer's.
    std::function<void(MatchTokenMover*, engine::Button&)> moveRequest;

    // --- family accessors (seat 1..4) ---
    engine::GameObject* autoMoveBar(int seat) const;
    bool realUserLeft(int seat) const;

    // --- the board as the die and the token mover reach it ---
    BoardFields& board() override { return *this; }
    void enterRoll(int seat, Origin origin) override { commands_.roll(seat, origin); }
    void rollStarted() override;
    void rollEnded(int seat, Origin origin) override { commands_.rollEnded(seat, origin); }
    void enterMove(MatchTokenMover& mover, engine::Button& token, TokenMove move, Origin origin) override {
        commands_.move(mover, token, move, origin);
    }
    void moveEnded(Origin origin) override { commands_.moveEnded(origin); }
    int playersLeft() const override;
    void matchEnded() override { OpenWinnerModal("userLost"); }

    // --- player pictures (play_scene_controller_pictures.cpp) ---
    // The avatar picture of an avatar id ("Avatars/default_user" for an unknown id).
    std::string getTextureToLoad(const std::string& user_profile_picture);
    std::string getSpriteRoLoad(const std::string& user_profile_picture);
    // Downloads a picture into the raw image (texture) or image (sprite) of `u_profile_pic1`.
    void DownloadImageTextureMethod(const std::string& MediaUrl, engine::GameObject* u_profile_pic1);
    engine::Routine DownloadImageTexture(std::string MediaUrl, engine::GameObject* u_profile_pic1);
    void DownloadImageSpriteMethod(const std::string& MediaUrl, engine::GameObject* u_profile_pic1);
    engine::Routine DownloadImageSprite(std::string MediaUrl, engine::GameObject* u_profile_pic1);
    void stopDownloadImageTexture();

    // --- fields ---
    engine::GameObject *WaitingModalPanel = nullptr, *WaitingModalPanelPWF = nullptr;


    bool showingWaitingRoom = false;
    bool mFirstInvite = false;
    std::string oppositeUser1Id, oppositeUser2Id, oppositeUser3Id, myId;
    std::vector<std::string> participants;
    bool isUser2InitialDataSet = false, isUser3InitialDataSet = false, isUser4InitialDataSet = false;
    std::string user2Name, user3Name, user4Name, user2ProfilePic, user3ProfilePic, user4ProfilePic;
    std::string user2FbName, user3FbName, user4FbName, user2FbImage, user3FbImage, user4FbImage;
    std::string user2OnlineLoginType, user3OnlineLoginType, user4OnlineLoginType;
    std::string user2IsFbPicUpdated, user3IsFbPicUpdated, user4IsFbPicUpdated;
    bool isOpenGamePlay = false;
    // Set by the room client's seat assignment once the room is complete: a member
    // leaving before it (or before isGamePlayStarted) decides nothing.
    bool isRoomSeated = false;
    bool initialDataMessageConfirmed = false;
    bool isTimerExpired = false;
    MatchRoomClient* m_orlaxo = nullptr;
    engine::GameObject *autoMoveBarUser1 = nullptr, *autoMoveBarUser2 = nullptr, *autoMoveBarUser3 = nullptr, *autoMoveBarUser4 = nullptr;
    engine::GameObject* OutofTimeAlert = nullptr;
    float autoMoveSpeed = 0, autoMoveTimeLimit = 0;
    engine::RoutineHandle autoMoveTimerIE, delayBeforePlayingGameIE;
    engine::RoutineHandle updateTurnIE;  // the latest turn display
    // Online play has started on this device: a repeated start changes nothing.
    bool isGamePlayStarted = false;
    // This device is out of the room before play started here (it left the room, a member
    // left the seated room, the connection was lost, or the strangers' waiting timed out): a
    // start that still arrives begins nothing, and the room client takes no further room step.
    bool isMatchCalledOff = false;
    engine::GameObject *CardBoardDesignPanel = nullptr, *CardBoardPlayersPanel = nullptr, *BackButton = nullptr;
    bool isOnlineUser1Left = false, isOnlineUser2Left = false, isOnlineUser3Left = false, isOnlineUser4Left = false;
    bool isRealUser1Left = false, isRealUser2Left = false, isRealUser3Left = false, isRealUser4Left = false;
    engine::GameObject *User1LeftImage = nullptr, *User2LeftImage = nullptr, *User3LeftImage = nullptr, *User4LeftImage = nullptr;
    engine::GameObject *User1WinnerImage = nullptr, *User2WinnerImage = nullptr, *User3WinnerImage = nullptr, *User4WinnerImage = nullptr;
    engine::GameObject *User1WinnerText = nullptr, *User2WinnerText = nullptr, *User3WinnerText = nullptr, *User4WinnerText = nullptr;
    std::string winner1, winner2;

    // --- life of the scene and hand-off to the results (play_scene_lifecycle.cpp) ---
    void update() override;
    void BackButtonPressed();
    void handleQuitGamePanel();
    void OpenWinnerModal(const std::string& openedFrom);
    void loadMainScene();
    engine::Routine delayForClosingLastPanelBeforeQuit(engine::GameObject* panel);
    bool isWinnerModalOpened = false;  // the match has ended on this device

    // --- game-services real-time path for strangers (play_scene_controller_kestova.cpp) ---
    // Nothing in the game enters it; the seats, the opponents' ids and the first turn come
    // from the game-services room's participants, and messages go through that room only.
    void enableKestovaServices();
    void ProcessAuthenticationOMP(bool success);
    engine::Routine delayForCheckingKestova();
    void CreateQuickGame2Players();
    void CreateQuickGame3Players();
    void CreateQuickGame4Players();
    void CreateWithInvitationScreen2Players();
    void CreateWithInvitationScreen3Players();
    void CreateWithInvitationScreen4Players();
    void OnRoomSetupProgress(float percent);
    void OnRoomConnected(bool success);
    void OnLeftRoom();
    void OnParticipantLeft(const std::string& participantId, const std::string& displayName);
    void OnPeersConnected(const std::vector<std::string>& participantIds);
    void OnPeersDisconnected(const std::vector<std::string>& participantIds);
    void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId, const std::vector<uint8_t>& data);
    // A peer's move replayed from a game-services text has settled: the texts held meanwhile are handled.
    void kestovaMoveSettled();
    void SendMessageDiecRollKestova();
    void SendInitialDataConfirmMessage();
    void SetInitialTurnKestova();
    // Seat of participant `id` on this device; empty for an id that is not a participant.
    std::string kestovaSeatOf(const std::string& id) const;
    // The path's listener of the room (it calls the On.. operations above), alive as long as
    // this controller; it also owns the sign-in's completion.
    struct KestovaListener;
    std::shared_ptr<KestovaListener> kestovaListener;

private:
    void passTurn();
    // checkAutoMovementForComp for seat s (0: none) of a vsComp or online game.
    void rollForComputer(int s, bool vsComp, int players);
    void activateSeat(int seat, bool chooseAutomatically);
    void chooseAutomatically(int seat, std::span<const int> enabled, int score, MatchTokenMover* pc);
    void moveToken(int seat, int token, MatchTokenMover* pc);
    void requestMove(MatchTokenMover* pc, engine::Button& button);

    MatchCommands commands_{*this};
    mutable const MatchKeys* keys_ = nullptr;
    // The turn timer's one routine, whose body a restart runs again (autoMoveTimerIE names it
    // unless something else was put there), the restarts so far, and the bar it drives.
    engine::RoutineHandle autoMoveCountdown_;
    unsigned autoMoveRestarts_ = 0;
    engine::Image* autoMoveFill_ = nullptr;
    engine::RoutineHandle timeOutStripeClosing_;  // the time-out banner's latest closing
    // A peer's move from a game-services text is walking: the texts after it wait, in order.
    void handleKestovaText(const std::string& senderId, const std::vector<uint8_t>& data);
    bool kestovaReplaying_ = false;
    std::deque<std::pair<std::string, std::vector<uint8_t>>> kestovaHeld_;
};

}  // namespace game
