/*
 * Builds the main scene's object tree in code: canvases, panels, popups, pickers and buttons, with
 * the scripts they call. buildMainScene creates the canvases, the navigator (PanelOpener) and the
 * MainSceneController first; the builders then add objects and store them in the fields of those
 * two scripts. Later builders use these fields as parents, so the order of the calls matters. A
 * tap runs a listener that holds a reference to its script, usually the navigator, so a script has
 * to live as long as the buttons bound to it.
 */
#include "game/scenes/main_scene.hpp"

#include <array>
#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/guest_login_controller.hpp"
#include "game/mainscene/accounts/login_canvas_initialization.hpp"
#include "game/mainscene/accounts/login_controller.hpp"
#include "game/mainscene/menus/colour_picker.hpp"
#include "game/mainscene/menus/count_picker.hpp"
#include "game/mainscene/menus/local_multiplayer_game_type.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/omp_select_game_controller.hpp"
#include "game/mainscene/menus/omp_select_game_inner_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/panel_opener_for_check_connection.hpp"
#include "game/scenes/main_scene_accounts.hpp"
#include "game/scenes/main_scene_rooms.hpp"
#include "game/scenes/main_scene_social.hpp"
#include "game/scenes/main_scene_store.hpp"
#include "game/scenes/room_client_object.hpp"

