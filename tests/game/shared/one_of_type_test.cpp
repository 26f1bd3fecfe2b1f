/*
 * Checks that a finder which keeps the script it found still answers like the scene's own search.
 * One test switches the object and its parent off and on between lookups; the other creates the
 * script after a lookup found nothing. Each uses one finder for several lookups, so a stale answer
 * would show.
 */
#include "game/shared/one_of_type.hpp"

#include <gtest/gtest.h>

#include "engine/behaviour.hpp"
#include "tests/support/harness.hpp"

namespace {

class Keeper : public engine::Behaviour {};

// Whatever the object's activity, the kept script is found exactly when the scene's own
// lookup among active objects finds it.
TEST(OneOfType, AnswersAsTheSceneLookupWhileTheObjectComesAndGoes) {
    testing_support::Harness h;
    h.addScene("S", [](engine::Scene& s) {
        auto& parent = s.create("parent");
        s.create("holder", &parent).add<Keeper>();
    });
    h.load("S");
    engine::Scene& scene = h.scene();
    engine::GameObject& parent = h.object("parent");
    engine::GameObject& holder = h.object("holder");
    game::OneOfType<Keeper> one;

    EXPECT_EQ(one.find(scene), holder.get<Keeper>());
    struct Step {
        const char* what;
        engine::GameObject* object;
        bool active;
    };
    const Step steps[] = {{"holder off", &holder, false}, {"holder on", &holder, true},
                          {"parent off", &parent, false}, {"parent on", &parent, true}};
    // The steps build on each other: the holder is on again before its parent goes off, so the
    // third step changes the parent alone.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.object->setActive(step.active);
        EXPECT_EQ(one.find(scene), scene.findObjectOfType<Keeper>());
    }
    // Two null answers would also compare equal above, so this confirms that a script is found at
    // the end.
    EXPECT_NE(one.find(scene), nullptr);
}

TEST(OneOfType, FindsAScriptThatCameAfterALookupFoundNone) {
    testing_support::Harness h;
    h.addScene("S", [](engine::Scene& s) { s.create("empty"); });
    h.load("S");
    engine::Scene& scene = h.scene();
    game::OneOfType<Keeper> one;
    EXPECT_EQ(one.find(scene), nullptr);
    Keeper& late = scene.create("late").add<Keeper>();
    EXPECT_EQ(one.find(scene), &late);
}

}  // namespace
