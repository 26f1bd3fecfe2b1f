#include "game/mainscene/social/circular_loader.hpp"

namespace game {

void CircularLoader::start() {
    rectComponent = &rectTransform();
    turn();
}

void CircularLoader::update() { turn(); }

// Whole turns about x and y leave those axes as they are.
void CircularLoader::turn() {
    if (rectComponent) rectComponent->rotate(360.0f, 360.0f, rotateSpeed * deltaTime());
}

}  // namespace game
