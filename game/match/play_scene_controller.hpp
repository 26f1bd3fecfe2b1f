#pragma once
#include <array>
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
#include "game/match/hit_rect.hpp"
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
class PlaySceneController : public engine::Behaviour {
public:
    void start() override;

    // --- set-up and shared operations ---
    void setTeams();
    void disableAllPlayers();
    void disableAllAnimations();
    void setColors();

    // --- turn cycle ---
    void updateTurn();
    engine::Routine delayForUpdatingTurn();
    void delayUpdateTurn();
    void checkAutoMovementForComp();
    // The end of a local roll on the board: the timer stopped, the dice locked, pending displays stopped.
    void disableAllDices();
    void disableOnlyAllDices();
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
    void onAutoMoveTimeOut();
    void clearAutoMoveTimerBars();
    void hideTimeOutStripe();
    engine::Routine delayForAnimationToStop(engine::GameObject* panel);
    engine::Routine delayForAnimationToStop2(engine::GameObject* panel);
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

    // --- family accessors (quadrant / seat q and token m in 1..4) ---
    engine::Button* tokenButton(int q, int m) const;
    engine::Button* dice(int seat) const;
    engine::GameObject* turnArrow(int seat) const;
    engine::GameObject* panel(int seat) const;
    engine::GameObject* diceContainer(int seat) const;
    engine::GameObject* heading(int seat) const;
    engine::GameObject* autoMoveBar(int seat) const;
    bool realUserLeft(int seat) const;
    // The home-column rectangles of quadrant q: Second, Third, Fourth, Fifth, Corner.
    std::array<HitRect, 5> homeColumnRects(int q) const;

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
    PanelOpener2* panelOpener2 = nullptr;
    engine::GameObject *logoutPanel = nullptr, *WaitingModalPanel = nullptr, *WaitingModalPanelPWF = nullptr;
    engine::GameObject* canvas = nullptr;
    bool isBackClicked = false;

    engine::Button *buttonq1player1 = nullptr, *buttonq1player2 = nullptr, *buttonq1player3 = nullptr, *buttonq1player4 = nullptr;
    engine::Button *buttonq2player1 = nullptr, *buttonq2player2 = nullptr, *buttonq2player3 = nullptr, *buttonq2player4 = nullptr;
    engine::Button *buttonq3player1 = nullptr, *buttonq3player2 = nullptr, *buttonq3player3 = nullptr, *buttonq3player4 = nullptr;
    engine::Button *buttonq4player1 = nullptr, *buttonq4player2 = nullptr, *buttonq4player3 = nullptr, *buttonq4player4 = nullptr;

    engine::GameObject *q1player1Object = nullptr, *q1player2Object = nullptr, *q1player3Object = nullptr, *q1player4Object = nullptr;
    engine::GameObject *q2player1Object = nullptr, *q2player2Object = nullptr, *q2player3Object = nullptr, *q2player4Object = nullptr;
    engine::GameObject *q3player1Object = nullptr, *q3player2Object = nullptr, *q3player3Object = nullptr, *q3player4Object = nullptr;
    engine::GameObject *q4player1Object = nullptr, *q4player2Object = nullptr, *q4player3Object = nullptr, *q4player4Object = nullptr;

    std::shared_ptr<Player> q1player1 = nullptr, q1player2 = nullptr, q1player3 = nullptr, q1player4 = nullptr;
    std::shared_ptr<Player> q2player1 = nullptr, q2player2 = nullptr, q2player3 = nullptr, q2player4 = nullptr;
    std::shared_ptr<Player> q3player1 = nullptr, q3player2 = nullptr, q3player3 = nullptr, q3player4 = nullptr;
    std::shared_ptr<Player> q4player1 = nullptr, q4player2 = nullptr, q4player3 = nullptr, q4player4 = nullptr;
    std::shared_ptr<Player> dummyPlayer;
    std::array<std::shared_ptr<Player>, 17> allPlayers;

    engine::Image *User1TurnArrow = nullptr, *User2TurnArrow = nullptr, *User3TurnArrow = nullptr, *User4TurnArrow = nullptr;
    engine::GameObject *User1TurnArrowMain = nullptr, *User2TurnArrowMain = nullptr, *User3TurnArrowMain = nullptr, *User4TurnArrowMain = nullptr;
    engine::Button *DiceUser1 = nullptr, *DiceUser2 = nullptr, *DiceUser3 = nullptr, *DiceUser4 = nullptr;

