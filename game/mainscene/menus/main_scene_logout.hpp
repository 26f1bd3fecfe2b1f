#pragma once

namespace game {

// What the navigator's Logout asks of the main scene's controller, found by this type.
class MainSceneLogout {
public:
    virtual void logoutUser() = 0;

protected:
    ~MainSceneLogout() = default;
};

}  // namespace game
