/*
 * Declares the controller that shows one store tab at a time and writes plan prices and quantities
 * into its slots. The scene objects are raw pointers that may stay null.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

// The store panel's two tabs and the plan slots they fill.
class StoreTabsController : public engine::Behaviour {
public:
    // Size of the slot arrays; populateData() fills only the first two.
    static constexpr int kSlots = 7;
    engine::GameObject* CoinsTab = nullptr;
    engine::GameObject* DiamondsTab = nullptr;
    engine::GameObject* CoinsContainer = nullptr;
    engine::GameObject* DiamondsContainer = nullptr;
    engine::GameObject* ScrollViewCoins = nullptr;
    engine::GameObject* ScrollViewDiamonds = nullptr;
    // Slot i of the amount, count and container arrays belongs to one plan.
    std::array<engine::GameObject*, kSlots> AmountPlan{};
    std::array<engine::GameObject*, kSlots> CoinsCountPlan{};
    std::array<engine::GameObject*, kSlots> ContainerImagePlan{};
    std::array<engine::GameObject*, kSlots> DiamondAmountPlan{};
    std::array<engine::GameObject*, kSlots> DiamondsCountPlan{};
    std::array<engine::GameObject*, kSlots> ContainerImagePlanDiamonds{};

    // Rebuilt from the plan table by createLists(), so changes made from outside do not last.
    std::vector<double> PlansCoinsAmount, PlansDiamondsAmount;
    std::vector<int64_t> PlansCoinsCount, PlansDiamondsCount;

    void awake() override;
    void selectTab(engine::GameObject& tab);
    void populateData(const std::string& kind);

private:
    void createLists();
    engine::Routine delayForAnimationToStop(engine::GameObject* scrollView, std::string kind);
    // Kept so that the next tab selection can stop a routine still waiting.
    engine::RoutineHandle tabRoutine_;
};

}  // namespace game