    GameController* gameController = nullptr;

    std::string red1, blue1, green1, yellow1;
    std::string selectedSprite1, selectedSprite2, selectedSprite3, selectedSprite4;
    engine::Color user1DisabledColor, user2DisabledColor, user3DisabledColor, user4DisabledColor;
    engine::Image *imageq1player1 = nullptr, *imageq1player2 = nullptr, *imageq1player3 = nullptr, *imageq1player4 = nullptr;
    engine::Image *imageq2player1 = nullptr, *imageq2player2 = nullptr, *imageq2player3 = nullptr, *imageq2player4 = nullptr;
    engine::Image *imageq3player1 = nullptr, *imageq3player2 = nullptr, *imageq3player3 = nullptr, *imageq3player4 = nullptr;
    engine::Image *imageq4player1 = nullptr, *imageq4player2 = nullptr, *imageq4player3 = nullptr, *imageq4player4 = nullptr;

    engine::GameObject *q1Player1CircleImage = nullptr, *q2Player1CircleImage = nullptr, *q3Player1CircleImage = nullptr, *q4Player1CircleImage = nullptr;
    engine::GameObject *q1Player2CircleImage = nullptr, *q2Player2CircleImage = nullptr, *q3Player2CircleImage = nullptr, *q4Player2CircleImage = nullptr;
    engine::GameObject *q1Player3CircleImage = nullptr, *q2Player3CircleImage = nullptr, *q3Player3CircleImage = nullptr, *q4Player3CircleImage = nullptr;
    engine::GameObject *q1Player4CircleImage = nullptr, *q2Player4CircleImage = nullptr, *q3Player4CircleImage = nullptr, *q4Player4CircleImage = nullptr;