namespace game {

namespace {

using engine::GameObject;

// A panel: hidden until opened, with the animator that plays its entrance.
GameObject& panel(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& p = s.create(std::move(name), parent);
    p.add<engine::Image>();
    p.add<engine::Animator>();
    p.setActive(false);
    return p;
}

// An overlay: hidden until shown, not animated.
GameObject& overlay(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Image>();
    o.setActive(false);
    return o;
}

// Bold, centred text that starts without words: the caller or a script fills it in. The tag is
// optional.
GameObject& heading(engine::Scene& s, GameObject* parent, std::string name, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    auto& t = o.add<engine::Text>();
    t.fontSize = 36;
    t.fontStyle = engine::FontStyle::Bold;
    t.alignment = engine::TextAnchor::MiddleCenter;
    return o;
}

GameObject& label(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Text>().alignment = engine::TextAnchor::MiddleLeft;
    return o;
}

// A button bound to nothing yet: its script is attached with the screen it belongs to.
GameObject& unboundButton(engine::Scene& s, GameObject* parent, std::string name, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    o.add<engine::Button>();
    return o;
}

// Creates a button and binds its handler in one step. The handler is kept for later taps, so
// whatever it captures by reference must outlive this call; the callers capture scripts that live
// in the scene, not locals of their own.
template <class F>
GameObject& button(engine::Scene& s, GameObject* parent, std::string name, F handler) {
    GameObject& o = unboundButton(s, parent, std::move(name));
    o.get<engine::Button>()->addListener(handler);
    return o;
}

// Unlike the other helpers, this one requires a tag; the callers give the same text as name and
// tag.
GameObject& input(engine::Scene& s, GameObject* parent, std::string name, std::string tag) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    o.add<engine::InputField>();
    return o;
}

// Plain pointers to objects created in the scene. They have no defaults, so buildMainScene sets
// all four before it passes the struct to a builder.
struct Canvases {
    GameObject* loading;
    GameObject* login;
    GameObject* main;
    GameObject* popups;  // over whichever canvas shows
};

// The panels of the menus' screens, empty until their screens are built.
enum class On { Login, Main };
// One row of the panel table. The pointer to member names the navigator's field that receives the
// panel, which lets a single loop fill many different fields.
struct ScreenPanel {
    const char* name;
    GameObject* PanelOpener::*field;
    On canvas;
};
// A new row is enough to get a panel created and its field set. Only the register and
// forgotten-password panels belong to the login canvas; the others go on the main canvas.
constexpr ScreenPanel kScreenPanels[] = {
    {"LocalMultiPlayerPanel1", &PanelOpener::LocalMultiPlayerPanel1, On::Main},
    {"LocalMultiPlayerPanel2", &PanelOpener::LocalMultiPlayerPanel2, On::Main},
    {"LocalMultiPlayerGameType", &PanelOpener::LocalMultiPlayerGameType, On::Main},
    {"LocalMultiPlayerTeamPanel", &PanelOpener::LocalMultiPlayerTeamPanel, On::Main},
    {"settingsPanel", &PanelOpener::settingsPanel, On::Main},
    {"LeaderboardPanel", &PanelOpener::LeaderboardPanel, On::Main},
    {"VerifyMobilePanel", &PanelOpener::VerifyMobilePanel, On::Main},
    {"InviteAndEarnPanel", &PanelOpener::InviteAndEarnPanel, On::Main},
    {"RegisterAccountPanel", &PanelOpener::RegisterAccountPanel, On::Login},
    {"ForgotPasswordPanel", &PanelOpener::ForgotPasswordPanel, On::Login},
    {"vsCompPanel1", &PanelOpener::vsCompPanel1, On::Main},
    {"vsCompPanel2", &PanelOpener::vsCompPanel2, On::Main},
    {"OMPPanel1", &PanelOpener::OMPPanel1, On::Main},
    {"OMPPanel2", &PanelOpener::OMPPanel2, On::Main},
    {"PWFPanel1", &PanelOpener::PWFPanel1, On::Main},
    {"PWFPanel2", &PanelOpener::PWFPanel2, On::Main},
    {"PurchaserPanel", &PanelOpener::PurchaserPanel, On::Main},
    {"StatisticsPanel", &PanelOpener::StatisticsPanel, On::Main},
    {"UpdateProfilePanel", &PanelOpener::UpdateProfilePanel, On::Main},
    {"AddCoinsPanel", &PanelOpener::AddCoinsPanel, On::Main},
    {"requestCoinPanel", &PanelOpener::requestCoinPanel, On::Main},
};

void buildLoadingCanvas(const Canvases& c) { c.loading->add<engine::Image>(); }

// The navigator's popups and overlays, and the shared checking-connection overlay.
void buildPopups(engine::Scene& s, const Canvases& c, PanelOpener& o) {
    // The exit popup's click has a source of its own, outside the popup.
    s.create("ExitSound", nullptr, "exit").add<engine::AudioSource>();

    // This popup is kept in logoutPanel but carries the quit and exit buttons. The button that
    // calls Logout() lies on settingsPanel, see buildScreenPanels.
    GameObject& exit = panel(s, c.popups, "logoutPanel");
    o.logoutPanel = &exit;
    button(s, &exit, "CloseExitPanelButton", [&o] { o.CancelPanel(); });
    button(s, &exit, "CancelExitPanelButton", [&o] { o.CancelExitPanel(); });
    button(s, &exit, "QuitGameButton", [&o] { o.QuitGame(); });
    button(s, &exit, "ExitAppButton", [&o] { o.ExitApp(); });

    GameObject& message = panel(s, c.popups, "NoInternetPanel");
    o.NoInternetPanel = &message;
    // The tag differs from the object's name, so a search by tag has to use exactly this spelling.
    o.NoInternetHeading = &heading(s, &message, "NoInternetHeading", "NoConnectiontHeading");
    button(s, &message, "CancelNoInternetButton", [&o] { o.CancelNoIntenetPanel(); });

    GameObject& unable = panel(s, c.popups, "UnableToProceedPanel");
    o.UnableToProceedPanel = &unable;
    button(s, &unable, "UnableToProceedButton", [&o] { o.CancelUnableToProceedPanel(); });

    // The two connection notices are panels and play an entrance; the room check and the loading
    // notice below are plain overlays without an animator.
    o.ConnectingToServerPanel = &panel(s, c.popups, "ConnectingToServerPanel");
    o.CheckingConnectionPanel = &panel(s, c.popups, "CheckingConnectionPanel");
    o.CheckingRoomPanel = &overlay(s, c.popups, "CheckingRoomPanel");
    o.loadingModal = &overlay(s, c.popups, "loadingModal");
    // Created inside loadingModal, so that field must be assigned first; the heading then shows
    // and hides with the overlay.
    o.loadingheading = &heading(s, o.loadingModal, "loadingheading");

    auto& shared = s.create("PanelOpenerForCheckConnection").add<PanelOpenerForCheckConnection>();
    // A panel of its own, apart from the navigator's CheckingConnectionPanel, so showing or hiding
    // one leaves the other as it is.
    shared.CheckingConnectionPanel = &panel(s, c.popups, "SharedCheckingConnectionPanel");
}

// The login form with its scripts. GuestLoginController's object lies outside the canvases:
// the online entries find it by type from the main menu.
void buildLoginCanvas(engine::Scene& s, const Canvases& c, PanelOpener& o, MainSceneController& controller) {
    // RegisterAccountPanel is not filled yet when this runs. The registerButton listener below
    // therefore captures the navigator and reads the field at the click, by which time
    // buildScreenPanels has set it; copying the pointer here would keep the unset value.
    c.login->add<engine::Image>();
    s.create("LoginCanvasInitialization", c.login).add<LoginCanvasInitialization>();

    GameObject& loginObject = s.create("LoginController", c.login);
    auto& login = loginObject.add<LoginController>();
    input(s, &loginObject, "loginMobileNumber", "loginMobileNumber");
    input(s, &loginObject, "loginPassword", "loginPassword");
    button(s, &loginObject, "LoginButton", [&login] { login.doLogin(); });
    // The "Please wait" overlay is built with the login form but handed to MainSceneController,
    // not to LoginController.
    GameObject& modal = overlay(s, c.login, "logginInModal");
    heading(s, &modal, "logginInModalHeading").get<engine::Text>()->text = "Please wait...";
    controller.logginInModal = &modal;

    auto& guest = s.create("GuestLoginController").add<GuestLoginController>();
    o.guestLoginController = &guest;
    // The form lies on the login canvas while its script does not, so the button reaches the
    // script through the captured reference and not through a parent object.
    GameObject& guestForm = s.create("GuestLoginForm", c.login);
    input(s, &guestForm, "referralCodeTextLogin", "referralCodeTextLogin");
    button(s, &guestForm, "GuestLoginButton", [&guest] { guest.doGuestLogin(); });

    // Opened by a tap, or by LoginCanvasInitialization clicking it when an invitation is pending.
    unboundButton(s, c.login, "registerButton", "registerButton")
        .get<engine::Button>()
        ->addListener([&o] { o.startOpeningPanel(o.RegisterAccountPanel); });
}

// The main menu's header, the references of MainSceneController.
void buildMainCanvas(engine::Scene& s, const Canvases& c, MainSceneController& controller) {
    // The three canvases are stored so that the controller can switch between them. This function
    // must run before buildFlowPanels, which binds the menu buttons created here.
    c.main->add<engine::Image>();
    controller.MainCanvas = c.main;
    controller.LoginCanvas = c.login;
    controller.LoadingCanvas = c.loading;

    GameObject& header = s.create("Header", c.main);
    controller.username = &label(s, &header, "username");
    GameObject& picture = s.create("u_profile_pic", &header);
    picture.add<engine::RawImage>();
    controller.u_profile_pic = &picture;
    GameObject& loader = s.create("imageLoader", &header);
    loader.add<engine::Image>();
    // Starts hidden next to the profile picture; the controller gets both objects.
    loader.setActive(false);
    controller.imageLoader = &loader;
    controller.CoinsAmount = &label(s, &header, "CoinsAmount");
    controller.DiamondsAmount = &label(s, &header, "DiamondsAmount");
    controller.AddCoinsButton = &unboundButton(s, &header, "AddCoinsButton");
    // The entries are addresses of the controller's fields, so the loop below writes straight into
    // menu1 to menu4. Both arrays must keep the same order, because the index pairs a field with
    // its name.
    GameObject** menus[] = {&controller.menu1, &controller.menu2, &controller.menu3, &controller.menu4};
    const char* menuNames[] = {"menu1", "menu2", "menu3", "menu4"};
    for (int i = 0; i < 4; ++i) *menus[i] = &unboundButton(s, c.main, menuNames[i]);
    // Created hidden and empty; the controller holds the reference for showing it.
    GameObject& alert = heading(s, c.main, "AlertMessage");
    alert.setActive(false);
    controller.AlertMessage = &alert;
}

void buildScreenPanels(engine::Scene& s, const Canvases& c, PanelOpener& o) {
    // Each row creates one hidden panel under its canvas and writes it into the field named by the
    // row, so a row with the wrong field would overwrite another panel.
    for (const ScreenPanel& p : kScreenPanels) o.*p.field = &panel(s, p.canvas == On::Login ? c.login : c.main, p.name);
    // Has to follow the loop, since settingsPanel is its parent.
    button(s, o.settingsPanel, "LogoutButton", [&o] { o.Logout(); });
}

// A tick image, shown on the chosen option.
GameObject& tick(engine::Scene& s, GameObject* parent, std::string name, std::string tag) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    return o;
}

