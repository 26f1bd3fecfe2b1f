/*
 * Lists the account's top-up requests. getCoinRequests probes the connection, drops the old list
 * and posts; the reply goes through handleCoinsRequestsResponse to Populate, which fills rows kept
 * for reuse. listedFor_ ties the rows to an account and fetch_ to the latest post, and dropList
 * ends that post and hides its rows in one step. The loading indicator goes on before the post and
 * is turned off where the outcome is handled.
 */
#include "game/mainscene/store/coin_request_controller.hpp"

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/mainscene/store/request_date.hpp"
#include "game/mainscene/store/store_plans.hpp"
#include "game/shared/check_internet_connection.hpp"

namespace game {

namespace {

// Turns 0 to 255 channels into the engine's 0 to 1 range, fully opaque: 150, 95, 231 becomes about
// 0.59, 0.37, 0.91.
constexpr engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// One text child of a row: its size, its position and its style.
struct Cell {
    const char* name;
    float w, h, x, y;
    int fontSize;
    bool centred;
    bool outline;
};
// Populate looks the children up by these names without a null check, so both must change
// together. The names do not tell the content: username_text shows the coins, win_text the
// utr_number and coins_text the status.
constexpr Cell kCells[] = {
    {"username_text", 180, 20, -80, 8, 17, false, true},
    {"win_text", 160, 20, -90, -13, 17, false, false},
    {"date_text", 160, 20, 90, 10, 15, true, true},
    {"coins_text", 120, 20, 130, -10, 15, true, false},
};

}  // namespace

void CoinRequestController::getCoinRequests() {
    log().write("getCoinRequests");
    // The list of an account logged out since is not shown, nor its fetch still under way,
    // also when nothing is fetched now.
    if (!store().is("u_id", listedFor_)) dropList(false);
    // Without a connection the callback changes nothing, so a list of the same account stays on
    // screen.
    startRoutine(checkInternetConnection(app(), ProbeTarget::probeUrlSite,
                                         [this](bool connected) {
                                             if (!connected) return;
                                             // A fetch of an earlier opening still under way gives
                                             // way: its list is older than this one's.
                                             dropList(true);
                                             // Noted as the post starts, so the next call can tell
                                             // whether the rows belong to the account then logged
                                             // in.
                                             listedFor_ = store().getString("u_id");
                                             fetch_ = startRoutine(coinRequests(), "coinRequests");
                                         }),
                 "checkInternetConnection");
}

void CoinRequestController::dropList(bool loading) {
    // Stopped before the rows are cleared, so a late reply cannot fill them again.
    if (fetch_) stopRoutine(fetch_);
    clearRows();
    show(LoadingContainer, loading);
    show(NoDataContainer, false);
}

engine::Routine CoinRequestController::coinRequests() {
    return postForm(
        app(), ApiServices::getAllMoneyRequestsPath(app()), ApiServices::getUIdData(app()), "coinRequests",
        [this](const ApiRespone& reply) { handleCoinsRequestsResponse(reply); },
        [this](RequestFailure failure) {
            if (failure == RequestFailure::Network) log().write("Server Down,Please Try After Sometime!");
            show(LoadingContainer, false);
        });
}

void CoinRequestController::handleCoinsRequestsResponse(const ApiRespone& reply) {
    log().write("handleCoinsRequestsResponse=" + reply.res);
    // This line tells only whether sql is there, not its text.
    log().write("handleCoinsRequestsResponse.sql=" + std::string(reply.sql.empty() ? "" : "(present)"));
    log().write(reply.message);
    if (!reply.succeeded()) {
        show(LoadingContainer, false);
        return;
    }
    requestsList = reply.requests;
    if (!requestsList.empty()) {
        // Populate turns the loading indicator off itself, which the empty branch has to do on its
        // own.
        Populate(requestsList);
        show(NoDataContainer, false);
    } else {
        show(NoDataContainer, true);
        show(LoadingContainer, false);
    }
}

void CoinRequestController::clearRows() {
    for (auto* r : rows_) r->setActive(false);
}

// A missing row is built and appended, so the index may be at most rows_.size(); Populate counts
// up from 0 and keeps to that.
engine::GameObject& CoinRequestController::row(size_t index) {
    if (index < rows_.size()) return *rows_[index];
    auto& s = scene();
    engine::GameObject& r = s.create("", ParentPanel);
    auto& image = r.add<engine::Image>();
    image.sprite = "Sprites/rounded_stripe_long";
    image.color = rgb(150, 95, 231);
    for (const Cell& c : kCells) {
        engine::GameObject& cell = s.create(c.name, &r);
        cell.rect().sizeDelta = {c.w, c.h};
        cell.rect().anchoredPosition = {c.x, c.y};
        auto& t = cell.add<engine::Text>();
        t.font = "Arial.ttf";
        t.fontStyle = engine::FontStyle::Bold;
        t.fontSize = c.fontSize;
        if (c.centred) t.alignment = engine::TextAnchor::MiddleCenter;
        if (c.outline) {
            t.outline.enabled = true;
            t.outline.distance = {1, 1};
        }
    }
    r.transform().localScale = {0.9f, 0.9f, 0.9f};
    rows_.push_back(&r);
    return r;
}

// Rows are refilled from the front: after 5 requests and then 2, rows 0 and 1 are reused while 2
// to 4 stay hidden for a longer list.
void CoinRequestController::Populate(const std::vector<CoinRequestItem>& list) {
    clearRows();
    if (!ParentPanel) return;
    for (size_t i = 0; i < list.size(); ++i) {
        const CoinRequestItem& item = list[i];
        engine::GameObject& r = row(i);
        r.setName(item.id);
        // A date or a coin count that cannot be parsed is shown as the backend sent it.
        const auto date = requestDateText(item.updated_on);
        const auto coin = parseDouble(item.coin);
        std::string status;
        engine::Color colour = engine::Color::white();
        // The comma lets each branch set text and colour together. A status other than these three
        // leaves the text blank.
        if (item.status == "PENDING") status = item.status, colour = rgb(225, 221, 2);
        else if (item.status == "APPROVED") status = item.status, colour = rgb(11, 183, 44);
        else if (item.status == "REJECTED") status = item.status, colour = rgb(171, 6, 6);
        r.child("username_text")->get<engine::Text>()->text = (coin ? plainDouble(*coin) : item.coin) + " Coins";
        r.child("win_text")->get<engine::Text>()->text = item.utr_number;
        r.child("date_text")->get<engine::Text>()->text = date.value_or(item.updated_on);
        auto* statusText = r.child("coins_text")->get<engine::Text>();
        statusText->text = status;
        statusText->color = colour;
        // clearRows hid the reused rows, so each is turned on again once its texts are new.
        r.setActive(true);
    }
    show(LoadingContainer, false);
}

}  // namespace game
