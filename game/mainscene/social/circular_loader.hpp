#pragma once
#include "engine/behaviour.hpp"
#include "engine/transform.hpp"

namespace game {

// Spins its object's rectangle about z while the object is active.
class CircularLoader : public engine::Behaviour {
public:
    float rotateSpeed = 300;  // degrees per second

    void start() override;
    void update() override;
    bool needsEveryFrame() const override { return true; }

private:
    void turn();
    engine::RectTransform* rectComponent = nullptr;
};

}  // namespace game
