/*
 * Checks buttons, input fields, audio sources, stepped image fills and vector movement. The
 * Widgets fixture loads a scene whose ok button has three listeners that append to heard, so the
 * contents of heard show which listeners ran and in what order. The fill test ties an image to a
 * routine and compares what it shows frame by frame. Text and vector tests need no scene and call
 * the engine directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/routine_scheduler.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using testing_support::Harness;

struct Widgets : ::testing::Test {
    Harness game;
    std::vector<std::string> heard;
    void SetUp() override {
        game.addScene("S", [this](engine::Scene& s) {
            auto& panel = s.create("panel");
            auto& b = s.create("ok", &panel).add<engine::Button>();
            // Three listener forms: no argument, a bound string and a bound number. One click
            // therefore appends first, red and 4.
            b.addListener([this] { heard.push_back("first"); });
            b.addListener([this](const std::string& arg) { heard.push_back(arg); }, std::string("red"));
            b.addListener([this](int n) { heard.push_back(std::to_string(n)); }, 4);
            s.create("plain");
            s.create("speaker").add<engine::AudioSource>();
        });
        game.load("S");
        game.runFrames(1);
    }
    engine::Button& ok() { return game.component<engine::Button>("ok"); }
};

TEST_F(Widgets, AUserClickReachesOnlyAnActiveInteractableButtonAndClickFromCodeAlwaysRuns) {
    struct Case {
        bool self, parent, interactable, reached;
    };
    const Case cases[] = {
        {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}, {false, false, false, false},
    };
    const std::vector<std::string> all = {"first", "red", "4"};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "self " << c.self << " parent " << c.parent << " interactable " << c.interactable);
        // All three flags are set for every case because the scene is shared and would carry over
        // the previous state. An active button under an inactive panel still counts as inactive.
        game.object("ok").setActive(c.self);
        game.object("panel").setActive(c.parent);
        ok().interactable = c.interactable;

        heard.clear();
        EXPECT_EQ(game.click("ok"), c.reached);
        EXPECT_EQ(heard, c.reached ? all : std::vector<std::string>{});

        heard.clear();  // the same tap through the frame's input
        game.input().queueClick("ok");
        game.runFrames(1);
        EXPECT_EQ(heard, c.reached ? all : std::vector<std::string>{});

        heard.clear();
        ok().click();
        EXPECT_EQ(heard, all) << "from code, synchronously, whatever the state";
    }
    EXPECT_FALSE(game.click("plain")) << "no button";
    EXPECT_FALSE(game.click("nothing"));
}

TEST_F(Widgets, AListenerMayChangeTheListenersWithoutDisturbingThisClick) {
    // The listener removes itself and then still uses its captured this, so the click has to keep
    // its listeners alive until it ends. That is also why last is still heard, while the second
    // click reaches nobody.
    ok().addListener([this] { ok().removeAllListeners(); heard.push_back("cleared"); });
    ok().addListener([this] { heard.push_back("last"); });
    ok().click();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "red", "4", "cleared", "last"}));
    heard.clear();
    ok().click();
    EXPECT_TRUE(heard.empty());
}

TEST(InputField, LengthsAreCountedInUtf16Units) {
    struct Case {
        const char* text;
        size_t units;
    };
    // A character outside the basic plane takes two units, so a😀b counts 1 + 2 + 1 = 4. Malformed
    // input still has a length: a stray byte counts 1, and so do the first two bytes of a cut-off
    // three-byte character together.
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"é", 1}, {"€", 1}, {"日本語", 3}, {"😀", 2}, {"a😀b", 4}, {"\xff", 1}, {"\xe2\x82", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::utf16Length(c.text), c.units);
    }
}

TEST(InputField, ChangeListenersHearEachChangeOnce) {
    engine::InputField field;
    std::vector<std::string> a, b;
    field.addChangeListener([&](const std::string& t) { a.push_back(t); });
    field.addChangeListener([&](const std::string& t) { b.push_back(t); });
    field.setText("12");
    // Setting the same text again is no change, so the listeners stay silent.
    field.setText("12");
    field.setText("12😀");
    field.setText("");
    EXPECT_EQ(a, (std::vector<std::string>{"12", "12😀", ""}));
    EXPECT_EQ(b, a);
    field.setText("12😀");
    EXPECT_EQ(field.length(), 4u);
}

TEST_F(Widgets, AudioSourcesRecordWhatTheyPlay) {
    auto& speaker = game.component<engine::AudioSource>("speaker");
    speaker.play();  // no clip: silence
    speaker.playClip("Audio/buttonclick1");
    speaker.clip = "Audio/dicesound1";
    speaker.play();
    EXPECT_TRUE(speaker.isPlaying());
    speaker.stop();
    EXPECT_FALSE(speaker.isPlaying());
    game.object("speaker").setActive(false);
    speaker.playClip("Audio/inactive");
    // Just two of the four attempts are recorded: play without a clip and playClip on an inactive
    // object leave no entry.
    ASSERT_EQ(game.audio().played().size(), 2u);
    EXPECT_EQ(game.audio().played()[0].source, "speaker");
    EXPECT_EQ(game.audio().played()[0].clip, "Audio/buttonclick1");
    EXPECT_EQ(game.audio().played()[1].clip, "Audio/dicesound1");
    EXPECT_EQ(game.audio().count("Audio/buttonclick1"), 1);
    EXPECT_EQ(game.audio().count("Audio/inactive"), 0);
    EXPECT_FALSE(speaker.isPlaying());
}

class Ticker : public engine::Behaviour {
public:
    // Never finishes by itself, so the fill test alone decides when the routine stops.
    engine::Routine forever() {
        for (;;) co_await engine::nextFrame();
    }
};

// What the image shows after each frame from the start of its steps; stopping the routine
// holds the step it had come to.
TEST(SteppedFill, TheImageShowsTheStepItsRoutineHasComeToHoldsItWhenStoppedAndASetFillEndsIt) {
    Harness game;
    Ticker* ticker = nullptr;
    engine::Image* bar = nullptr;
    game.addScene("S", [&](engine::Scene& s) {
        auto& o = s.create("bar");
        ticker = &o.add<Ticker>();
        bar = &o.add<engine::Image>();
    });
    game.load("S");
    game.runFrames(1);
    const std::vector<float> fills{0.75f, 0.5f, 0.25f};
    struct Case {
        std::uint64_t framesPerStep;
        int stopAfter;  // frames; -1: runs on
        std::vector<float> shown;
    };
    // The step shown is the frame divided by framesPerStep, rounded down and held at the last one.
    // With 2 frames per step, frame 3 gives 3 / 2 = 1, so 0.5. Stopped at frame 4 with 3 per step,
    // the image stays at 0.5 where frame 6 would have shown 0.25. A stop at frame 0 holds the
    // first step.
    const Case cases[] = {
        {1, -1, {0.75f, 0.5f, 0.25f, 0.25f, 0.25f}},
        {2, -1, {0.75f, 0.75f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f}},
        {3, 4, {0.75f, 0.75f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {2, 0, {0.75f, 0.75f, 0.75f}},
    };
    engine::RoutineHandle routine;
    for (const auto& c : cases) {
        routine = engine::makeRoutine(ticker->forever(), "ticker");
        ticker->startRoutine(routine);
        bar->setFillSteps({routine, ticker->scene().routines().frame(), c.framesPerStep, fills});
        for (size_t f = 0; f < c.shown.size(); ++f) {
            // The stop comes before the check, so the frame of the stop must already show the held
            // step. No frame equals -1, so those cases run on.
            if (static_cast<int>(f) == c.stopAfter) ticker->stopRoutine(routine);
            // Checked before the frame is run, so frame 0 shows that the first step is visible as
            // soon as it is set.
            EXPECT_EQ(bar->fillAmount(), c.shown[f]) << "frames per step " << c.framesPerStep << ", frame " << f;
            game.runFrames(1);
        }
        // Ends the routines that ran on, so that none is left ticking during the next case.
        ticker->stopRoutine(routine);
    }
    bar->setFillAmount(0.4f);
    game.runFrames(3);
    EXPECT_EQ(bar->fillAmount(), 0.4f);
    bar->setFillSteps({routine, 0, 1, {}});  // no steps: the set fill stays
    EXPECT_EQ(bar->fillAmount(), 0.4f);
}

TEST(Transform, MoveTowardsStepsByAtMostTheDistanceAndLandsExactly) {
    using engine::Vec3;
    struct Case {
        Vec3 from, to;
        float maxDelta;
        Vec3 expected;
    };
    // From the origin to (3, 4) is 5, so a step of 2.5 goes half way, to (1.5, 2). A step longer
    // than the distance stops at the target, and a distance of zero must not lead to a division by
    // zero. In the last row the step equals the distance up to rounding, sqrt(0.36 + 0.01).
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{1, 1, 1}, {1.5f, 1, 1}, 3, {1.5f, 1, 1}},
        {{2, 2, 0}, {2, 2, 0}, 1, {2, 2, 0}},
        {{0, 0, 0}, {0, -5, 0}, 0, {0, 0, 0}},
        {{0.1f, 0.2f, 0}, {0.7f, 0.3f, 0}, 0.6082763f, {0.7f, 0.3f, 0}},
    };
    for (const auto& c : cases) {
        Vec3 got = Vec3::moveTowards(c.from, c.to, c.maxDelta);
        EXPECT_NEAR(got.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-6f);
    }
    // Walking in steps ends exactly on the target.
    Vec3 p{0, 0, 0};
    const Vec3 target{1.23f, -4.56f, 0};
    // The distance is about 4.72, so some 48 steps of 0.1 are needed and the limit of 100 just
    // ends a walk that never lands. The exact comparison requires the last step to return the
    // target itself, not a rounded sum.
    for (int i = 0; i < 100 && !(p == target); ++i) p = Vec3::moveTowards(p, target, 0.1f);
    EXPECT_EQ(p, target);
}

}  // namespace