    engine::GameObject *q1StartPointPanel = nullptr, *q2StartPointPanel = nullptr, *q3StartPointPanel = nullptr, *q4StartPointPanel = nullptr;
    float q1StartPointX = 0, q1StartPointY = 0, q2StartPointX = 0, q2StartPointY = 0, q3StartPointX = 0, q3StartPointY = 0, q4StartPointX = 0, q4StartPointY = 0;
    engine::GameObject *q1StartToNextPointPanel = nullptr, *q2StartToNextPointPanel = nullptr, *q3StartToNextPointPanel = nullptr, *q4StartToNextPointPanel = nullptr;
    float q1StartToNextPointX = 0, q1StartToNextPointY = 0, q2StartToNextPointX = 0, q2StartToNextPointY = 0, q3StartToNextPointX = 0, q3StartToNextPointY = 0, q4StartToNextPointX = 0, q4StartToNextPointY = 0;
    engine::GameObject *q1SafePointPanel = nullptr, *q2SafePointPanel = nullptr, *q3SafePointPanel = nullptr, *q4SafePointPanel = nullptr;
    float q1SafePointX = 0, q1SafePointY = 0, q2SafePointX = 0, q2SafePointY = 0, q3SafePointX = 0, q3SafePointY = 0, q4SafePointX = 0, q4SafePointY = 0;
    engine::GameObject *q1EntryArrowPointPanel = nullptr, *q2EntryArrowPointPanel = nullptr, *q3EntryArrowPointPanel = nullptr, *q4EntryArrowPointPanel = nullptr;
    float q1EntryArrowPointX = 0, q1EntryArrowPointY = 0, q2EntryArrowPointX = 0, q2EntryArrowPointY = 0, q3EntryArrowPointX = 0, q3EntryArrowPointY = 0, q4EntryArrowPointX = 0, q4EntryArrowPointY = 0;
    engine::GameObject *q1EntryCornerPointPanel = nullptr, *q2EntryCornerPointPanel = nullptr, *q3EntryCornerPointPanel = nullptr, *q4EntryCornerPointPanel = nullptr;
    float q1EntryCornerPointX = 0, q1EntryCornerPointY = 0, q2EntryCornerPointX = 0, q2EntryCornerPointY = 0, q3EntryCornerPointX = 0, q3EntryCornerPointY = 0, q4EntryCornerPointX = 0, q4EntryCornerPointY = 0;
    engine::GameObject *q1Line1TopPointPanel = nullptr, *q2Line1TopPointPanel = nullptr, *q3Line1TopPointPanel = nullptr, *q4Line1TopPointPanel = nullptr;
    float q1Line1TopPointX = 0, q1Line1TopPointY = 0, q2Line1TopPointX = 0, q2Line1TopPointY = 0, q3Line1TopPointX = 0, q3Line1TopPointY = 0, q4Line1TopPointX = 0, q4Line1TopPointY = 0;
    engine::GameObject *q1Line1BottomPointPanel = nullptr, *q2Line1BottomPointPanel = nullptr, *q3Line1BottomPointPanel = nullptr, *q4Line1BottomPointPanel = nullptr;
    float q1Line1BottomPointX = 0, q1Line1BottomPointY = 0, q2Line1BottomPointX = 0, q2Line1BottomPointY = 0, q3Line1BottomPointX = 0, q3Line1BottomPointY = 0, q4Line1BottomPointX = 0, q4Line1BottomPointY = 0;
    engine::GameObject *q1Line2TopPointPanel = nullptr, *q2Line2TopPointPanel = nullptr, *q3Line2TopPointPanel = nullptr, *q4Line2TopPointPanel = nullptr;
    float q1Line2TopPointX = 0, q1Line2TopPointY = 0, q2Line2TopPointX = 0, q2Line2TopPointY = 0, q3Line2TopPointX = 0, q3Line2TopPointY = 0, q4Line2TopPointX = 0, q4Line2TopPointY = 0;
    engine::GameObject *q1Line2BottomPointPanel = nullptr, *q2Line2BottomPointPanel = nullptr, *q3Line2BottomPointPanel = nullptr, *q4Line2BottomPointPanel = nullptr;
    float q1Line2BottomPointX = 0, q1Line2BottomPointY = 0, q2Line2BottomPointX = 0, q2Line2BottomPointY = 0, q3Line2BottomPointX = 0, q3Line2BottomPointY = 0, q4Line2BottomPointX = 0, q4Line2BottomPointY = 0;
    engine::GameObject *q1Line3TopPointPanel = nullptr, *q2Line3TopPointPanel = nullptr, *q3Line3TopPointPanel = nullptr, *q4Line3TopPointPanel = nullptr;
    float q1Line3TopPointX = 0, q1Line3TopPointY = 0, q2Line3TopPointX = 0, q2Line3TopPointY = 0, q3Line3TopPointX = 0, q3Line3TopPointY = 0, q4Line3TopPointX = 0, q4Line3TopPointY = 0;
    engine::GameObject *q1Line3BottomPointPanel = nullptr, *q2Line3BottomPointPanel = nullptr, *q3Line3BottomPointPanel = nullptr, *q4Line3BottomPointPanel = nullptr;
    float q1Line3BottomPointX = 0, q1Line3BottomPointY = 0, q2Line3BottomPointX = 0, q2Line3BottomPointY = 0, q3Line3BottomPointX = 0, q3Line3BottomPointY = 0, q4Line3BottomPointX = 0, q4Line3BottomPointY = 0;
    engine::GameObject *q1EntrySecondPointPanel = nullptr, *q2EntrySecondPointPanel = nullptr, *q3EntrySecondPointPanel = nullptr, *q4EntrySecondPointPanel = nullptr;
    float q1EntrySecondPointX = 0, q1EntrySecondPointY = 0, q2EntrySecondPointX = 0, q2EntrySecondPointY = 0, q3EntrySecondPointX = 0, q3EntrySecondPointY = 0, q4EntrySecondPointX = 0, q4EntrySecondPointY = 0;
    engine::GameObject *q1EntryThirdPointPanel = nullptr, *q2EntryThirdPointPanel = nullptr, *q3EntryThirdPointPanel = nullptr, *q4EntryThirdPointPanel = nullptr;
    float q1EntryThirdPointX = 0, q1EntryThirdPointY = 0, q2EntryThirdPointX = 0, q2EntryThirdPointY = 0, q3EntryThirdPointX = 0, q3EntryThirdPointY = 0, q4EntryThirdPointX = 0, q4EntryThirdPointY = 0;
    engine::GameObject *q1EntryFourthPointPanel = nullptr, *q2EntryFourthPointPanel = nullptr, *q3EntryFourthPointPanel = nullptr, *q4EntryFourthPointPanel = nullptr;
    float q1EntryFourthPointX = 0, q1EntryFourthPointY = 0, q2EntryFourthPointX = 0, q2EntryFourthPointY = 0, q3EntryFourthPointX = 0, q3EntryFourthPointY = 0, q4EntryFourthPointX = 0, q4EntryFourthPointY = 0;
    engine::GameObject *q1EntryFifthPointPanel = nullptr, *q2EntryFifthPointPanel = nullptr, *q3EntryFifthPointPanel = nullptr, *q4EntryFifthPointPanel = nullptr;
    float q1EntryFifthPointX = 0, q1EntryFifthPointY = 0, q2EntryFifthPointX = 0, q2EntryFifthPointY = 0, q3EntryFifthPointX = 0, q3EntryFifthPointY = 0, q4EntryFifthPointX = 0, q4EntryFifthPointY = 0;
    HitRect q1StartPointRect;
    HitRect q1EntryArrowPointRect, q2EntryArrowPointRect, q3EntryArrowPointRect, q4EntryArrowPointRect;
    HitRect q1EntrySecondPointRect, q2EntrySecondPointRect, q3EntrySecondPointRect, q4EntrySecondPointRect;
    HitRect q1EntryThirdPointRect, q2EntryThirdPointRect, q3EntryThirdPointRect, q4EntryThirdPointRect;
    HitRect q1EntryFourthPointRect, q2EntryFourthPointRect, q3EntryFourthPointRect, q4EntryFourthPointRect;
    HitRect q1EntryFifthPointRect, q2EntryFifthPointRect, q3EntryFifthPointRect, q4EntryFifthPointRect;
    HitRect q1EntryCornerPointRect, q2EntryCornerPointRect, q3EntryCornerPointRect, q4EntryCornerPointRect;
    engine::GameObject *q1Player1Circle = nullptr, *q1Player2Circle = nullptr, *q1Player3Circle = nullptr, *q1Player4Circle = nullptr;
    float q1Player1CirclePointX = 0, q1Player1CirclePointY = 0, q1Player2CirclePointX = 0, q1Player2CirclePointY = 0, q1Player3CirclePointX = 0, q1Player3CirclePointY = 0, q1Player4CirclePointX = 0, q1Player4CirclePointY = 0;
    engine::GameObject *q2Player1Circle = nullptr, *q2Player2Circle = nullptr, *q2Player3Circle = nullptr, *q2Player4Circle = nullptr;
    float q2Player1CirclePointX = 0, q2Player1CirclePointY = 0, q2Player2CirclePointX = 0, q2Player2CirclePointY = 0, q2Player3CirclePointX = 0, q2Player3CirclePointY = 0, q2Player4CirclePointX = 0, q2Player4CirclePointY = 0;
    engine::GameObject *q3Player1Circle = nullptr, *q3Player2Circle = nullptr, *q3Player3Circle = nullptr, *q3Player4Circle = nullptr;
    float q3Player1CirclePointX = 0, q3Player1CirclePointY = 0, q3Player2CirclePointX = 0, q3Player2CirclePointY = 0, q3Player3CirclePointX = 0, q3Player3CirclePointY = 0, q3Player4CirclePointX = 0, q3Player4CirclePointY = 0;
    engine::GameObject *q4Player1Circle = nullptr, *q4Player2Circle = nullptr, *q4Player3Circle = nullptr, *q4Player4Circle = nullptr;
    float q4Player1CirclePointX = 0, q4Player1CirclePointY = 0, q4Player2CirclePointX = 0, q4Player2CirclePointY = 0, q4Player3CirclePointX = 0, q4Player3CirclePointY = 0, q4Player4CirclePointX = 0, q4Player4CirclePointY = 0;
    float q1player1InitialPositionX = 0, q2player1InitialPositionX = 0, q3player1InitialPositionX = 0, q4player1InitialPositionX = 0;
    float q1player2InitialPositionX = 0, q2player2InitialPositionX = 0, q3player2InitialPositionX = 0, q4player2InitialPositionX = 0;
    float q1player3InitialPositionX = 0, q2player3InitialPositionX = 0, q3player3InitialPositionX = 0, q4player3InitialPositionX = 0;
    float q1player4InitialPositionX = 0, q2player4InitialPositionX = 0, q3player4InitialPositionX = 0, q4player4InitialPositionX = 0;
    float q1player1InitialPositionY = 0, q2player1InitialPositionY = 0, q3player1InitialPositionY = 0, q4player1InitialPositionY = 0;
    float q1player2InitialPositionY = 0, q2player2InitialPositionY = 0, q3player2InitialPositionY = 0, q4player2InitialPositionY = 0;
    float q1player3InitialPositionY = 0, q2player3InitialPositionY = 0, q3player3InitialPositionY = 0, q4player3InitialPositionY = 0;
    float q1player4InitialPositionY = 0, q2player4InitialPositionY = 0, q3player4InitialPositionY = 0, q4player4InitialPositionY = 0;

