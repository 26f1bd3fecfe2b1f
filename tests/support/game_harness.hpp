#pragma once
#include "tests/support/harness.hpp"

namespace testing_support {

// A harness whose instance knows the game's scenes and resources.
class GameHarness : public Harness {
public:
    GameHarness();
    explicit GameHarness(Options options);

    // Restarts the instance on the same data folder, with the game's scenes and resources.
    void restart();
};

}  // namespace testing_support
