#pragma once

namespace game {

// What the navigator asks of the statistics panel's script, found by this type.
class StatisticsScreen {
public:
    virtual void setStatistics() = 0;

protected:
    ~StatisticsScreen() = default;
};

}  // namespace game
