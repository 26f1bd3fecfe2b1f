/*
 * Fetches the leaderboard users and lays out a row of pictures and texts for each. start() sets
 * off a chain of routines on the navigator: a connection probe, then the loading sign and a form
 * post, whose reply passes through handleGetUsersResponse to Populate. Once the loading sign is
 * on, a filled list, a refused reply and a failed request each lead to hideLoading.
 */
#include "game/mainscene/social/leaderboard_list_controller.hpp"

#include <cstdint>
#include <string>

#include "engine/app.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/social/count_text.hpp"
#include "game/shared/grouped_number.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kFont = "Arial.ttf";

// Takes the scene from the parent, as a free function has none of its own, and returns the new
// object so that the caller can add its widget.
GameObject& child(GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 position) {
    GameObject& o = parent.scene().create(std::move(name), &parent);
    o.rect().sizeDelta = size;
    o.rect().anchoredPosition = position;
    return o;
}

engine::TextOutline outline() {
    engine::TextOutline o;
    o.enabled = true;
    o.distance = {1, 1};
    return o;
}

// Returns the added Text so that callers can set the alignment or outline, which not every text
// needs.
engine::Text& text(GameObject& o, std::string value, int size, engine::FontStyle style) {
    auto& t = o.add<engine::Text>();
    t.text = std::move(value);
    t.font = kFont;
    t.fontSize = size;
    t.fontStyle = style;
    return t;
}

}  // namespace

void LeaderboardListController::start() {
    // A controller set in the scene wins; the search is only the fallback.
    if (!mainSceneController) mainSceneController = scene().findObjectOfType<MainSceneController>();
    getUsersMethod();
}

// The fetch runs on the navigator, so closing the panel while it runs does not stop it.
void LeaderboardListController::getUsersMethod() {
    // The callbacks hold `this` while their routines belong to another object, so this controller
    // has to stay alive until the fetch ends.
    PanelOpener::runnerFor(*this).startRoutine(checkInternetConnection(
                     app(), ProbeTarget::probeUrl,
                     [this](bool connected) {
                         // Without a connection the chain ends quietly: the loading sign has not
                         // been switched on here yet, so there is nothing to undo.
                         if (!connected) return;
                         if (LoadingContainer) LoadingContainer->setActive(true);
                         PanelOpener::runnerFor(*this).startRoutine(postForm(
                                          app(), ApiServices::getLeaderboardUsersPath(app()),
                                          ApiServices::getDeviceIdData(app()), "getUsersMethod",
                                          [this](const ApiRespone& r) { handleGetUsersResponse(r); },
                                          [this](RequestFailure f) {
                                              // The log tells a request that failed from a reply
                                              // that could not be read; what follows is the same
                                              // for both.
                                              log().write(f == RequestFailure::Network
                                                              ? "getUsersMethod: request failed"
                                                              : "getUsersMethod: reply is not a reply record");
                                              log().write("Server Down,Please Try After Sometime!");
                                              hideLoading();
                                          }),
                                      "postGetUsers");
                     },
                     "getUsersMethod: checkInternetConnection"),
                 "getUsersMethod");
}

void LeaderboardListController::handleGetUsersResponse(const ApiRespone& response) {
    // On success the loading sign is hidden at the end of Populate, so an early return added there
    // would have to hide it too.
    if (response.succeeded()) Populate(response.users);
    else hideLoading();
}

void LeaderboardListController::hideLoading() {
    if (LoadingContainer) LoadingContainer->setActive(false);
}

void LeaderboardListController::Populate(const std::vector<UserItem>& users) {
    int rank = 1;
    for (const UserItem& user : users) {
        // The counts arrive as text. One that does not parse becomes 0 and is logged, so a bad
        // field costs neither the row nor the rest of the list. The 64-bit form leaves room for
        // coin totals above 2147483647.
        const int64_t coins = wideCountOrZero(log(), "leaderboard coins", user.coins);
        const int64_t played = wideCountOrZero(log(), "leaderboard games_played", user.games_played);
        const int64_t won = wideCountOrZero(log(), "leaderboard games_won", user.games_won);
        // Without a controller the texture path stays empty and the row is still built.
        const std::string texture =
            mainSceneController ? mainSceneController->getTextureToLoad(user.profile_picture) : std::string();

        GameObject& row = scene().create(user.u_f_name, ParentPanel);
        auto& stripe = row.add<engine::Image>();
        // Channels run from 0 to 1, so 150 becomes about 0.59. The float literals matter: 150 /
        // 255 in integers would be 0.
        stripe.color = {150.0f / 255, 95.0f / 255, 231.0f / 255, 1};
        stripe.sprite = "Sprites/rounded_stripe_long";

        GameObject& rankObject = child(row, "rank_object", {32, 42}, {-170, 0});
        rankObject.add<engine::Image>().sprite = "Sprites/rank";
        GameObject& rankText = child(rankObject, "rank_object_text", {20, 20}, {-170, 5});
        text(rankText, std::to_string(rank), 16, engine::FontStyle::Bold).alignment =
            engine::TextAnchor::MiddleCenter;

        GameObject& pic = child(row, "pic_object", {40, 40}, {-125, 0});
        pic.add<engine::RawImage>().texture = texture;
        pic.add<engine::Outline>().effectDistance = {1, 1};

        GameObject& name = child(row, "username_text", {180, 20}, {-6, 8});
        text(name, user.u_f_name, 17, engine::FontStyle::Bold).outline = outline();

        GameObject& wins = child(row, "win_text", {160, 20}, {-16, -13});
        text(wins, "Win: " + std::to_string(won) + "/" + std::to_string(played), 15, engine::FontStyle::Normal)
            .outline = outline();

        child(row, "coins_image", {25, 30}, {130, 10}).add<engine::Image>().sprite = "Sprites/co";

        GameObject& coinsText = child(row, "coins_text", {120, 20}, {130, -13});
        auto& c = text(coinsText, groupedNumber(coins), 15, engine::FontStyle::Bold);
        c.alignment = engine::TextAnchor::MiddleCenter;
        c.outline = outline();

        row.setActive(true);
        // The scale takes the children with it: the 180 wide name comes out 162 wide in the list's
        // own units.
        row.transform().localScale = {0.9f, 0.9f, 0.9f};
        // Rank is the place in the reply. Nothing is sorted here, and two users with equal coins
        // still get different ranks.
        ++rank;
    }
    // Reached for an empty list as well, which leaves no rows but still clears the loading sign.
    hideLoading();
}

}  // namespace game