// A picker's options: each a button tagged for its option, handing itself to the picker,
// with its tick inside. `suffix` keeps the object names apart where two pickers share tags.
template <class Picker, size_t N>
Picker& picker(engine::Scene& s, GameObject* panel, const char* name, const std::array<const char*, N>& options,
               const std::array<const char*, N>& ticks, const std::string& suffix = {}) {
    // The character pointers in both arrays need to live only for this call, because names and
    // tags are passed on as strings. With the suffix "Team", the option "redLM" becomes an object
    // named "redLMTeam" that still has the tag "redLM", and its tick is treated the same way.
    GameObject& holder = s.create(name, panel);
    auto& script = holder.add<Picker>();
    for (size_t i = 0; i < N; ++i) {
        GameObject& option = unboundButton(s, &holder, options[i] + suffix, options[i]);
        // Both captures are references to objects in the scene, not to the loop's variables, so
        // they stay valid after the loop. Each option hands over itself, which tells the picker
        // which one was tapped.
        option.get<engine::Button>()->addListener([&script, &option] { script.selectCurrentCheckbox(option); });
        tick(s, &option, ticks[i] + suffix, ticks[i]);
    }
    return script;
}

// Derives the tags for two, three and four players from the mode: "vsComp" gives "2PvsComp" with
// the tick "checkImage2PvsComp", and an empty mode gives plain "2P".
template <class Picker>
void countPicker(engine::Scene& s, GameObject* panel, const char* name, const std::string& mode) {
    // Named strings, not temporaries, because picker() receives pointers into them.
    const std::string o2 = "2P" + mode, o3 = "3P" + mode, o4 = "4P" + mode;
    const std::string t2 = "checkImage" + o2, t3 = "checkImage" + o3, t4 = "checkImage" + o4;
    picker<Picker, 3>(s, panel, name, {o2.c_str(), o3.c_str(), o4.c_str()}, {t2.c_str(), t3.c_str(), t4.c_str()});
}

