/*
 * Builds the play scene's overlay objects in code and wires them to the PanelOpener2 that controls
 * them. buildPlayOverlays creates that controller first, then the panels one after another: a
 * panel's pointer goes into a controller field, and its buttons get handlers that call back into
 * the controller. Small helpers pair a new object with its component, and buildResults fills the
 * results panel, whose references go to a WinnerModalController on the panel itself. The two
 * waiting panels may exist already and are then reused; their back buttons have to be in place
 * before buildWaitingScreens looks them up.
 */
#include "game/scenes/play_overlays.hpp"

#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/board/winner_credit.hpp"
#include "game/board/winner_modal_controller.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/scenes/waiting_screens.hpp"

namespace game {

namespace {

using engine::GameObject;

// A panel made here carries an animator and starts inactive, so it stays out of sight until other
// code activates it.
GameObject& popup(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& p = s.create(std::move(name), parent);
    p.add<engine::Animator>();
    p.setActive(false);
    return p;
}

// The tag is separate from the name, and callers that pass none get an empty one.
GameObject& text(engine::Scene& s, GameObject* parent, std::string name, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Text>();
    return o;
}

GameObject& rawImage(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::RawImage>();
    return o;
}

GameObject& image(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Image>();
    return o;
}

// The match controller's scene may already hold the waiting overlays.
GameObject& existingOr(engine::Scene& s, GameObject* parent, const std::string& name) {
    // The search goes by name alone and ignores `parent`: a panel found is returned as it is,
    // while a new one starts inactive. Creating a second panel regardless would leave two
    // controllers holding different objects under one name.
    if (GameObject* o = s.findAny(name)) return *o;
    GameObject& o = s.create(name, parent);
    o.setActive(false);
    return o;
}

template <class F>
GameObject& button(engine::Scene& s, GameObject* parent, std::string name, F handler) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Button>().addListener(handler);
    return o;
}

void buildResults(engine::Scene& s, GameObject& panel, PanelOpener2& opener) {
    auto& r = panel.add<WinnerModalController>();

    GameObject& online = s.create("WinnerPanelOnlineGame", &panel);
    r.WinnerPanelOnlineGame = &online;
    r.RoomCodeText = &text(s, &online, "RoomCodeText");
    GameObject& container = s.create("TopContainer4POnlineGame", &online);
    container.rect().sizeDelta = {350, 180};
    r.TopContainer4POnlineGame = &container;
    // The controller has one named field per object, so the loop collects pointers by index and
    // the assignments after it spread them out. The index is the user number less one: k = 3
    // creates "User3ResultOnlineGame" and stores it in rows[2].
    GameObject* rows[4];
    GameObject* pictures[4];
    GameObject* names[4];
    GameObject* labels[4];
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        rows[k - 1] = &s.create("User" + n + "ResultOnlineGame", &container);
        pictures[k - 1] = &rawImage(s, rows[k - 1], "User" + n + "ProfilePicOnlineGame");
        names[k - 1] = &text(s, rows[k - 1], "User" + n + "NameOnlineGame");
        // The fourth label is spelled without the final "r" of the other three, matching the field
        // LooserMainUse4. A lookup by name has to use the same spelling.
        labels[k - 1] = &text(s, rows[k - 1], k == 4 ? "LooserMainUse4" : "LooserMainUser" + n);
    }
    r.User1ResultOnlineGame = rows[0], r.User2ResultOnlineGame = rows[1];
    r.User3ResultOnlineGame = rows[2], r.User4ResultOnlineGame = rows[3];
    r.User1ProfilePicOnlineGame = pictures[0], r.User2ProfilePicOnlineGame = pictures[1];
    r.User3ProfilePicOnlineGame = pictures[2], r.User4ProfilePicOnlineGame = pictures[3];
    r.User1NameOnlineGame = names[0], r.User2NameOnlineGame = names[1];
    r.User3NameOnlineGame = names[2], r.User4NameOnlineGame = names[3];
    r.LooserMainUser1 = labels[0], r.LooserMainUser2 = labels[1];
    r.LooserMainUser3 = labels[2], r.LooserMainUse4 = labels[3];
    r.WinningCoinsAmountOnlineGame = &text(s, rows[0], "WinningCoinsAmountOnlineGame");
    // A second form of user 2's row with its own crown, picture, name and coin amount. It shares
    // the container with the ordinary row and starts hidden.
    GameObject& second = s.create("User2ResultOnlineGameForWinner2", &container);
    second.setActive(false);
    r.User2ResultOnlineGameForWinner2 = &second;
    r.CrownImage2 = &image(s, &second, "CrownImage2");
    r.User2ProfilePicOnlineGameWinner2 = &rawImage(s, &second, "User2ProfilePicOnlineGameWinner2");
    r.User2NameOnlineGameWinner2 = &text(s, &second, "User2NameOnlineGameWinner2");
    r.WinningCoinsAmountWinner2 = &text(s, &second, "WinningCoinsAmountWinner2");

