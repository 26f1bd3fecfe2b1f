/*
 * Fills the results panel when the script starts, from what the match left in the key-value store.
 * The game type selects one of three layouts: shared device, against the computer, or online. The
 * last two also count a win or loss, and the online one orders the rows by winner and starts the
 * credit of the local player's prize. That credit ends in creditEnded, which closes the crediting
 * panel or brings up the menu button. Sharing runs apart from all this.
 */
#include "game/board/winner_modal_controller.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/board/winner_credit.hpp"
#include "game/shared/winner_prizes.hpp"
#include "game/match/online_seats.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/match_room_client.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/game_type.hpp"
#include "game/shared/player_colors.hpp"
#include "platform/share/share_sheet.hpp"

namespace game {

namespace {

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// One more for a stored counter; one already at the largest integer stays there.
void countOne(engine::KeyValueStore& s, const char* key) {
    const int n = s.getInt(key);
    s.setInt(key, n == std::numeric_limits<int>::max() ? n : n + 1);
}

void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<engine::Text>()) t->text = text;
}

void setSprite(engine::GameObject* o, const std::string& sprite) {
    if (!o) return;
    if (auto* i = o->get<engine::Image>()) i->sprite = sprite;
}

void setTexture(engine::GameObject* o, const std::string& texture) {
    if (!o) return;
    if (auto* r = o->get<engine::RawImage>()) r->texture = texture;
}

// The fraction is dropped, not rounded: 190.75 is shown as 190.
std::string wholeNumber(double amount) { return std::to_string(static_cast<long long>(amount)); }

}  // namespace

// Seats are named from the local player's view, who is user1 on their own device. With three
// players the unused seat depends on the room position: user3 for position 1, user2 for position
// 2, and user4 otherwise, which includes the 0 of an unknown position.
std::vector<std::string> WinnerModalController::onlineSeatsInPlay(int numOfPlayers, int localPosition) {
    switch (numOfPlayers) {
        case 2: return {"user1", "user3"};
        case 3:
            if (localPosition == 1) return {"user1", "user2", "user4"};
            if (localPosition == 2) return {"user1", "user3", "user4"};
            return {"user1", "user2", "user3"};
        case 4: return {"user1", "user2", "user3", "user4"};
        default: return {};
    }
}

// Orders the seats for the result rows: first winner, second winner if there is one, then the rest
// in seat order. With four players and winners user3 and user1 the rows are user3, user1, user2,
// user4. An empty list means the stored winners don't fit the seats in play.
std::vector<std::string> WinnerModalController::onlineRowSeats(int numOfPlayers, int localPosition,
                                                              const std::string& winner1, const std::string& winner2) {
    const std::vector<std::string> inPlay = onlineSeatsInPlay(numOfPlayers, localPosition);
    auto playing = [&](const std::string& s) { return std::find(inPlay.begin(), inPlay.end(), s) != inPlay.end(); };
    if (!playing(winner1)) return {};
    std::vector<std::string> rows{winner1};
    // A two-player match has no second place, so winner2 is ignored there.
    if (numOfPlayers == 3 || numOfPlayers == 4) {
        // Anything but "none" must name a seat in play other than the first winner's.
        if (winner2 != "none") {
            if (!playing(winner2) || winner2 == winner1) return {};
            rows.push_back(winner2);
        }
    }
    for (const auto& s : inPlay)
        if (std::find(rows.begin(), rows.end(), s) == rows.end()) rows.push_back(s);
    return rows;
}

// The fields are reset and the scene objects looked up before a layout is set up, because the
// online layout reads isCreditingCoins and both controllers. Either lookup may yield null, which
// the later steps check.
void WinnerModalController::start() {
    isCreditingCoins = false;
    winnerAmount = winnerAmount2 = 0;
    winnerType = "none";
    playSceneController = scene().findObjectOfType<PlaySceneController>();
    panelOpener2 = scene().findObjectOfType<PanelOpener2>();
    const int n = store().getInt("numOfPlayers");
    const std::string gameType = store().getString("gameType");
    log().write("WinnerModalController: results of " + gameType + " with " + std::to_string(n) + " players");
    if (gameType == "vsUser")
        setUpSharedDevice();
    else if (gameType == "vsComp")
        setUpAgainstComputer();
    else if (GameType::isOnline(gameType))
        setUpOnline(n, gameType);
}

