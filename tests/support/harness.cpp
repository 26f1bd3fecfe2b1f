/*
 * Runs an app on a virtual clock in a data folder, steps it by hand and turns its logged errors
 * into test failures. make() connects the log of each new app to errors_, which outlives the app,
 * so lines from before a restart still count. Destruction ends the app first and then holds
 * errors_ against the declared expectations.
 */
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp() replaces the six X's in this buffer, so afterwards it holds the real folder name.
    std::string templ = (fs::temp_directory_path() / "ludo-test-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // With ec a failed removal is reported here instead of being thrown out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    if (options_.dataFolder) {
        folder_ = *options_.dataFolder;
    } else {
        temp_ = std::make_unique<TempDir>();
        folder_ = temp_->path();
    }
    make();
}

Harness::~Harness() {
    // The app goes first so that error lines logged during its shutdown are in errors_ before the
    // check.
    app_.reset();
    checkErrors();
}

void Harness::checkErrors() {
    for (const auto& line : errors_) {
        bool declared = false;
        // The loop goes on after a match, so one line can satisfy several overlapping
        // expectations.
        for (auto& e : expected_)
            if (line.find(e.part) != std::string::npos) declared = e.seen = true;
        if (declared) continue;
        if (engine::Log::isEscapedException(line)) ADD_FAILURE() << "An exception escaped: " << line;
        else ADD_FAILURE() << "An error in the log: " << line << "\n(declare it with expectErrors() if the test expects it)";
    }
    if (::testing::Test::HasFailure()) return;  // an earlier failure may have cut the test short
    for (const auto& e : expected_)
        if (!e.seen) ADD_FAILURE() << "An expected error never came: " << e.part;
}

void Harness::make() {
    engine::App::Options o;
    o.dataFolder = folder_;
    o.virtualClock = true;
    o.fixedStep = options_.step;
    o.seed = options_.seed;
    o.echoLog = options_.echoLog || std::getenv("LUDO_TEST_ECHO_LOG") != nullptr;
    app_ = std::make_unique<engine::App>(o);
    app_->log().setListener([this](const std::string& line) {
        if (engine::Log::isError(line)) errors_.push_back(line);
    });
    for (const auto& [name, builder] : scenes_) app_->scenes().add(name, builder);
}

void Harness::restart() {
    // Ends the old app before make() builds the next one; assigning over app_ alone would keep
    // both alive on the same folder for a moment.
    app_.reset();
    make();
}

void Harness::copyDataFolder(const fs::path& to) const {
    fs::copy(folder_, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

engine::Scene& Harness::scene() {
    if (!app_->scene()) throw std::runtime_error("no scene loaded");
    return *app_->scene();
}

void Harness::addScene(const std::string& name, engine::SceneManager::Builder builder) {
    scenes_.emplace_back(name, builder);
    app_->scenes().add(name, std::move(builder));
}

void Harness::load(const std::string& name) {
    if (!app_->scenes().loadNow(name)) throw std::runtime_error("unknown scene " + name);
}

bool Harness::click(const std::string& objectName) {
    if (!app_->scene()) return false;
    engine::GameObject* o = app_->scene()->find(objectName);
    if (!o) return false;
    auto* b = o->get<engine::Button>();
    return b && b->userClick();
}

void Harness::runFrames(int n) {
    for (int i = 0; i < n; ++i) app_->runFrame();
}

void Harness::runFor(double seconds) {
    // The microsecond absorbs rounding in the summed steps: from time 0, runFor(0.01) stops at
    // 0.009999, so two steps of 0.005 are enough even if their sum falls a hair short.
    const double end = app_->clock().time() + seconds - 1e-6;
    while (app_->clock().time() < end) app_->runFrame();
}

engine::GameObject& Harness::object(const std::string& name) {
    engine::GameObject* o = scene().findAny(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
}

}  // namespace testing_support