    GameObject& lmp = s.create("WinnerPanelLMP", &panel);
    r.WinnerPanelLMP = &lmp;
    GameObject& single = s.create("TopContainer4PLMP", &lmp);
    GameObject& team = s.create("TopContainer4PLMPTeamGame", &lmp);
    r.TopContainer4PLMP = &single;
    r.TopContainer4PLMPTeamGame = &team;
    // sp and sn hold the single layout's pictures and names; tp, tn and tr hold the team layout's
    // pictures, names and rows.
    GameObject* sp[4]; GameObject* sn[4]; GameObject* tp[4]; GameObject* tn[4]; GameObject* tr[4];
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        sp[k - 1] = &image(s, &single, "User" + n + "ProfilePicLMP");
        sn[k - 1] = &text(s, &single, "User" + n + "NameLMP");
        // The team layout groups each user under a row object, which must exist before its picture
        // and name. The single layout hangs both directly on its container.
        tr[k - 1] = &s.create("User" + n + "ResultLMPTeam", &team);
        tp[k - 1] = &image(s, tr[k - 1], "User" + n + "ProfilePicLMPTeam");
        tn[k - 1] = &text(s, tr[k - 1], "User" + n + "NameLMPTeam");
    }
    r.User1ProfilePicLMP = sp[0], r.User2ProfilePicLMP = sp[1], r.User3ProfilePicLMP = sp[2], r.User4ProfilePicLMP = sp[3];
    r.User1NameLMP = sn[0], r.User2NameLMP = sn[1], r.User3NameLMP = sn[2], r.User4NameLMP = sn[3];
    r.User1ProfilePicLMPTeam = tp[0], r.User2ProfilePicLMPTeam = tp[1];
    r.User3ProfilePicLMPTeam = tp[2], r.User4ProfilePicLMPTeam = tp[3];
    r.User1NameLMPTeam = tn[0], r.User2NameLMPTeam = tn[1], r.User3NameLMPTeam = tn[2], r.User4NameLMPTeam = tn[3];
    r.User1ResultLMPTeam = tr[0], r.User2ResultLMPTeam = tr[1], r.User3ResultLMPTeam = tr[2], r.User4ResultLMPTeam = tr[3];

    GameObject& comp = s.create("WinnerPanelComp", &panel);
    r.WinnerPanelComp = &comp;
    r.WinnerHeading = &text(s, &comp, "WinnerHeading");
    r.WinsTextMain = &text(s, &comp, "WinsTextMain");
    r.LossesTextMain = &text(s, &comp, "LossesTextMain");

    GameObject& menu = button(s, &panel, "MenuButtonFromWinner", [&opener] { opener.QuitGameAfterWinner(); });
    // Starts hidden although its panel may be shown; the pointer stored next lets the opener
    // reveal it.
    menu.setActive(false);
    opener.menuButtonFromWinner = &menu;
    button(s, &panel, "ShareGameButton", [&opener] { opener.shareGame(); });
}

}  // namespace