void WinnerModalController::setUpSharedDevice() {
    // Shown first so that the player has a way out even when no winner matches below and the
    // method returns early.
    show(panelOpener2 ? panelOpener2->menuButtonFromWinner : nullptr, true);
    show(WinnerPanelLMP, true);
    show(WinnerPanelComp, false);
    show(WinnerPanelOnlineGame, false);

    // Colour of the first player, from which the colours of the other seats are derived.
    const int first = PlayerColors::indexOf(store().view("playingUserColor"));

    const bool team = store().getString("singleOrTeamGameType") == "team";
    const std::string w = store().getString("winningUser");
    // Seat numbers by result row. In a team game the winning pair comes first, in seat order: a
    // win by user3 gives 1, 3, 2, 4. Otherwise the winner leads and the others follow in ascending
    // order: user3 alone gives 3, 1, 2, 4.
    std::array<int, 4> seats{};
    if (team && (w == "user1" || w == "user3"))
        seats = {1, 3, 2, 4};
    else if (team && (w == "user2" || w == "user4"))
        seats = {2, 4, 1, 3};
    else if (!team && w == "user1")
        seats = {1, 2, 3, 4};
    else if (!team && w == "user2")
        seats = {2, 1, 3, 4};
    else if (!team && w == "user3")
        seats = {3, 1, 2, 4};
    else if (!team && w == "user4")
        seats = {4, 1, 2, 3};
    else
        return;

    show(TopContainer4PLMPTeamGame, team);
    show(TopContainer4PLMP, !team);
    // The team and single layouts have their own widgets, so pictures and names must be taken from
    // the container made visible above.
    const std::array<engine::GameObject*, 4> pictures =
        team ? std::array{User1ProfilePicLMPTeam, User2ProfilePicLMPTeam, User3ProfilePicLMPTeam, User4ProfilePicLMPTeam}
             : std::array{User1ProfilePicLMP, User2ProfilePicLMP, User3ProfilePicLMP, User4ProfilePicLMP};
    const std::array<engine::GameObject*, 4> names =
        team ? std::array{User1NameLMPTeam, User2NameLMPTeam, User3NameLMPTeam, User4NameLMPTeam}
             : std::array{User1NameLMP, User2NameLMP, User3NameLMP, User4NameLMP};
    for (int row = 0; row < 4; ++row) {
        const int seat = seats[row];
        setText(names[row], "Player" + std::to_string(seat));
        // Without a known first colour the names are still written and the pictures stay as they
        // are.
        if (first < 0) continue;
        const std::string path = PlayerColors::sprite(PlayerColors::ofSeat(first, seat), "_profile");
        if (const engine::Resource* sprite = app().resources().load(path)) setSprite(pictures[row], sprite->path);
    }
}

// Counts the result as well as showing it, so a second call for the same match would count it
// twice.
void WinnerModalController::setUpAgainstComputer() {
    show(panelOpener2 ? panelOpener2->menuButtonFromWinner : nullptr, true);
    show(WinnerPanelComp, true);
    show(WinnerPanelLMP, false);
    show(WinnerPanelOnlineGame, false);
    if (store().getString("winningUser") == "user1") {
        countOne(store(), "totalWinsVsComp");
        setText(WinnerHeading, "Congratulations!");
    } else {
        countOne(store(), "totalLossesVsComp");
        setText(WinnerHeading, "You Lost!");
    }
    // Read after the counting above, so the totals include this match.
    setText(WinsTextMain, std::to_string(store().getInt("totalWinsVsComp")));
    setText(LossesTextMain, std::to_string(store().getInt("totalLossesVsComp")));
}

// Returns 0 when the room client or the play controller is absent; onlineSeatsInPlay then uses its
// last three-player arrangement.
int WinnerModalController::localRoomPosition() const {
    const MatchRoomClient* room = scene().findObjectOfType<MatchRoomClient>();
    if (!room || !playSceneController) return 0;
    return OnlineSeats::localIndex(app().state<AppState>().allUsers, playSceneController->myId);
}