// Like countPicker, but for four colours. The tick's tag has a capital colour name, so mode "OMP"
// gives "redOMP" with "checkImageRedOMP": the tick's tag is not simply a prefix put before the
// option's tag.
template <class Picker>
void colourPicker(engine::Scene& s, GameObject* panel, const char* name, const std::string& mode,
                  const std::string& suffix = {}) {
    const std::string o[] = {"red" + mode, "blue" + mode, "green" + mode, "yellow" + mode};
    const std::string t[] = {"checkImageRed" + mode, "checkImageBlue" + mode, "checkImageGreen" + mode,
                             "checkImageYellow" + mode};
    picker<Picker, 4>(s, panel, name, {o[0].c_str(), o[1].c_str(), o[2].c_str(), o[3].c_str()},
                      {t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str()}, suffix);
}

// Built by hand and not through picker(), because each option also holds a tagged button image and
// a tagged text beside its tick.
void gameTypePicker(engine::Scene& s, GameObject* panel) {
    GameObject& holder = s.create("LocalMultiplayerGameType", panel);
    auto& script = holder.add<LocalMultiplayerGameType>();
    for (const char* kind : {"single", "team"}) {
        const std::string k = kind;
        // The two kinds are not named by one pattern: the options are "singleType" and
        // "teamsType", with an s, while the ticks are "checkImageSingleGameType" and
        // "checkImageTeamGameType".
        const std::string upper = k == "single" ? "Single" : "Team";
        GameObject& option = unboundButton(s, &holder, k == "single" ? "singleType" : "teamsType",
                                           k == "single" ? "singleType" : "teamsType");
        option.get<engine::Button>()->addListener([&script, &option] { script.selectCurrentCheckbox(option); });
        tick(s, &option, "checkImage" + upper + "GameType", "checkImage" + upper + "GameType");
        unboundButton(s, &option, k + "GameTypeButtonImage", k + "GameTypeButtonImage");
        // Made as a button that also carries a text. Neither this object nor the button image gets
        // a listener here; the selection is bound to the enclosing option.
        GameObject& text = unboundButton(s, &option, k + "GameTypeText", k + "GameTypeText");
        text.add<engine::Text>().text = k == "single" ? "Single" : "Team";
    }
}

