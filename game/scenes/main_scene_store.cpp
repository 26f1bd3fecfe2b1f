/*
 * Builds the store, the request history and the top-up form, then connects them to the navigator
 * and a Purchaser component. The names mislead: the store lives in AddCoinsPanel, and the top-up
 * form, run by AddCoinsController, in PurchaserPanel. Store taps go to StoreTabsController for
 * switching tabs and to PanelOpener for buying, while the form's handlers call its own controller.
 * The navigator's panels must be set first, and the navigator and controllers must outlive the
 * buttons that refer to them.
 */
#include "game/scenes/main_scene_store.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "game/mainscene/store/add_coins_controller.hpp"
#include "game/mainscene/store/coin_request_controller.hpp"
#include "game/mainscene/store/purchaser.hpp"
#include "game/mainscene/store/store_plans.hpp"
#include "game/mainscene/store/store_tabs_controller.hpp"

namespace game {

namespace {

using engine::GameObject;

GameObject& text(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Text>();
    return o;
}

GameObject& buttonObject(engine::Scene& s, GameObject* parent, std::string name, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    o.add<engine::Button>();
    return o;
}

void buildStorePanel(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.AddCoinsPanel;
    // Outside the panel: a tab's routine runs to its end also when the store closes first.
    auto& tabs = s.create("StoreTabsController").add<StoreTabsController>();
    tabs.CoinsTab = &buttonObject(s, panel, "CoinsTab", "storeCoinsTab");
    tabs.DiamondsTab = &buttonObject(s, panel, "DiamondsTab", "storeDiamondsTab");
    for (GameObject* tab : {tabs.CoinsTab, tabs.DiamondsTab})
        tab->get<engine::Button>()->addListener([&tabs, tab] { tabs.selectTab(*tab); });
    // Opens on the coins tab.
    tabs.CoinsTab->get<engine::Button>()->interactable = false;

    // One body builds both kinds; the flag chooses the names and the controller fields. For the
    // first slot, coins give "ContainerImagePlan1" and "AmountPlan1", and diamonds give
    // "ContainerImagePlan1Diamonds" and "DiamondAmountPlan1".
    for (const bool coins : {true, false}) {
        const std::string kind = coins ? "Coins" : "Diamonds";
        GameObject& scroll = s.create("ScrollView" + kind, panel);
        scroll.add<engine::Animator>();
        GameObject& container = s.create(kind + "Container", &scroll);
        // Only the inner container is hidden, to match the store opening on coins; the diamonds
        // scroll view is left as created.
        if (!coins) container.setActive(false);
        (coins ? tabs.ScrollViewCoins : tabs.ScrollViewDiamonds) = &scroll;
        (coins ? tabs.CoinsContainer : tabs.DiamondsContainer) = &container;
        // Array indexes run from 0 but object names from 1, so index 0 holds the slot whose name
        // carries a 1. The controller's slot arrays must hold at least kSlots entries.
        for (int i = 0; i < StoreTabsController::kSlots; ++i) {
            const std::string n = std::to_string(i + 1);
            GameObject& slot = s.create(coins ? "ContainerImagePlan" + n : "ContainerImagePlan" + n + "Diamonds", &container);
            slot.add<engine::Image>();
            slot.setActive(false);  // shown by its tab when it holds a plan
            (coins ? tabs.ContainerImagePlan : tabs.ContainerImagePlanDiamonds)[i] = &slot;
            (coins ? tabs.AmountPlan : tabs.DiamondAmountPlan)[i] =
                &text(s, &slot, coins ? "AmountPlan" + n : "DiamondAmountPlan" + n);
            (coins ? tabs.CoinsCountPlan : tabs.DiamondsCountPlan)[i] =
                &text(s, &slot, coins ? "CoinsCountPlan" + n : "DiamondsCountPlan" + n);
        }
    }
    // It opens on the coins tab, whose button is not tappable then: that tab's plans show from the start.
    tabs.populateData("coins");
    // The buy buttons of the four plans, in slots 1 and 2 of their kind.
    for (const auto& plan : kStorePlans) {
        // The last character of the tag picks the slot: '2' gives index 1, any other ending gives
        // index 0. A tag must not be empty, since size() - 1 would wrap around, and two plans of
        // one kind with the same choice would share a slot.
        const bool second = plan.tag[std::string(plan.tag).size() - 1] == '2';
        GameObject* slot = (plan.coins ? tabs.ContainerImagePlan : tabs.ContainerImagePlanDiamonds)[second ? 1 : 0];
        // The plan's tag is copied to the button, and the handler passes that button on, so the
        // tag is what links a tap to its plan. The slot must exist already, which is why this loop
        // follows the one that creates them.
        GameObject& buy = buttonObject(s, slot, std::string("Buy_") + plan.tag, plan.tag);
        buy.get<engine::Button>()->addListener([&o, &buy] { o.BuyProductConsumable(buy); });
    }
    GameObject& close = buttonObject(s, panel, "CancelPurchaserPanelButton");
    close.get<engine::Button>()->addListener([&o] { o.CancelPurchaserPanel(); });

    // The panel's click source lies outside the panel, so it is found while the panel is closed.
    s.create("StoreSound", nullptr, "AddCoinsPanel").add<engine::AudioSource>();
}

// The history lists the requests in its panel; its script stays active while the panel is closed.
void buildHistory(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.requestCoinPanel;
    auto& history = s.create("CoinRequestController").add<CoinRequestController>();
    // The list belongs to the panel although the script does not, so the rows close with the panel
    // while the script remains active.
    history.ParentPanel = &s.create("RequestsList", panel);
    GameObject& loading = s.create("LoadingContainer", panel);
    loading.add<engine::Image>();
    // The loading and no-data boxes both start hidden, so the panel claims neither state before
    // the script has set one.
    loading.setActive(false);
    history.LoadingContainer = &loading;
    GameObject& none = s.create("NoDataContainer", panel);
    none.add<engine::Image>();
    none.setActive(false);
    history.NoDataContainer = &none;
    GameObject& close = buttonObject(s, panel, "CancelMoneyRequestPanelButton");
    close.get<engine::Button>()->addListener([&o] { o.CancelMoneyRequestPanel(); });
    s.create("CoinsRequestSound", nullptr, "CoinsRequestPanel").add<engine::AudioSource>();
}

// The top-up form, in its own panel opened from the store.
void buildTopUp(engine::Scene& s, PanelOpener& o) {
    GameObject* panel = o.PurchaserPanel;
    GameObject& form = s.create("AddCoinsController", panel);
    auto& topUp = form.add<AddCoinsController>();
    topUp.holderName = &text(s, &form, "holderName");
    topUp.bankName = &text(s, &form, "bankName");
    topUp.accountNumber = &text(s, &form, "accountNumber");
    topUp.ifscCode = &text(s, &form, "ifscCode");
    topUp.phoneOrGooglepayId = &text(s, &form, "phoneOrGooglepayId");
    topUp.CoinsAmountObject = &text(s, &form, "CoinsAmount_TopUp");
    // Starting text for the label, shown until something else writes to it.
    topUp.CoinsAmountObject->get<engine::Text>()->text = "Amount";
    // Creates "Coins_TopUp" and "TransactionNumber_TopUp". The comparison below goes through
    // std::string so that it compares characters and not pointer values.
    for (const char* name : {"Coins", "TransactionNumber"}) {
        GameObject& field = s.create(std::string(name) + "_TopUp", &form);
        field.add<engine::Image>();
        field.add<engine::InputField>();
        (std::string(name) == "Coins" ? topUp.Coins : topUp.TransactionNumber) = &field;
    }
    // Has to follow the loop, which is where topUp.Coins gets its object. Each change passes the
    // field's text to the controller as a string, not yet turned into a number.
    topUp.Coins->get<engine::InputField>()->addChangeListener(
        [&topUp](const std::string& value) { topUp.onCoinValueChanged(value); });
    GameObject& preview = s.create("uploaded_image", &form);
    preview.add<engine::RawImage>();
    topUp.uploaded_image = &preview;
    buttonObject(s, &form, "SelectPaymentSlipButton").get<engine::Button>()->addListener([&topUp] {
        topUp.OnPressShowPicker();
    });
    buttonObject(s, &form, "SubmitTopUpButton").get<engine::Button>()->addListener([&topUp] { topUp.addCoins(); });
    // The panel pointer is captured by value because it is a local variable that is gone by the
    // time of a tap. Closing goes through the navigator's general panel call, with the click sound
    // requested first.
    buttonObject(s, panel, "CancelTopUpButton").get<engine::Button>()->addListener([&o, panel] {
        o.playClickSound();
        o.startClosingPanel(panel);
    });
    // Placed in the store panel, so the form is reached from there. Unlike the cancel handler,
    // this one requests no click sound itself.
    buttonObject(s, o.AddCoinsPanel, "OpenTopUpButton").get<engine::Button>()->addListener([&o, panel] {
        o.startOpeningPanel(panel);
    });
}

}  // namespace

// The navigator's panels are filled before the outside entries are bound. Call it once, since a
// second run would add duplicate widgets and listeners.
void buildStore(engine::Scene& s, PanelOpener& o, MainSceneController& controller) {
    buildStorePanel(s, o);
    buildHistory(s, o);
    buildTopUp(s, o);
    GameObject& history = buttonObject(s, o.AddCoinsPanel, "OpenMoneyRequestButton");
    history.get<engine::Button>()->addListener([&o] { o.OpenMoneyRequestPanel(); });
    // The main menu's button is optional; without it the store is still built, but gets no entry
    // from there. The listener is added to whatever handlers the button already has.
    if (controller.AddCoinsButton)
        controller.AddCoinsButton->get<engine::Button>()->addListener([&o] { o.OpenPurchaserPanel(); });

    GameObject* toast = controller.AlertMessage;
    // An animator is added only when the toast lacks one, so an existing one is kept. A null toast
    // skips this step and is passed to the purchaser as null.
    if (toast && !toast->get<engine::Animator>()) toast->add<engine::Animator>();
    // Has no parent, so the purchaser does not become inactive when the store panel closes.
    auto& purchaser = s.create("Purchaser").add<Purchaser>();
    purchaser.AlertMessage = toast;
    purchaser.storePanel = o.AddCoinsPanel;
}

}  // namespace game