// The local player's name and picture come from the store, those of the other seats from the play
// controller. A seat that is not user1, user2 or user3 is treated as user4.
void WinnerModalController::showSeat(const std::string& seat, engine::GameObject* picture, engine::GameObject* name) {
    std::string shownName, avatar;
    if (seat == "user1") {
        shownName = store().getString("u_f_name");
        avatar = store().getString("profile_picture");
    } else if (playSceneController) {
        auto& c = *playSceneController;
        shownName = seat == "user2" ? c.user2Name : seat == "user3" ? c.user3Name : c.user4Name;
        avatar = seat == "user2" ? c.user2ProfilePic : seat == "user3" ? c.user3ProfilePic : c.user4ProfilePic;
    }
    setText(name, shownName);
    // Textures are resolved by the play controller, so without it the picture is left unchanged.
    if (playSceneController) setTexture(picture, playSceneController->getTextureToLoad(avatar));
}

void WinnerModalController::setUpOnline(int n, const std::string& gameType) {
    show(WinnerPanelLMP, false);
    show(WinnerPanelComp, false);
    show(WinnerPanelOnlineGame, true);
    if (gameType == "PWF") {
        show(RoomCodeText, true);
        setText(RoomCodeText, "Room Code : " + store().getString("roomCode"));
    } else {
        show(RoomCodeText, false);
    }

    // The amounts must be in place before creditCoinsMethod is called further down, as it reads
    // them from these fields.
    const WinnerPrizes prizes = WinnerPrizes::fromStore(store());
    winnerAmount = prizes.first;
    winnerAmount2 = prizes.second;
    setText(WinningCoinsAmountOnlineGame, wholeNumber(winnerAmount));

    const std::string w1 = store().getString("winningUser");
    const std::string w2 = store().getString("winningUser2");
    // Only a three-player match needs the room position, since its seats in play depend on it.
    int position = 0;
    if (n == 2) {
        show(User3ResultOnlineGame, false);
        show(User4ResultOnlineGame, false);
        // The container shrinks with the hidden rows: height 100 for two players, 140 for three,
        // and unchanged for four.
        if (TopContainer4POnlineGame) TopContainer4POnlineGame->rect().sizeDelta = {350, 100};
    } else if (n == 3) {
        show(User4ResultOnlineGame, false);
        if (TopContainer4POnlineGame) TopContainer4POnlineGame->rect().sizeDelta = {350, 140};
        position = localRoomPosition();
    }

    const bool twoWinners = w1 != "none" && w2 != "none";
    // The second row exists in two versions, one with a crown and prize amount for a second winner
    // and a plain one. Exactly one is shown once a first winner is known.
    if (n == 3 || n == 4) {
        if (twoWinners) {
            show(User2ResultOnlineGameForWinner2, true);
            show(CrownImage2, true);
            show(User2ResultOnlineGame, false);
            setText(WinningCoinsAmountWinner2, wholeNumber(winnerAmount2));
        } else if (w1 != "none") {
            show(User2ResultOnlineGameForWinner2, false);
            show(CrownImage2, false);
            show(User2ResultOnlineGame, true);
        }
    }

    // When the winners don't fit the seats the list is empty: no row is filled, no win or loss is
    // counted and no credit starts.
    const std::vector<std::string> rows = onlineRowSeats(n, position, w1, w2);
    if (!rows.empty()) {
        // Must agree with the choice of second row above, or the name and picture would go into
        // the hidden version.
        const bool secondWinnerRow = (n == 3 || n == 4) && twoWinners;
        const std::array<engine::GameObject*, 4> pictures{
            User1ProfilePicOnlineGame, secondWinnerRow ? User2ProfilePicOnlineGameWinner2 : User2ProfilePicOnlineGame,
            User3ProfilePicOnlineGame, User4ProfilePicOnlineGame};
        const std::array<engine::GameObject*, 4> names{
            User1NameOnlineGame, secondWinnerRow ? User2NameOnlineGameWinner2 : User2NameOnlineGame,
            User3NameOnlineGame, User4NameOnlineGame};
        for (size_t row = 0; row < rows.size() && row < 4; ++row) showSeat(rows[row], pictures[row], names[row]);

        // As user1 is the local player, each device counts and credits just its own result.
        const bool firstWinner = w1 == "user1";
        const bool secondWinner = (n == 3 || n == 4) && w2 == "user1";
        if (firstWinner || secondWinner) {
            countOne(store(), "totalWinsVsOMP");
            winnerType = firstWinner ? "winner1" : "winner2";
            isCreditingCoins = true;
            // In a match of three or four the first winner may already have been credited during
            // the token walk, and no new request is made. creditEnded then doesn't run, but the
            // menu button still appears, because the condition below lets "winner1" of such a
            // match through.
            const bool walkCredited = app().state<AppState>().isFirstWinnerCredited;
            if (!(firstWinner && n != 2 && walkCredited)) creditCoinsMethod(winnerType);
        } else {
            countOne(store(), "totalLossesVsOMP");
        }
    }

    // The menu button; a credit still under way shows it when it ends.
    if (!isCreditingCoins || ((n == 3 || n == 4) && winnerType == "winner1"))
        show(panelOpener2 ? panelOpener2->menuButtonFromWinner : nullptr, true);

    // How the panel was opened decides the label on the losing rows; other values leave the labels
    // alone.
    const std::string from = store().getString("winnerModalOpenedFrom");
    const std::string label = from == "userLost" ? "Lost" : from == "userLeft" ? "Left" : "";
    if (label.empty()) return;
    std::vector<engine::GameObject*> labelled;
    if (n == 2) {
        labelled = {LooserMainUser2};
    } else if ((n == 3 || n == 4) && w1 != "none") {
        // Winners take the top rows, so labels start at row 2 after one winner and at row 3 after
        // two. Four players with two winners get the label on rows 3 and 4.
        if (twoWinners)
            labelled = {LooserMainUser3};
        else
            labelled = {LooserMainUser2, LooserMainUser3};
        if (n == 4) labelled.push_back(LooserMainUse4);
    }
    for (auto* o : labelled) setText(o, label);
}