// The amount labels belong to the outer controller, the two step buttons to an inner one on a
// child object.
void stakePanel(engine::Scene& s, GameObject* panel) {
    GameObject& holder = s.create("OMPSelectGameController", panel);
    auto& controller = holder.add<OMPSelectGameController>();
    controller.EntryAmountText = &label(s, &holder, "EntryAmountText");
    controller.WinnerAmountText = &label(s, &holder, "WinnerAmountText");
    GameObject& stepper = s.create("OMPSelectGameInnerController", &holder);
    auto& inner = stepper.add<OMPSelectGameInnerController>();
    // Both buttons share one handler and pass themselves to it, so the button is all that tells
    // lowering from raising. The spelling of the tags is part of that identity.
    for (const char* tag : {"deccreaseAmountOMP", "increaseAmountOMP"}) {
        GameObject& b = unboundButton(s, &stepper, tag, tag);
        b.get<engine::Button>()->addListener([&inner, &b] { inner.changeAmount(b); });
    }
}

// The mode flows' panels: pickers, next, back and start buttons; the main menu opens each flow.
void buildFlowPanels(engine::Scene& s, PanelOpener& o, MainSceneController& controller) {
    // Needs the menu buttons from buildMainCanvas and, further down, the panels from
    // buildScreenPanels, which serve as parents.
    controller.menu1->get<engine::Button>()->addListener([&o] { o.OpenVsCompPanel1(); });
    controller.menu2->get<engine::Button>()->addListener([&o] { o.OpenLocalMultiPlayerGameType(); });
    controller.menu3->get<engine::Button>()->addListener([&o] { o.OpenOMPPanel1(); });
    controller.menu4->get<engine::Button>()->addListener([&o] { o.OpenPWFPanel1(); });

    // Two steps: the number of players on the first panel, the colour and the play button on the
    // second.
    countPicker<VsCompSelectPlayers>(s, o.vsCompPanel1, "VsCompSelectPlayers", "vsComp");
    button(s, o.vsCompPanel1, "vsCompNextButton", [&o] { o.OpenVsCompPanel2(); });
    button(s, o.vsCompPanel1, "vsCompBackButton1", [&o] { o.CancelVsCompPanel1(); });
    colourPicker<VsCompSelectColor>(s, o.vsCompPanel2, "VsCompSelectColor", "vsComp");
    button(s, o.vsCompPanel2, "vsCompPlayButton", [&o] { o.PlayGameVsComp(); });
    button(s, o.vsCompPanel2, "vsCompBackButton2", [&o] { o.CancelVsCompPanel2(); });

    // This flow branches: after the game type, the navigator's handler chooses which panel comes
    // next. The single game has separate panels for count and colour, and the team game has a
    // colour panel with its own play handler.
    gameTypePicker(s, o.LocalMultiPlayerGameType);
    button(s, o.LocalMultiPlayerGameType, "LMGameTypeNextButton", [&o] { o.OpenLocalMultiPlayerPanel1orPanel2(); });
    button(s, o.LocalMultiPlayerGameType, "LMGameTypeBackButton", [&o] { o.CancelLocalMultiPlayerGameType(); });
    // The empty mode makes the tags here "2P", "3P" and "4P", without the ending the other flows
    // carry.
    countPicker<CustomCheckBoxController>(s, o.LocalMultiPlayerPanel1, "CustomCheckBoxController", "");
    button(s, o.LocalMultiPlayerPanel1, "LM1NextButton", [&o] { o.OpenLocalMultiPlayerPanel2(); });
    button(s, o.LocalMultiPlayerPanel1, "LM1BackButton", [&o] { o.CancelLocalMultiPlayerPanel1(); });
    colourPicker<LocalMultiplayerSelectColor>(s, o.LocalMultiPlayerPanel2, "LocalMultiplayerSelectColor", "LM");
    button(s, o.LocalMultiPlayerPanel2, "LM2PlayButton", [&o] { o.PlayGame(); });
    button(s, o.LocalMultiPlayerPanel2, "LM2BackButton", [&o] { o.CancelLocalMultiPlayerPanel2(); });
    // The second colour picker uses the same script class and the same "LM" tags as the one above,
    // so a search by tag can meet both; only the object names differ, through the suffix.
    colourPicker<LocalMultiplayerSelectColor>(s, o.LocalMultiPlayerTeamPanel, "LocalMultiplayerSelectColorTeam", "LM",
                                              "Team");
    button(s, o.LocalMultiPlayerTeamPanel, "LMTeamPlayButton", [&o] { o.PlayGameTeamType(); });
    button(s, o.LocalMultiPlayerTeamPanel, "LMTeamBackButton", [&o] { o.CancelLocalMultiPlayerTeamPanel(); });

    // Online play puts count and colour together on the first panel, which leaves the second for
    // the stake.
    countPicker<OMPSelectPlayer>(s, o.OMPPanel1, "OMPSelectPlayer", "OMP");
    colourPicker<OMPSelectColor>(s, o.OMPPanel1, "OMPSelectColor", "OMP");
    button(s, o.OMPPanel1, "OMP1NextButton", [&o] { o.OpenOMPPanel2(); });
    button(s, o.OMPPanel1, "OMP1BackButton", [&o] { o.CancelOMPPanel1(); });
    stakePanel(s, o.OMPPanel2);
    button(s, o.OMPPanel2, "OMPPlayButton", [&o] { o.PlayGameOMP(); });
    button(s, o.OMPPanel2, "OMP2BackButton", [&o] { o.CancelOMPPanel2(); });

    // The friends' flow has the same first panel as online play. Its second panel gets only the
    // back button here, and no play button.
    countPicker<PWFSelectPlayer>(s, o.PWFPanel1, "PWFSelectPlayer", "PWF");
    colourPicker<PWFSelectColor>(s, o.PWFPanel1, "PWFSelectColor", "PWF");
    button(s, o.PWFPanel1, "PWF1NextButton", [&o] { o.OpenPWFPanel2(); });
    button(s, o.PWFPanel1, "PWF1BackButton", [&o] { o.CancelPWFPanel1(); });
    button(s, o.PWFPanel2, "PWF2BackButton", [&o] { o.CancelPWFPanel2(); });

    // Not part of a mode flow: this only gives the panel its way out.
    button(s, o.VerifyMobilePanel, "CancelVerifyMobileButton", [&o] { o.CancelVerifyMobilePanel(); });
}

}  // namespace

