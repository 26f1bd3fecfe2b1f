/*
 * Fills the navigator's settings, statistics, leaderboard and profile panels and adds the buttons
 * that open them. Opening and closing go through PanelOpener, while each screen's controller
 * receives pointers to the widgets it works with. Sound toggling, name edits and saving go
 * straight to the controllers. The navigator's panels, MainCanvas and GuestLoginForm must all
 * exist before buildSocialScreens is called.
 */
#include "game/scenes/main_scene_social.hpp"

#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/menus/settings_controller.hpp"
#include "game/mainscene/social/avatar_grid_view_controller.hpp"
#include "game/mainscene/social/circular_loader.hpp"
#include "game/mainscene/social/shown_avatar.hpp"
#include "game/mainscene/social/update_profile_panel_controller.hpp"
#include "game/mainscene/social/leaderboard_list_controller.hpp"
#include "game/mainscene/social/mute_unmute_controller.hpp"
#include "game/mainscene/social/statistics_panel_controller.hpp"

namespace game {

namespace {

using engine::GameObject;

// The tag comes after the handler so that it can be left out; of the buttons made here, only the
// leaderboard entry passes one.
template <class F>
GameObject& button(engine::Scene& s, GameObject* parent, std::string name, F handler, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    o.add<engine::Button>().addListener(handler);
    return o;
}

GameObject& label(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Text>().alignment = engine::TextAnchor::MiddleCenter;
    return o;
}

// Starts inactive, so the spinner stays hidden until something activates it.
GameObject& loader(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Image>().sprite = "Sprites/loader";
    o.add<CircularLoader>();
    o.setActive(false);
    return o;
}

void buildSettings(engine::Scene& s, PanelOpener& o, GameObject& mainCanvas) {
    GameObject* p = o.settingsPanel;
    button(s, &mainCanvas, "SettingsButton", [&o] { o.OpenSettingsPanel(); });

    // One holder carries both the settings and the sound controller; the sound button's handler
    // reaches the latter by reference.
    GameObject& holder = s.create("SettingsController", p);
    auto& settings = holder.add<SettingsController>();
    auto& sound = holder.add<MuteUnmuteController>();
    // Built by hand and not through button(), because its handler needs the button's own object to
    // pass to ToggleSound, and that object does not exist until create returns.
    GameObject& soundButton = s.create("soundStatusButton", p);
    soundButton.add<engine::Image>().sprite = "Sprites/unmute";
    soundButton.add<engine::AudioSource>();
    soundButton.add<engine::Animator>();
    soundButton.add<engine::Button>().addListener([&sound, &soundButton] { sound.ToggleSound(&soundButton); });
    // The navigator keeps this pointer too, so the object is shared between it and the toggle
    // handler.
    o.soundStatusButton = &soundButton;

    button(s, p, "CancelSettingsButton", [&o] { o.CancelSettingsPanel(); });
    button(s, p, "PolicyButton", [&o] { o.OpenPolicyLink(); });
    button(s, p, "TermsButton", [&o] { o.OpenTCLink(); });
    button(s, p, "AboutUsButton", [&o] { o.OpenAboutUsLink(); });
    button(s, p, "ContactUsButton", [&o] { o.OpenContactUsLink(); });
    // The settings controller gets both buttons, but a tap on either one runs in the navigator.
    settings.fbLoginButton = &button(s, p, "fbLoginButton", [&o] { o.FbLoginFromSettings(); });
    settings.fbLogoutButton = &button(s, p, "fbLogoutButton", [&o] { o.FbLogout(); });
}

void buildStatistics(engine::Scene& s, PanelOpener& o, GameObject& mainCanvas) {
    GameObject* p = o.StatisticsPanel;
    // The entry lives on the main canvas, as the panel it opens cannot offer a button while
    // closed.
    button(s, &mainCanvas, "StatisticsButton", [&o] { o.OpenStatisticsPanel(); });

    // The component is added first and its fields are filled afterwards, so its constructor cannot
    // rely on any of the widgets below.
    auto& script = s.create("StatisticsPanelController", p).add<StatisticsPanelController>();
    script.username = &label(s, p, "statisticsUsername");
    GameObject& picture = s.create("statisticsProfilePic", p);
    picture.add<engine::RawImage>();
    script.u_profile_pic = &picture;
    script.imageLoader = &loader(s, p, "statisticsImageLoader");
    script.totalWinsVsCompText = &label(s, p, "totalWinsVsCompText");
    script.totalLossesVsCompText = &label(s, p, "totalLossesVsCompText");
    script.totalWinsVsOMPText = &label(s, p, "totalWinsVsOMPText");
    script.totalLossesVsOMPText = &label(s, p, "totalLossesVsOMPText");
    script.CoinsMainText = &label(s, p, "CoinsMainText");
    script.DiamondsMainText = &label(s, p, "DiamondsMainText");
    button(s, p, "CancelStatisticsButton", [&o] { o.CancelStatisticsPanel(); });
}

void buildLeaderboard(engine::Scene& s, PanelOpener& o, GameObject& mainCanvas) {
    GameObject* p = o.LeaderboardPanel;
    // The returned button object also gets an audio source, which therefore sits on the main
    // canvas and not in the panel that the button opens.
    button(s, &mainCanvas, "LeaderboardButton", [&o] { o.OpenLeaderboardPanel(); }, "leaderboard")
        .add<engine::AudioSource>();

    GameObject& list = s.create("LeaderboardListController", p);
    auto& script = list.add<LeaderboardListController>();
    script.ParentPanel = &s.create("LeaderboardContent", &list);
    GameObject& loading = s.create("LoadingContainer", &list);
    loading.setActive(false);
    // The helper leaves a spinner inactive, so it is switched on here and hidden through its
    // container instead. Activating LoadingContainer alone then shows it.
    loader(s, &loading, "leaderboardLoader").setActive(true);
    script.LoadingContainer = &loading;
    button(s, p, "CancelLeaderboardButton", [&o] { o.CancelLeaderboardPanel(); });
}

// Opened from the statistics panel.
void buildProfile(engine::Scene& s, PanelOpener& o) {
    GameObject* p = o.UpdateProfilePanel;
    // This entry is placed in the statistics panel, so only that panel's pointer must be set; the
    // widgets made by buildStatistics are not needed.
    button(s, o.StatisticsPanel, "EditProfileButton", [&o] { o.OpenUpdateProfilePanel(); });

    GameObject& holder = s.create("UpdateProfilePanelController", p);
    auto& profile = holder.add<UpdateProfilePanelController>();
    GameObject& name = s.create("profileNameEdit", p, "profileNameEdit");
    name.add<engine::Image>();
    // The new text is dropped because nameTextChanged takes no argument. The field is stored in
    // username just below, before a user can type in it.
    name.add<engine::InputField>().addChangeListener([&profile](const std::string&) { profile.nameTextChanged(); });
    profile.username = &name;
    GameObject& picture = s.create("profilePic", p);
    picture.add<engine::RawImage>();
    // This one picture object is given to the profile controller and, further down, to the avatar
    // grid as Pic, so what either does to it shows in the same place.
    picture.add<ShownAvatar>();
    profile.u_profile_pic = &picture;
    GameObject& hint = label(s, p, "ProfileNameTextError");
    hint.get<engine::Text>()->text = "Name must be at least 3 characters";
    // Hidden at the start, so the panel does not open with an error for a name nobody has edited
    // yet.
    hint.setActive(false);
    profile.ProfileNameTextError = &hint;
    profile.SaveButton = &button(s, p, "SaveProfileButton", [&profile] { profile.updateProfileEvent(); });
    profile.imageLoader = &loader(s, p, "profileImageLoader");
    button(s, p, "CancelUpdateProfileButton", [&o] { o.CancelUpdateProfilePanel(); });

    GameObject& grid = s.create("AvatarGrid", p);
    auto& avatars = grid.add<AvatarGridViewController>();
    avatars.ParentPanel = &s.create("AvatarGridContent", &grid);
    avatars.Pic = &picture;
}

}  // namespace

void buildSocialScreens(engine::Scene& s, PanelOpener& o) {
    // Dereferenced at once, so the main canvas has to be built before this function runs.
    GameObject& mainCanvas = *s.findAny("MainCanvas");
    buildSettings(s, o, mainCanvas);
    buildStatistics(s, o, mainCanvas);
    buildLeaderboard(s, o, mainCanvas);
    buildProfile(s, o);
    // The login canvas's social entry reads the guest form's referral code.
    button(s, s.findAny("GuestLoginForm"), "FbLoginMainButton", [&o] { o.FbLoginFromMain(); });
}

}  // namespace game