// The amount is cut to a whole number, and a kind other than the two winner kinds gives 0.
void WinnerModalController::creditCoinsMethod(const std::string& kind) {
    const int amount = kind == "winner1" ? static_cast<int>(winnerAmount) : kind == "winner2" ? static_cast<int>(winnerAmount2) : 0;
    WinnerCredit* credit = scene().findObjectOfType<WinnerCredit>();
    if (!credit) {
        log().write("WinnerModalController: no credit path in this scene");
        // Ending as not credited brings the menu button back, which would otherwise stay hidden
        // for a two-player win or a second place.
        creditEnded(false);
        return;
    }
    // Both callbacks hold this and are tied to the lifetime of the WinnerCredit script, so this
    // controller must live as long as that script. A prize credited earlier counts as success
    // here.
    credit->credit(
        kind, amount,
        [this] {
            // Opened just before the post, so a request that posts nothing doesn't open it.
            if (panelOpener2) panelOpener2->OpenCreditingPanel("Crediting Coins..");
        },
        [this](WinnerCredit::Outcome outcome) { creditEnded(outcome != WinnerCredit::Outcome::Failed); });
}

// An active crediting panel is closed through its opener; with none active, as when nothing was
// posted, the menu button is shown directly. The flag changes only the log line.
void WinnerModalController::creditEnded(bool credited) {
    // Credited or not (a prize still owed is posted again by the main scene), the player
    // is never left without a way back.
    if (panelOpener2 && panelOpener2->CreditingPanel && panelOpener2->CreditingPanel->activeSelf())
        panelOpener2->CancelCreditingPanel();
    else if (panelOpener2)
        show(panelOpener2->menuButtonFromWinner, true);
    log().write(credited ? "WinnerModalController: prize credited" : "WinnerModalController: prize still owed");
}

void WinnerModalController::ShareText() {
    // Ignores a tap that arrives while the share call is still running.
    if (isProcessing) return;
    ShareTextInAnroid();
}

void WinnerModalController::ShareTextInAnroid() {
    isProcessing = true;
    platform::ShareSheet::of(app()).share(
        {"text/plain", "Lets Play Ludo Game",
         "Lets Play Ludo Game, You should play this Game, It is very Amazing. Download from playstore:", "Share Game"});
    // Cleared as soon as share returns, so the guard covers the call itself and not what the user
    // does afterwards.
    isProcessing = false;
}

}  // namespace game