void buildPlayOverlays(engine::Scene& s, GameObject* canvas) {
    GameObject& root = s.create("PanelOpener2", canvas);
    root.add<engine::AudioSource>();
    // The button handlers below capture this component by reference, so it must stay alive and at
    // the same address for as long as they can run.
    auto& o = root.add<PanelOpener2>();
    s.create("WinnerCredit", canvas).add<WinnerCredit>();

    GameObject& quit = popup(s, canvas, "QuitGamePanel");
    o.quitGamePanel = &quit;
    button(s, &quit, "CancelQuitButton", [&o] { o.CancelPanel(); });
    // buildPlaySceneRealTime finds this button by name and replaces its handler with one that
    // calls loadMainScene. Renaming it here alone would leave QuitGame running in that variant.
    button(s, &quit, "QuitGameButton", [&o] { o.QuitGame(); });
    button(s, &quit, "ExitAppButton", [&o] { o.ExitApp(); });

    // Made without popup(), so this panel starts hidden but has no animator.
    GameObject& connecting = s.create("ConnectingToServerPanel", canvas);
    connecting.setActive(false);
    o.ConnectingToServerPanel = &connecting;
    button(s, &connecting, "CancelConnectingButton", [&o] { o.CancelConnectingToServerPanel(); });

    // In the play scene buildBoard has already created both waiting panels, so the opener and the
    // match controller end up sharing the same objects.
    GameObject& waiting = existingOr(s, canvas, "WaitingModalPanel");
    o.WaitingModalPanel = &waiting;
    // buildWaitingScreens fetches this button from the panel's children by name, so it has to be
    // created before that call.
    button(s, &waiting, "WaitingBackButton", [&o] { o.CancelWaitingPanelAndQuitGame(); });

    GameObject& waitingPwf = existingOr(s, canvas, "WaitingModalPanelPWF");
    o.WaitingModalPanelPWF = &waitingPwf;
    button(s, &waitingPwf, "WaitingPWFBackButton", [&o] { o.CancelWaitingPanelAndQuitGamePWF(); });
    button(s, &waitingPwf, "ShareRoomCodeButton", [&o] { o.shareRoomCode(); });
    buildWaitingScreens(s, waiting, waitingPwf, o);

    GameObject& noInternet = popup(s, canvas, "NoInternetPanel");
    o.NoInternetPanel = &noInternet;
    // The last argument is the tag, which differs from the object's name; a search by one does not
    // match the other.
    text(s, &noInternet, "NoConnectionHeading", "NoConnectionHeadingPlayScene");
    button(s, &noInternet, "CancelNoInternetButton", [&o] { o.CancelNoIntenetPanel(); });

    GameObject& disconnected = popup(s, canvas, "DisconnectedModalPanel");
    o.DisconnectedModalPanel = &disconnected;
    text(s, &disconnected, "DisconnectedModalHeading", "disconnectedModalHeading");
    button(s, &disconnected, "DisconnectedMenuButton", [&o] { o.CancelDisconnectedPanelAndOpenMenu(); });

    GameObject& unable = popup(s, canvas, "UnableToProceedPanel");
    o.UnableToProceedPanel = &unable;
    button(s, &unable, "UnableToProceedButton", [&o] { o.CancelUnableToProceedPanel(); });

    // Sits on the canvas rather than inside LeaveRoomPanel, because it is the button that opens
    // that hidden panel.
    button(s, canvas, "LeaveRoomButton", [&o] { o.OpenLeaveRoomPanel(); });
    GameObject& leave = popup(s, canvas, "LeaveRoomPanel");
    o.LeaveRoomPanel = &leave;
    button(s, &leave, "CancelLeaveRoomButton", [&o] { o.CancelLeaveRoomPanel(); });
    button(s, &leave, "LeaveRoomAndQuitButton", [&o] { o.CancelLeaveRoomPanelAndQuit(); });

    GameObject& winner = popup(s, canvas, "WinnerPanel");
    o.winnerPanel = &winner;
    // The opener's own heading, distinct from the "WinnerHeading" that buildResults hands to the
    // results controller.
    o.winnerHeading = &text(s, &winner, "WinnerPanelHeading");
    buildResults(s, winner, o);

    // Over the results panel.
    GameObject& crediting = popup(s, canvas, "CreditingPanel");
    o.CreditingPanel = &crediting;
    text(s, &crediting, "CreditingHeading", "CreditingHeadingPlayScene");
}

}  // namespace game
