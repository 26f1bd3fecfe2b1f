/*
 * Switches the store panel between coins and diamonds and fills the plan slots from the fixed
 * table. selectTab() shows the chosen container, starts its scroll animation, fills the slots at
 * once and leaves a routine to end the animation and swap the tab buttons a second later. The
 * helpers skip a null object or a missing component, so a partly wired panel still works for the
 * rest.
 */
#include "game/mainscene/store/store_tabs_controller.hpp"

#include "engine/widgets.hpp"
#include "game/mainscene/store/store_plans.hpp"

namespace game {

namespace {

void setText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->get<engine::Text>() : nullptr) t->text = text;
}

void setAnimator(engine::GameObject* o, bool on) {
    if (auto* a = o ? o->get<engine::Animator>() : nullptr) a->enabled = on;
}

void setInteractable(engine::GameObject* o, bool on) {
    if (auto* b = o ? o->get<engine::Button>() : nullptr) b->interactable = on;
}

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void StoreTabsController::awake() { createLists(); }

// Clears first, so repeated calls add no duplicates. Table order is kept, so the same index in an
// amount list and its count list means the same plan.
void StoreTabsController::createLists() {
    PlansCoinsAmount.clear();
    PlansCoinsCount.clear();
    PlansDiamondsAmount.clear();
    PlansDiamondsCount.clear();
    for (const auto& p : kStorePlans) {
        (p.coins ? PlansCoinsAmount : PlansDiamondsAmount).push_back(p.price);
        (p.coins ? PlansCoinsCount : PlansDiamondsCount).push_back(p.quantity);
    }
}

// A tab with neither tag changes nothing.
void StoreTabsController::selectTab(engine::GameObject& tab) {
    const bool coins = tab.tag() == "storeCoinsTab";
    if (!coins && tab.tag() != "storeDiamondsTab") return;
    show(CoinsContainer, coins);
    show(DiamondsContainer, !coins);
    engine::GameObject* scroll = coins ? ScrollViewCoins : ScrollViewDiamonds;
    setAnimator(scroll, true);
    // Without this, a quick switch would let the earlier tab's routine set the buttons for the
    // wrong tab.
    if (tabRoutine_) stopRoutine(tabRoutine_);
    const std::string kind = coins ? "coins" : "diamonds";
    tabRoutine_ = startRoutine(delayForAnimationToStop(scroll, kind), "delayForAnimationToStop");
    populateData(kind);
}

// kind is taken by value because the caller's string is gone when the wait ends.
engine::Routine StoreTabsController::delayForAnimationToStop(engine::GameObject* scrollView, std::string kind) {
    co_await engine::wait(1.0f);
    setAnimator(scrollView, false);
    const bool coins = kind == "coins";
    setInteractable(coins ? DiamondsTab : CoinsTab, true);
    setInteractable(coins ? CoinsTab : DiamondsTab, false);
}

// Fills two slots, matching the two plans of each kind in the table; the lists must hold at least
// that many. Other kinds only rebuild the lists.
void StoreTabsController::populateData(const std::string& kind) {
    createLists();
    if (kind == "coins") {
        for (int i = 0; i < 2; ++i) {
            show(ContainerImagePlan[i], true);
            setText(AmountPlan[i], groupedNumber(PlansCoinsAmount[i]));
            setText(CoinsCountPlan[i], groupedNumber(PlansCoinsCount[i]));
        }
    } else if (kind == "diamonds") {
        for (int i = 0; i < 2; ++i) {
            show(ContainerImagePlanDiamonds[i], true);
            setText(DiamondAmountPlan[i], groupedNumber(PlansDiamondsAmount[i]));
            setText(DiamondsCountPlan[i], groupedNumber(PlansDiamondsCount[i]));
        }
    }
}

}  // namespace game