    engine::GameObject *User1DiceContainer = nullptr, *User2DiceContainer = nullptr, *User3DiceContainer = nullptr, *User4DiceContainer = nullptr;
    engine::GameObject *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
    engine::GameObject *user1EntryArrowImage = nullptr, *user2EntryArrowImage = nullptr, *user3EntryArrowImage = nullptr, *user4EntryArrowImage = nullptr;
    engine::GameObject *panelCenterUser1 = nullptr, *panelCenterUser2 = nullptr, *panelCenterUser3 = nullptr, *panelCenterUser4 = nullptr;
    engine::GameObject *diceProfleImageUser1 = nullptr, *diceProfleImageUser2 = nullptr, *diceProfleImageUser3 = nullptr, *diceProfleImageUser4 = nullptr;
    engine::GameObject *headingPlayer1 = nullptr, *headingPlayer2 = nullptr, *headingPlayer3 = nullptr, *headingPlayer4 = nullptr;

    std::string redAnimatorController, blueAnimatorController, greenAnimatorController, yellowAnimatorController;
    std::string redAnimatorControllerPlayer1, redAnimatorControllerPlayer2, redAnimatorControllerPlayer3, redAnimatorControllerPlayer4;
    std::string blueAnimatorControllerPlayer1, blueAnimatorControllerPlayer2, blueAnimatorControllerPlayer3, blueAnimatorControllerPlayer4;
    std::string greenAnimatorControllerPlayer1, greenAnimatorControllerPlayer2, greenAnimatorControllerPlayer3, greenAnimatorControllerPlayer4;
    std::string yellowAnimatorControllerPlayer1, yellowAnimatorControllerPlayer2, yellowAnimatorControllerPlayer3, yellowAnimatorControllerPlayer4;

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
    float autoMoveCurrentValue = 0, autoMoveSpeed = 0, autoMoveTimeLimit = 0;
    engine::RoutineHandle autoMoveTimerIE, debitCoinsIE, delayBeforePlayingGameIE;
    // Online play has started on this device: a repeated start changes nothing.
    bool isGamePlayStarted = false;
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

private:
    void layOutSeats();
    void measureBoard();
    void colourQuadrants();
    void passTurn();
    // checkAutoMovementForComp for seat s (0: none) of a vsComp or online game.
    void rollForComputer(int s, bool vsComp, int players);
    // setPrevTurnAndScores with the current turn and scores already read.
    void shiftTurnHistory(const std::string& turnFor, const std::string& prev, int score, int scorePrev);
    void activateSeat(int seat, bool chooseAutomatically);
    void chooseAutomatically(int seat, std::span<const int> enabled, int score, MatchTokenMover* pc);
    void moveToken(int seat, int token, MatchTokenMover* pc);
    // What moving a token `score` squares would do for the seat whose turn it is.
    enum class AfterMove { Random, CanDieOther, CanComplete };
    AfterMove afterMoveOf(const Player& currentPlayerToCheck, int score, std::string_view turnFor) const;
    void requestMove(MatchTokenMover* pc, engine::Button& button);
    Player& record(int q, int m) const { return *allPlayers[4 * (q - 1) + m]; }
    // The animator and image of seat 1..4's panel, null where it has none.
    engine::Animator* panelAnimator(int seat) const;
    engine::Image* panelImage(int seat) const;
    std::string spritePath(const std::string& path) const;

    MatchCommands commands_{*this};
    mutable const MatchKeys* keys_ = nullptr;
};

}  // namespace game
