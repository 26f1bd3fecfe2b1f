/*
 * Runs the manual top-up form. start fills in the payment details and the rate from the store, the
 * picker's completion leads to LoadImage, which leaves the slip in image as Base64, and a change
 * of the coins recomputes the amount label. addCoins validates, probes the connection, validates
 * again and posts, with request_ holding first the probe and then the post. The amount travels
 * through the label: validation writes it and the post reads it back right after, so these two
 * steps must stay together.
 */
#include "game/mainscene/store/add_coins_controller.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/backend/api_services.hpp"
#include "game/mainscene/backend/post_form.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/store/store_plans.hpp"
#include "game/shared/check_internet_connection.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/web_requests.hpp"
#include "platform/picker/image_picker.hpp"
#include "platform/picture/picture.hpp"

namespace game {

namespace {

// An input field wins over a plain label, so one helper reads both the typed fields and the
// amount. A null object, or one with neither widget, gives empty text, which validation refuses
// for the coins and the reference.
std::string textOf(engine::GameObject* o) {
    if (!o) return {};
    if (auto* f = o->get<engine::InputField>()) return f->text();
    if (auto* t = o->get<engine::Text>()) return t->text;
    return {};
}

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->get<engine::Text>() : nullptr) t->text = text;
}

// The whole text as a single-precision number.
std::optional<float> parseFloat(const std::string& text) {
    std::string_view v = text;
    // from_chars takes no leading plus, so "+5" is read as 5 only because the sign is dropped
    // first.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The end check refuses trailing characters ("12a"), the error code refuses overflow ("1e39"),
    // and isfinite refuses "inf" and "nan", which from_chars would accept.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

void AddCoinsController::awake() {
    if (!imagePicker) imagePicker = &platform::ImagePicker::of(app());
    // The completion is held by the picker and can run after this panel is gone. The weak pointer
    // expires with alive_, so a late picture is dropped before any member is touched.
    std::weak_ptr<const int> alive = alive_;
    imagePicker->setCompletion([this, alive](const std::string& path) {
        if (alive.expired()) return;
        if (uploaded_image) startRoutine(LoadImage(path, uploaded_image->get<engine::RawImage>()), "LoadImage");
    });
}

void AddCoinsController::start() {
    panelOpener = scene().findObjectOfType<PanelOpener>();
    auto& s = store();
    setText(holderName, s.getString("account_holder_name"));
    setText(bankName, s.getString("bank_name"));
    setText(accountNumber, s.getString("account_number"));
    setText(ifscCode, s.getString("ifsc_code"));
    setText(phoneOrGooglepayId, "Phone or Google(Pay) Id : " + s.getString("phonepe_googlepay"));
    // Until the rate is set, onCoinValueChanged leaves the label alone and validation fails.
    coins_per_rupee = s.getString("coins_per_rupee");
}

std::string AddCoinsController::coinsText() const { return textOf(Coins); }
std::string AddCoinsController::amountText() const { return textOf(CoinsAmountObject); }
void AddCoinsController::setAmount(const std::string& text) { setText(CoinsAmountObject, text); }

void AddCoinsController::OnPressShowPicker() {
    if (imagePicker) imagePicker->show("Select Image", "payment_slip", 256);
}

void AddCoinsController::onCoinValueChanged(const std::string& text) {
    log().write("onCoinValueChanged: " + text);
    if (coins_per_rupee.empty()) return;
    const auto rate = parseFloat(coins_per_rupee);
    if (!rate) return;
    const std::string coins = coinsText();
    // Empty or negative coins put the placeholder back. Other text that is no number, such as
    // "12a", leaves the last amount standing.
    if (coins.empty() || coins.find('-') != std::string::npos) return setAmount("Amount");
    const auto count = parseFloat(coins);
    if (!count) return;
    // The amount is the rate times the coins: a rate of 0.5 and 10 coins give 5.
    setAmount(generalFloat(*rate * *count));
}

// The path is taken by value because the coroutine goes on after its caller has returned.
engine::Routine AddCoinsController::LoadImage(std::string path, engine::RawImage* output) {
    const std::string address = platform::fileUrl(path);
    auto request = webClient(app()).getImage(address, requestTimeLimit(app()));
    co_await platform::finished(request);
    std::optional<platform::Picture> picture;
    if (request->succeeded()) picture = platform::decodePicture(request->body());
    // Encoded anew as PNG, so the post carries one format whatever was picked. A file that cannot
    // be fetched, decoded or encoded ends up as an empty string here, and the earlier image and
    // preview stay in place.
    const std::string png = picture ? platform::encodePng(*picture) : std::string();
    if (png.empty()) {
        log().error("Failed to load texture url:" + address);
        co_return;
    }
    image = platform::base64(png);
    log().addSecret(image);
    if (output) output->texture = address;
}

// Whole positive coins, a positive rate, a reference and a picture; the amount is computed
// here from the coins and the rate, never taken from the label as it stands.
bool AddCoinsController::validation() {
    const std::string coins = coinsText();
    // Stricter than parseFloat: "1.5", "1e3" and "+5" are numbers but not plain digits. The
    // unsigned char matters, as isdigit is undefined for negative values other than EOF.
    const bool digits = !coins.empty() && std::all_of(coins.begin(), coins.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    const auto count = digits ? parseFloat(coins) : std::nullopt;
    const auto rate = parseFloat(coins_per_rupee);
    if (!count || *count <= 0 || !rate || *rate <= 0 || textOf(TransactionNumber).empty() || image.empty())
        return false;
    // Reached only when every check has passed, so a refusal leaves the label as it was.
    setAmount(generalFloat(*rate * *count));
    return true;
}

// A press while a request is under way does nothing. The request is its routine (the probe,
// then the post): one stopped with its panel holds up no later press.
void AddCoinsController::addCoins() {
    if (request_.underWay()) return;
    if (!validation()) {
        if (panelOpener) panelOpener->OpenApiErrorPanelUsingNoInternet("Please Check All Fields Properly");
        return;
    }
    if (panelOpener) panelOpener->OpenLoadingPanel("Adding Coins..");
    request_ = startRoutine(checkInternetConnection(
                     app(), ProbeTarget::probeUrl,
                     [this](bool connected) {
                         if (!connected) {
                             if (panelOpener) {
                                 panelOpener->CancelLoadingPanel();
                                 panelOpener->OpenApiErrorPanelUsingNoInternet("Oops, no Internet Connection!");
                             }
                             return;
                         }
                         // The fields may have changed while the check ran: what is posted is
                         // checked again, and its amount computed again.
                         if (!validation()) {
                             if (panelOpener) {
                                 panelOpener->CancelLoadingPanel();
                                 panelOpener->OpenApiErrorPanelUsingNoInternet("Please Check All Fields Properly");
                             }
                             return;
                         }
                         // Takes over the probe's handle, so addCoins goes on refusing presses
                         // until the post ends. The texts are read straight after validation, so
                         // they are the ones it checked.
                         request_ = startRoutine(
                             addCoinsRequest(coinsText(), amountText(), textOf(TransactionNumber)), "addCoins");
                     },
                     "checkInternetConnectionUpdateProfile"),
                 "checkInternetConnectionUpdateProfile");
}

// Both outcomes close the loading panel that addCoins opened. A reply then shows its message,
// while the failure handler opens no panel of its own.
engine::Routine AddCoinsController::addCoinsRequest(std::string coins, std::string amount, std::string reference) {
    return postForm(
        app(), ApiServices::getAddMoneyPath(app()),
        ApiServices::getAddCoinsData(app(), store().getString("u_mobile"), coins, amount, reference, image), "addCoins",
        [this](const ApiRespone& reply) {
            if (panelOpener) panelOpener->CancelLoadingPanel();
            handleAddCoinsResponse(reply);
        },
        [this](RequestFailure) {
            if (panelOpener) panelOpener->CancelLoadingPanel();
        });
}

void AddCoinsController::handleAddCoinsResponse(const ApiRespone& reply) {
    log().write("handleAddCoinsResponse=" + reply.res);
    log().write(reply.message);
    // The backend's message is shown for success and refusal alike; the difference is only logged.
    if (panelOpener) panelOpener->OpenApiErrorPanelUsingNoInternet(reply.message);
    log().write(reply.succeeded() ? "success" : "err");
}

}  // namespace game
