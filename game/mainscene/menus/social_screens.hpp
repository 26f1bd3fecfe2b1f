#pragma once

namespace game {

// What the navigator asks of the statistics panel's script, found by this type.
class StatisticsScreen {
public:
    virtual void setStatistics() = 0;
    virtual void updateUserinfo() = 0;

protected:
    ~StatisticsScreen() = default;
};

// What the navigator asks of the profile screen's script, found by this type.
class ProfileScreen {
public:
    virtual void setPic() = 0;

protected:
    ~ProfileScreen() = default;
};

}  // namespace game