// Creates the scene from the outside in: canvases, then the two central scripts, then their
// contents. buildMainCanvas and buildScreenPanels must both come before buildFlowPanels, which
// follows the pointers they store.
void buildMainScene(engine::Scene& s) {
    Canvases c;
    c.loading = &s.create("LoadingCanvas");
    c.login = &s.create("LoginCanvas");
    c.main = &s.create("MainCanvas");
    c.popups = &s.create("PopupCanvas");
    // The controller shows one canvas when the scene starts.
    c.login->setActive(false);
    // The loading canvas and the popup canvas are left active; the popups on the latter are hidden
    // one by one.
    c.main->setActive(false);

    GameObject& navigator = s.create("PanelOpener");
    navigator.add<engine::AudioSource>();
    auto& o = navigator.add<PanelOpener>();

    // Created before the canvases' scripts, which find it by type.
    auto& controller = s.create("MainSceneController").add<MainSceneController>();
    // Joins the two central scripts before any builder adds to them.
    controller.panelOpener = &o;

    buildLoadingCanvas(c);
    buildLoginCanvas(s, c, o, controller);
    buildMainCanvas(s, c, controller);
    buildScreenPanels(s, c, o);
    buildFlowPanels(s, o, controller);
    buildRoomPanel(s, o);
    buildAccountScreens(s, o);
    buildPopups(s, c, o);
    buildSocialScreens(s, o);
    buildStore(s, o, controller);

    // The friends' room-code check.
    buildRoomClientObject(s);
}

}  // namespace game
