/*
 * Exercises the engine's object lookups, activity flags and script lifecycle through small scenes
 * built in code. A test registers a builder callback, and loading the scene runs it. Tests then
 * change flags or run frames and compare lookup results, or the recorded events, with exact
 * expectations. Probe scripts write to a shared Trace, which prefixes each event with the frame
 * counter. That counter reads 0 until the first frame has run, so an awake during loading is
 * expected at 0 and the first start at 1.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/engine/probe.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine_test::Probe;
using engine_test::Trace;
using testing_support::Harness;
using Events = std::vector<std::string>;

// Builds the same text that Trace::note stores, so at(3, "x start") gives "3 x start" and whole
// sequences can be compared as strings.
std::string at(uint64_t frame, const std::string& event) { return std::to_string(frame) + " " + event; }

TEST(ObjectLookup, FindsTheFirstActiveObjectInCreationOrder) {
    // 0 panel [Panel] (probe p0)
    // 1   label [UI]       child of panel
    // 2   button [UI]      child of panel (probe p2)
    // 3 label [UI]         (probe p3)
    struct Case {
        // Indexes into the scene's object list, which follows the creation order drawn above.
        // Order matters because both lists are applied one step at a time before any lookup.
        std::vector<int> off;  // objects deactivated, in order
        std::vector<int> on;   // then activated again
        // Expected indexes of the first match, with -1 for no match. Two objects share the name
        // label, so switching off object 1 moves the name lookup on to object 3.
        int byName, byTag;
        const char* byType;
        size_t withTag;
    };
    // Example for {0, 1} then {0}: panel is active again but label 1 keeps its own cleared flag.
    // The name lookup therefore skips to 3, the first UI object is button 2, and two UI objects (2
    // and 3) remain.
    const Case cases[] = {
        {{}, {}, 1, 1, "p0", 3},
        {{0}, {}, 3, 3, "p3", 1},
        {{1}, {}, 3, 2, "p0", 2},
        {{2}, {}, 1, 1, "p0", 2},
        {{0, 3}, {}, -1, -1, nullptr, 0},
        {{0, 1}, {0}, 3, 2, "p0", 2},  // the child keeps its own flag
        {{1, 0}, {1}, 3, 3, "p3", 1},  // active itself, inactive in the hierarchy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case with byName " << c.byName << " off " << c.off.size());
        Harness game;
        Trace trace(game.app());
        game.addScene("S", [&](engine::Scene& s) {
            auto& panel = s.create("panel", nullptr, "Panel");
            panel.add<Probe>(trace, "p0");
            s.create("label", &panel, "UI");
            s.create("button", &panel, "UI").add<Probe>(trace, "p2");
            s.create("label", nullptr, "UI").add<Probe>(trace, "p3");
        });
        game.load("S");
        auto& objects = game.scene().objects();
        for (int i : c.off) objects[i]->setActive(false);
        for (int i : c.on) objects[i]->setActive(true);
        // Turns a lookup result into its creation index. A null result equals no entry, so it
        // falls through to -1 and can be compared with the table directly.
        auto index = [&](engine::GameObject* o) -> int {
            for (size_t i = 0; i < objects.size(); ++i)
                if (objects[i].get() == o) return static_cast<int>(i);
            return -1;
        };
        EXPECT_EQ(index(game.scene().find("label")), c.byName);
        EXPECT_EQ(index(game.scene().findWithTag("UI")), c.byTag);
        EXPECT_EQ(game.scene().findGameObjectsWithTag("UI").size(), c.withTag);
        auto* probe = game.scene().findObjectOfType<Probe>();
        // A null probe and a null expectation both become "none", so the case without any active
        // probe needs no branch and no null pointer is read.
        EXPECT_EQ(probe ? probe->id : "none", c.byType ? c.byType : "none");
        EXPECT_EQ(index(game.scene().findAny("button")), 2) << "findAny ignores the active flags";
    }
}

// Tags asked in one reused buffer, and a tag changed while the scene runs.
TEST(ObjectLookup, TagLookupsAnswerForTheTextGivenNowAndFollowTagChanges) {
    Harness game;
    game.addScene("S", [](engine::Scene& s) {
        s.create("a", nullptr, "One");
        s.create("b", nullptr, "Two");
    });
    game.load("S");
    auto& scene = game.scene();
    std::string tag;
    // The three texts fit the reserved capacity, so assign rewrites the characters in place. The
    // lookup sees the same address and length with different contents, and an answer remembered by
    // address alone would fail here.
    tag.reserve(16);
    for (const char* t : {"One", "Two", "One"}) {
        tag.assign(t);
        auto* o = scene.findWithTag(tag);
        ASSERT_NE(o, nullptr) << t;
        EXPECT_EQ(o->tag(), t);
    }
    // Object b already carries Two, so the change must remove a from the One results and also add
    // it to the Two results, giving 2.
    scene.findAny("a")->setTag("Two");
    EXPECT_EQ(scene.findWithTag("One"), nullptr);
    EXPECT_EQ(scene.findGameObjectsWithTag("Two").size(), 2u);
}

// Lookups by type answer for the components the scene has now: added to a new object, to
// an earlier one, of a base type, and on objects deactivated and activated again.
TEST(ObjectLookup, LookupsByTypeFollowComponentsAddedAfterAnEarlierLookup) {
    Harness game;
    Trace trace(game.app());
    game.addScene("S", [&](engine::Scene& s) {
        s.create("first");
        s.create("second").add<Probe>(trace, "p2");
    });
    game.load("S");
    auto& scene = game.scene();
    auto probes = [&] {
        std::vector<std::string> ids;
        for (auto* p : scene.findObjectsOfType<Probe>()) ids.push_back(p->id);
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(probes(), (Ids{"p2"}));
    // This miss matters for later: the same type is asked for again once an Image exists, and the
    // empty answer must not have stuck.
    EXPECT_EQ(scene.findObjectOfType<engine::Image>(), nullptr);
    EXPECT_EQ(scene.findObjectsOfType<engine::Behaviour>().size(), 1u);

    scene.create("third").add<Probe>(trace, "p3");
    EXPECT_EQ(probes(), (Ids{"p2", "p3"}));
    // The oldest object receives its script last. Results ordered by when components were added
    // would give p2, p3, p1 instead.
    scene.findAny("first")->add<Probe>(trace, "p1");
    EXPECT_EQ(probes(), (Ids{"p1", "p2", "p3"})) << "creation order of the objects, not of the components";
    EXPECT_EQ(scene.findObjectOfType<Probe>()->id, "p1");
    auto& image = scene.findAny("third")->add<engine::Image>();
    EXPECT_EQ(scene.findObjectOfType<engine::Image>(), &image);
    // The count is the three probes, found through their base class. The Image just added does not
    // count as a Behaviour.
    EXPECT_EQ(scene.findObjectsOfType<engine::Behaviour>().size(), 3u);

    scene.findAny("first")->setActive(false);
    scene.findAny("third")->setActive(false);
    EXPECT_EQ(probes(), (Ids{"p2"}));
    EXPECT_EQ(scene.findObjectOfType<engine::Image>(), nullptr);
    scene.findAny("third")->setActive(true);
    EXPECT_EQ(probes(), (Ids{"p2", "p3"}));
    EXPECT_EQ(scene.findObjectOfType<engine::Image>(), &image);
}

// root > mid > leaf, plus late: created under root while root is inactive.
TEST(ObjectLookup, ActivityInTheHierarchyFollowsEveryAncestor) {
    struct Step {
        const char* object;
        bool active;
        const char* expected;  // root mid leaf late, in the hierarchy
    };
    // Steps build on each other, so each row depends on the flags left by the earlier ones. After
    // root goes off, late is switched on and leaf off with no visible effect. When root returns,
    // those stored flags show up as 1101.
    const Step steps[] = {
        {"mid", false, "1000"}, {"leaf", false, "1000"}, {"mid", true, "1100"}, {"leaf", true, "1110"},
        {"root", false, "0000"}, {"late", true, "0000"}, {"leaf", false, "0000"}, {"root", true, "1101"},
        {"leaf", true, "1111"},  {"mid", false, "1001"}, {"mid", true, "1111"},
    };
    Harness game;
    game.addScene("S", [](engine::Scene& s) {
        auto& root = s.create("root");
        s.create("leaf", &s.create("mid", &root));
    });
    game.load("S");
    auto& scene = game.scene();
    auto* root = scene.findAny("root");
    root->setActive(false);
    // The new object's own flag is cleared while its parent is already inactive. Reactivating root
    // must leave it off, which is why the first rows expect 0 in the last place.
    scene.create("late", root).setActive(false);
    root->setActive(true);
    for (const auto& step : steps) {
        scene.findAny(step.object)->setActive(step.active);
        std::string now;
        for (const char* name : {"root", "mid", "leaf", "late"}) now += scene.findAny(name)->activeInHierarchy() ? '1' : '0';
        EXPECT_EQ(now, step.expected) << step.object << " set " << step.active;
    }
}

// Shared scene with an active script a, and a script x whose object is switched off inside the
// builder, below an active parent. Thus a awakes during loading, while x has heard nothing when a
// test begins.
struct Lifecycle : ::testing::Test {
    // Must stay declared before trace: members are initialized in declaration order, and the
    // trace's initializer takes the app from this harness.
    Harness game;
    Trace trace{game.app()};
    Probe* a = nullptr;
    Probe* x = nullptr;
    engine::GameObject* parent = nullptr;
    void SetUp() override {
        game.addScene("S", [&](engine::Scene& s) {
            a = &s.create("a").add<Probe>(trace, "a");
            parent = &s.create("parent");
            auto& xo = s.create("x", parent);
            x = &xo.add<Probe>(trace, "x");
            x->noteUpdates = true;
            xo.setActive(false);
        });
        game.load("S");
    }
};

TEST_F(Lifecycle, AwakeOnceThenStartBeforeTheFirstUpdateAfterTheFirstActivationAndUpdatesOnlyWhileActive) {
    // Frames 1 and 2 pass with x inactive. The later frames are 3 and 4 active, 5 and 6 off, 7
    // active, 8 off through the parent, and 9 active, which gives updates at 3, 4, 7 and 9 with a
    // single awake and start.
    game.runFrames(2);
    x->gameObject().setActive(true);  // between frames 2 and 3
    game.runFrames(2);
    x->gameObject().setActive(false);
    game.runFrames(2);
    x->gameObject().setActive(true);
    game.runFrames(1);
    parent->setActive(false);
    game.runFrames(1);
    parent->setActive(true);
    game.runFrames(1);
    EXPECT_EQ(trace.with("x "), (Events{at(2, "x awake"), at(3, "x start"), at(3, "x update"), at(4, "x update"),
                                        at(7, "x update"), at(9, "x update")}));
    EXPECT_EQ(trace.with("a "), (Events{at(0, "a awake"), at(1, "a start")}));
}

TEST_F(Lifecycle, AnObjectCreatedDuringAFrameAwakesAtOnceAndStartsNextFrame) {
    game.runFrames(1);
    a->onUpdate = [&](Probe& p) {
        // The callback runs on each update of a, so without this guard frames 3 and 4 would create
        // further objects with the same names.
        if (game.app().clock().frameCount() != 2) return;
        auto& n = p.scene().create("n");
        n.add<Probe>(trace, "n").noteUpdates = true;
        // Noted after the script is added, so its place behind "n awake" in the trace proves that
        // awake ran inside the add call and not later in the frame.
        p.note("created");
        // A child added under an inactive parent waits for the parent.
        auto& hidden = p.scene().create("hidden");
        // Switched off before the child is created, so h is never active in the hierarchy until
        // the test activates its parent after frame 3.
        hidden.setActive(false);
        p.scene().create("h", &hidden).add<Probe>(trace, "h");
    };
    game.runFrames(2);
    EXPECT_EQ(trace.with("2 "), (Events{at(2, "n awake"), at(2, "a created")}));
    EXPECT_EQ(trace.with("n "), (Events{at(2, "n awake"), at(3, "n start"), at(3, "n update")}));
    EXPECT_TRUE(trace.with("h ").empty());
    game.scene().findAny("hidden")->setActive(true);
    game.runFrames(1);
    EXPECT_EQ(trace.with("h "), (Events{at(3, "h awake"), at(4, "h start")}));
}

// An object whose activity changed while it had no script, then given one: its activity
// still reaches the script (awake and start on activation, routines stopped on deactivation).
TEST_F(Lifecycle, AScriptAddedToAnObjectThatHadNoneHearsOfItsActivity) {
    auto& plain = game.scene().create("plain");
    plain.add<engine::Image>();
    // The flag flips happen while only an Image is present and end on inactive. The script added
    // next must go by that final state and stay silent.
    plain.setActive(false);
    plain.setActive(true);
    plain.setActive(false);
    auto& p = plain.add<Probe>(trace, "p");
    game.runFrames(1);
    EXPECT_TRUE(trace.with("p ").empty()) << "inactive: not awoken";
    const uint64_t f = game.app().clock().frameCount();
    plain.setActive(true);
    game.runFrames(1);
    EXPECT_EQ(trace.with("p "), (Events{at(f, "p awake"), at(f + 1, "p start")}));
    // The probe is passed as a parameter and not captured. A coroutine keeps copies of its
    // parameters, but the lambda object is a temporary that is gone by the time the routine
    // resumes.
    p.startRoutine(engine::makeRoutine([](Probe* q) -> engine::Routine {
        for (;;) {
            co_await engine::nextFrame();
            q->note("tick");
        }
    }(&p)));
    game.runFrames(1);
    plain.setActive(false);
    // Reactivated at once, so the next two frames would add ticks if the routine had merely been
    // paused. The count stays at the one tick from the frame before.
    plain.setActive(true);
    game.runFrames(2);
    EXPECT_EQ(trace.with("p tick").size(), 1u) << "deactivating stopped the routine";
}

TEST_F(Lifecycle, ADisabledScriptStartsAndUpdatesOnlyOnceEnabled) {
    x->gameObject().setActive(true);
    // Cleared after activation, so awake has already been noted at frame 0. Only start and update
    // are held back, through frames 1 to 3.
    x->enabled = false;
    game.runFrames(3);
    EXPECT_EQ(trace.with("x "), (Events{at(0, "x awake")}));
    x->enabled = true;
    game.runFrames(2);
    EXPECT_EQ(trace.with("x "), (Events{at(0, "x awake"), at(4, "x start"), at(4, "x update"), at(5, "x update")}));
    // Disabled again once started: no update until enabled again, and no second start.
    x->enabled = false;
    game.runFrames(2);
    x->enabled = true;
    game.runFrames(1);
    EXPECT_EQ(trace.with("x "), (Events{at(0, "x awake"), at(4, "x start"), at(4, "x update"), at(5, "x update"),
                                        at(8, "x update")}));
}

TEST_F(Lifecycle, QuitAndFocusReachTheActiveScripts) {
    game.runFrames(1);
    // Leaves an unsaved change in the store, so that the final dirty check has something for
    // quitting to write.
    game.store().setString("k", "v");
    game.app().setFocus(false);
    game.app().setFocus(true);
    game.app().quit();
    EXPECT_EQ(trace.with("a "), (Events{at(0, "a awake"), at(1, "a start"), at(1, "a blur"), at(1, "a focus"), at(1, "a quit")}));
    EXPECT_TRUE(trace.with("x ").empty()) << "inactive objects get no hooks";
    EXPECT_TRUE(game.app().application().quitRequested());
    EXPECT_FALSE(game.store().dirty()) << "quitting writes the store";
}

// A component lookup answers for the components the object has now, including ones added later.
TEST(ObjectLookup, ComponentLookupSeesComponentsAddedLater) {
    Harness game;
    engine::GameObject* o = nullptr;
    game.addScene("S", [&](engine::Scene& s) { o = &s.create("thing"); });
    game.load("S");
    // Both types are asked for while absent, so the lookups after each add show that an earlier
    // miss is not kept as the answer.
    EXPECT_EQ(o->get<engine::Image>(), nullptr);
    EXPECT_EQ(o->get<engine::Text>(), nullptr);
    auto& image = o->add<engine::Image>();
    EXPECT_EQ(o->get<engine::Image>(), &image);
    EXPECT_EQ(o->get<engine::Text>(), nullptr);
    auto& text = o->add<engine::Text>();
    EXPECT_EQ(o->get<engine::Text>(), &text);
    EXPECT_EQ(o->get<engine::Component>(), &image) << "the first component of a base type, in order";
    // Repeated misses for a type the object lacks must neither start returning something nor
    // disturb the answer for Image checked next.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(o->get<engine::Button>(), nullptr);
    EXPECT_EQ(o->get<engine::Image>(), &image);
}


// An object activated with its parent but deactivated again by an earlier script's awake (its
// own or an ancestor's) is not awoken while inactive: its scripts awake when it is next active.
TEST(ActivationOrder, AnObjectDeactivatedByAnEarlierAwakeOfTheSameActivationIsNotAwoken) {
    struct Case {
        const char* name;
        const char* switchedOff;  // by the parent's awake, then activated again
    };
    const Case cases[] = {
        {"the child", "child"},
        {"the parent itself", "parent"},
        {"the grandchild", "grandchild"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("the parent's awake deactivates ") + c.name);
        Harness game;
        Trace trace(game.app());
        Probe* parent = nullptr;
        game.addScene("S", [&](engine::Scene& s) {
            auto& p = s.create("parent");
            parent = &p.add<Probe>(trace, "parent");
            p.add<Probe>(trace, "parent2");
            auto& child = s.create("child", &p);
            child.add<Probe>(trace, "child");
            s.create("grandchild", &child).add<Probe>(trace, "grandchild");
            // Switched off while still building, so no script here awakes on load. The whole tree
            // then awakes in a single activation, after the callback below is in place.
            p.setActive(false);
        });
        game.load("S");
        game.runFrames(1);
        parent->onAwake = [&](Probe& self) { self.scene().findAny(c.switchedOff)->setActive(false); };
        game.scene().findAny("parent")->setActive(true);
        game.runFrames(1);
        // The leading space keeps "child" from also matching "grandchild", and the space before
        // the hook keeps "parent" from matching "parent2".
        auto count = [&](const char* name, const char* hook) { return trace.with(std::string(" ") + name + " " + hook).size(); };
        for (const char* name : {"parent2", "child", "grandchild"}) {
            // parent2 is the id of a second script on the parent object, not an object name, so
            // its activity has to be looked up under "parent".
            const std::string object = name == std::string("parent2") ? "parent" : name;
            // Doubles as the expected count. With the child switched off, parent2 gives 1 while
            // child and grandchild give 0; with the parent switched off, the three give 0.
            const size_t active = game.scene().findAny(object)->activeInHierarchy() ? 1 : 0;
            EXPECT_EQ(count(name, "awake"), active) << name;
            EXPECT_EQ(count(name, "start"), active) << name;
        }
        parent->onAwake = nullptr;
        game.scene().findAny(c.switchedOff)->setActive(true);
        game.runFrames(1);
        for (const char* name : {"parent", "parent2", "child", "grandchild"}) {
            // Counts cover the whole run, so a script that awoke in the first activation and again
            // in the second would show 2. In the parent case, its first script awoke earlier but
            // gets its start only now.
            EXPECT_EQ(count(name, "awake"), 1u) << name << " awakes once";
            EXPECT_EQ(count(name, "start"), 1u) << name << " starts once active";
        }
    }
}

// A script added during an update, to an object created before or after the updating one,
// starts next frame; every script updates once a frame, in creation order.
TEST(ActivationOrder, AScriptAddedDuringAnUpdateLeavesEveryUpdateOnceAFrame) {
    for (const char* host : {"first", "last"}) {
        SCOPED_TRACE(std::string("added to the object ") + host);
        Harness game;
        Trace trace(game.app());
        Probe* middle = nullptr;
        game.addScene("S", [&](engine::Scene& s) {
            s.create("first");
            middle = &s.create("middle").add<Probe>(trace, "middle");
            s.create("last");
        });
        game.load("S");
        game.runFrames(1);
        // Drops the awake and start of middle, so the final comparison can take the full trace
        // from frame 2 on.
        trace.clear();
        middle->noteUpdates = true;
        bool added = false;
        middle->onUpdate = [&](Probe& self) {
            // Outside frame 2 the first test returns before the flag is touched. Within frame 2
            // the flag lets only the first call add a script, so a repeated update would show as
            // an extra "middle update" and not as a second script.
            if (game.app().clock().frameCount() != 2 || std::exchange(added, true)) return;
            self.scene().findAny(host)->add<Probe>(trace, "added").noteUpdates = true;
        };
        game.runFrames(2);
        // The start in frame 3 comes before both updates for either host, even when the new script
        // sits on the last object. Only the order of the two updates depends on the host.
        Events expected = {at(2, "middle update"), at(2, "added awake"), at(3, "added start")};
        if (host == std::string("first")) {
            expected.insert(expected.end(), {at(3, "added update"), at(3, "middle update")});
        } else {
            expected.insert(expected.end(), {at(3, "middle update"), at(3, "added update")});
        }
        // Each event has a space after its frame number, so this filter returns the complete trace
        // and any extra event fails the comparison.
        EXPECT_EQ(trace.with(" "), expected);
    }
}

}  // namespace
