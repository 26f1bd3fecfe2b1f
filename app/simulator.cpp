/*
 * Turns command-line words into checked options, plays whole matches on a virtual clock by
 * clicking the game's buttons, and reports them as text or JSON lines. One Simulation serves the
 * whole run, so the app, its store and the user's random stream carry on from match to match. In
 * the match loop a frame runs, then at most one button is clicked; rolls come back through a
 * callback that writes an event or holds the roll until the board after it is known. The stream is
 * tested before a match starts and flushed at the end, and FdOutput keeps the first errno for the
 * message.
 */
#include "app/simulator.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <sstream>
#include <string_view>

#include "app/event_writer.hpp"
#include "app/sim_text.hpp"
#include "engine/app.hpp"
#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/board_fields.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/match_variant/play_scene_controller_real_time.hpp"
#include "game/scenes/scenes.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "game/shared/player.hpp"
#include "game/shared/seats.hpp"
#include "platform/http/no_network.hpp"
#include "platform/settings/settings_loader.hpp"

namespace app {

namespace {

using sim::Square;
using sim::fixed;
using sim::squareText;
using sim::tokenName;
using Board = std::array<Square, 16>;

constexpr double kMatchTimeLimit = 100000.0;  // simulated seconds; a match that runs longer is stuck
constexpr double kMenuStepLimit = 60.0;       // simulated seconds a menu step may wait for its button

// The taps that lead from the main menu into a match of the options' kind, by object name.
std::vector<std::string> menuRoad(const SimOptions& o) {
    // Four players in red against the computer give menu1, 4PvsComp, vsCompNextButton, redvsComp,
    // vsCompPlayButton. The team road has no step for the count, as parseSimOptions accepts teams
    // with four players only.
    const std::string count = std::to_string(o.players) + "P";
    if (o.mode == "vsComp") return {"menu1", count + "vsComp", "vsCompNextButton", o.color + "vsComp", "vsCompPlayButton"};
    if (o.team) return {"menu2", "teamsType", "LMGameTypeNextButton", o.color + "LMTeam", "LMTeamPlayButton"};
    return {"menu2", "singleType", "LMGameTypeNextButton", count, "LM1NextButton", o.color + "LM", "LM2PlayButton"};
}

// The two failures are kept apart so that parseCount can name the broken rule.
enum class Number { ok, notDigits, tooLarge };

// A number of digits only (no blanks or signs), at most `max`.
Number parseNumber(std::string_view text, uint64_t max, uint64_t& value) {
    // The digit loop would let an empty text pass, so it is refused first.
    if (text.empty()) return Number::notDigits;
    for (char c : text)
        if (c < '0' || c > '9') return Number::notDigits;
    uint64_t v = 0;
    // A digit string too long for 64 bits makes from_chars fail, and so counts as too large just
    // like a number above max. On any failure value keeps what it held.
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc() || v > max) return Number::tooLarge;
    value = v;
    return Number::ok;
}

// An argument in quotes for a message, cut to a short piece (not inside a UTF-8 character).
std::string shown(std::string_view text) {
    constexpr size_t kShown = 32;
    if (text.size() <= kShown) return "'" + std::string(text) + "'";
    // text[cut] is the first byte left out. While it is a continuation byte the cut moves back, so
    // a two-byte character at bytes 31 and 32 is dropped whole and 31 bytes stay.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "'" + std::string(text.substr(0, cut)) + "...'";
}

// A whole number in [min, max] for `option`; otherwise says why in `error`.
bool parseCount(const std::string& option, const std::string& text, uint64_t min, uint64_t max, uint64_t& value, std::string& error) {
    switch (parseNumber(text, max, value)) {
        case Number::notDigits:
            error = option + " must be a whole number (digits only), not " + shown(text);
            return false;
        case Number::tooLarge:
            error = option + " must be at most " + std::to_string(max) + ", not " + shown(text);
            return false;
        case Number::ok:
            break;
    }
    // By now value already holds the number, so a caller must not use it after a false return.
    if (value < min) {
        error = option + " must be at least " + std::to_string(min) + ", not " + shown(text);
        return false;
    }
    return true;
}

// A roll kept for the readable output: before is the board at the moment of the roll, which later
// serves as the board after the previous roll.
struct Roll {
    double t;
    std::string seat;
    int value;
    Board before;
};

// Drives one app through all matches of a run. The roll callback captures this, so the object must
// stay at its address while the app can run frames.
class Simulation {
public:
    // The user's token choices have their own generator, so a seed repeats them. Seed 1 gives
    // 2654435761 + 17 = 2654435778; for large seeds the unsigned 64-bit product wraps.
    Simulation(const SimOptions& o, std::ostream& out) : options_(o), out_(out), userChoices_(o.seed * 2654435761u + 17) {
        engine::App::Options ao;
        ao.virtualClock = true;
        ao.seed = o.seed;
        ao.keepLog = false;
        ao.keepRecords = false;
        app_ = std::make_unique<engine::App>(ao);
        game::BuildSettings::of(*app_).assign(platform::SettingsLoader(game::builtInSettingsText()).load(app_->log()));
        app_->provide<platform::WebRequests>(std::make_shared<platform::NoNetwork>());
        game::registerScenes(*app_);
        if (o.variant) game::usePlaySceneVariant(*app_);
        auto& store = app_->store();  // a player whose login is stored
        store.setString("isLoggedIn", "true");
        store.setString("u_id", "1");
        store.setString("u_f_name", "Player");
        store.setString("coins", "0");
        store.setString("profile_picture", "1");
        app_->state<game::AppState>().onRollEnded = [this](const std::string& seat, int value) { onRoll(seat, value); };
    }

    // Plays one match and returns false when it cannot be completed. failure() then holds the menu
    // step that timed out, or is empty when the match itself passed its time limit.
    bool playMatch(int number) {
        match_ = number;
        rolls_.clear();
        rollCount_ = 0;
        printed_ = 0;
        auto& store = app_->store();
        store.setString("soundMuted", "false");
        if (options_.events) {
            events_.text("{\"ev\":\"start\",\"match\":").integer(number).text(",\"mode\":\"").text(options_.mode);
            events_.text("\",\"players\":").integer(options_.players).text(",\"team\":").text(options_.team ? "true" : "false");
            events_.text(",\"seed\":").integer(options_.seed).endLine();
        } else
            out_ << "Match " << number << ": " << options_.mode << ", " << options_.players << " players" << (options_.team ? ", teams" : "")
                 << ", " << options_.color << ", seed " << options_.seed << "\n";
        if (options_.fromPlay) {
            // No menu is tapped on this path, so the choices go into the store by hand, before the
            // scene is loaded.
            store.setString("gameType", options_.mode);
            store.setInt("numOfPlayers", options_.players);
            store.setString("singleOrTeamGameType", options_.mode == "vsUser" ? (options_.team ? "team" : "single") : "none");
            store.setString("playingUserColor", options_.color);
            app_->scenes().loadNow("PlayScene");
        } else if (!throughTheMenus()) {
            return false;
        }
        // Match time counts from here, which keeps the menus out of the reported seconds. The
        // controller and buttons belong to the scene just loaded and must be found again for each
        // match, the controller first because findButtons asks it for the buttons.
        start_ = app_->clock().time();
        findController();
        findButtons();
        // The first frame runs the per-match reset, which clears the last match's winners.
        do {
            // The events written so far are flushed so that a stuck match can still be studied;
            // failure_ stays empty, which tells the caller that this limit was the cause.
            if (matchTime() > kMatchTimeLimit) {
                events_.flush();
                return false;
            }
            if (!options_.everyFrame) app_->skipIdleFrames(app_->clock().time() + 3600.0);
            app_->runFrame();
            // Clicking comes after the frame, so the choice rests on the button states that frame
            // left behind.
            actAsUser();
        } while (!ended());
        // The results must be read before the way back to the menu, which clears the controller
        // pointers and leaves the scene.
        finish();
        return options_.fromPlay || backToTheMenu();
    }

    const std::string& failure() const { return failure_; }

    long long totalRolls() const { return totalRolls_; }
    // Match time summed over the finished matches, without the time spent in menus.
    double simSeconds() const { return simSeconds_; }

private:
    // The scene's board, played by the first controller or by the variant.
    const game::BoardFields* controller() const { return board_; }

    // Finds whichever controller the scene holds and keeps its board fields in board_. With
    // neither, the board reads as all zeros, there are no buttons and ended() stays false, so the
    // match runs into its time limit.
    void findController() {
        engine::Scene* scene = app_->scene();
        controller_ = scene->findObjectOfType<game::PlaySceneController>();
        variant_ = scene->findObjectOfType<game::PlaySceneControllerRealTime>();
        board_ = controller_ ? static_cast<game::BoardFields*>(controller_) : variant_;
    }

    // One frame as the match loop runs it, jumping over idle frames unless asked not to.
    void step() {
        if (!options_.everyFrame) app_->skipIdleFrames(app_->clock().time() + 3600.0);
        app_->runFrame();
    }

    // Runs frames until `ready` holds, for at most kMenuStepLimit simulated seconds.
    template <class F>
    bool runUntil(F ready, const std::string& what) {
        // The limit is tested before a step, so the last step may carry the clock past it. A
        // condition that already holds costs no frame.
        const double limit = app_->clock().time() + kMenuStepLimit;
        while (!ready()) {
            if (app_->clock().time() > limit) {
                failure_ = what + " did not happen within " + fixed(kMenuStepLimit, 0) + " simulated seconds";
                return false;
            }
            step();
        }
        return true;
    }

    // Returns null when the scene, the object or its button is missing, or when the button cannot
    // be clicked now, so callers can simply poll it.
    engine::Button* clickableButton(const std::string& name) const {
        engine::Scene* scene = app_->scene();
        engine::GameObject* o = scene ? scene->find(name) : nullptr;
        engine::Button* b = o ? o->get<engine::Button>() : nullptr;
        return b && clickable(b) ? b : nullptr;
    }

    // Taps the button `name` as soon as it shows.
    bool tap(const std::string& name) {
        if (!runUntil([&] { return clickableButton(name) != nullptr; }, "the button " + name)) return false;
        if (!options_.events) out_ << "  menu: " << name << "\n";
        // No frame has run since runUntil saw the button clickable, so this second lookup finds it
        // again.
        clickableButton(name)->userClick();
        // One frame passes after the click before the next button is looked for.
        step();
        return true;
    }

    bool onScene(const char* name) const { return app_->scene() && app_->scenes().currentName() == name; }
    // Being on the main scene is not enough: its canvas must also be active, with all its parents.
    bool mainMenuShows() const {
        engine::GameObject* canvas = onScene("MainScene") ? app_->scene()->find("MainCanvas") : nullptr;
        return canvas && canvas->activeInHierarchy();
    }

    // From the main menu (launched first, its no-connection message closed) into the play
    // scene, by the mode's taps.
    bool throughTheMenus() {
        // Later matches start here already on the main menu, where backToTheMenu left them, and go
        // straight to the mode's taps.
        if (!onScene("MainScene")) {
            app_->scenes().loadNow("MainScene");
            const auto message = [&] { return clickableButton("CancelNoInternetButton") != nullptr; };
            // Both must show at once, as the message is closed before the first menu button is
            // tapped.
            if (!runUntil([&] { return mainMenuShows() && message(); }, "the cached main menu")) return false;
            if (!tap("CancelNoInternetButton")) return false;
        }
        for (const std::string& name : menuRoad(options_))
            if (!tap(name)) return false;
        return runUntil([&] { return onScene("PlayScene"); }, "the play scene");
    }

    // The results' menu button, then the main menu again. The variant has no results: the
    // back key opens the quit popup, whose quit button loads the main scene afresh, and
    // the no-connection message of its start is closed.
    bool backToTheMenu() {
        // Read before the pointers are cleared, since variant_ decides the way out. The old scene
        // is about to go, so its pointers are dropped; dice_ and tokens_ are refilled by
        // findButtons before actAsUser runs again.
        const bool variant = variant_ != nullptr;
        controller_ = nullptr;
        variant_ = nullptr;
        board_ = nullptr;
        if (!variant)
            return tap("MenuButtonFromWinner") && runUntil([&] { return mainMenuShows(); }, "the main menu after the match");
        if (!options_.events) out_ << "  back key\n";
        // The key is down for one frame and up for the next, so the app runs a frame in each
        // state.
        app_->input().pressBack();
        step();
        app_->input().releaseBack();
        step();
        if (!tap("QuitGameButton")) return false;
        const auto message = [&] { return mainMenuShows() && clickableButton("CancelNoInternetButton") != nullptr; };
        return runUntil(message, "the main menu after the match") && tap("CancelNoInternetButton") &&
               runUntil([&] { return mainMenuShows(); }, "the main menu after the match");
    }

    double matchTime() const { return app_->clock().time() - start_; }

    // Copies the 16 tokens in a fixed order. allPlayers counts from 1, so b[5], the second token
    // of quadrant 2, comes from allPlayers[6]. A missing token stays {0, 0, 0}, which prints as
    // "base".
    Board board() const {
        Board b{};
        if (auto* c = controller())
            for (int i = 0; i < 16; ++i)
                if (const auto& p = c->allPlayers[i + 1]) b[i] = {p->quadrant, p->quadrantLineNumber, p->quadrantLinePosition};
        return b;
    }

    // The winning seats: the first (and second) winner, and in team play the winner's partner.
    std::vector<std::string> winners() const {
        std::vector<std::string> w;
        for (const char* key : {"winningUser", "winningUser2"}) {
            std::string v = app_->store().getString(key);
            if (!v.empty() && v != "none") w.push_back(v);
        }
        auto* c = controller();
        // The seat number is the fifth character of the winner's name. A seat's team is read from
        // its first token: seat 3 gives 4 * (3 - 1) + 1 = 9. Team 0 means that none was found, and
        // no partner is added.
        if (options_.team && c && !w.empty() && w.front().size() == 5) {
            const int seat = w.front()[4] - '0';
            const int team = seat >= 1 && seat <= 4 && c->allPlayers[4 * (seat - 1) + 1] ? c->allPlayers[4 * (seat - 1) + 1]->team : 0;
            for (int other = 1; other <= 4 && team != 0; ++other) {
                const auto& p = c->allPlayers[4 * (other - 1) + 1];
                if (other != seat && p && p->team == team) w.push_back(std::string(game::Seats::name(other)));
            }
        }
        return w;
    }

    // The match has ended when its results are shown.
    bool ended() const {
        return (controller_ && controller_->isWinnerModalOpened) || (variant_ && variant_->isMatchOver());
    }

    // The buttons a user may click: the dice and tokens of the human seats (against the
    // computer only seat 1 is human; the computer presses its own dice and picks its tokens).
    void findButtons() {
        dice_.clear();
        tokens_.clear();
        auto* c = controller();
        if (!c) return;
        // Outside vsComp all four seats are asked for, whatever the number of players. Null
        // buttons are left out here, and the rest count only while they are clickable.
        const int humanSeats = options_.mode == "vsComp" ? 1 : 4;
        for (int seat = 1; seat <= humanSeats; ++seat) {
            if (engine::Button* die = c->dice(seat)) dice_.push_back(die);
            for (int m = 1; m <= 4; ++m)
                if (engine::Button* b = c->tokenButton(seat, m)) tokens_.push_back(b);
        }
    }

    static bool clickable(const engine::Button* b) { return b->interactable && b->gameObject().activeInHierarchy(); }

    // A human seat's turn: its die, then one of its tokens, clicked as a user would.
    void actAsUser() {
        // The frame just run may have ended the match, and nothing may be clicked after that.
        if (ended()) return;
        for (engine::Button* die : dice_)
            if (clickable(die)) {
                // A click can change which buttons are clickable, so at most one is made per call.
                // A die goes before any token.
                die->userClick();
                return;
            }
        size_t enabled = 0;
        for (const engine::Button* b : tokens_) enabled += clickable(b);
        if (enabled == 0) return;
        // A number is drawn even when a single token is enabled, and none when there is no choice
        // to make; changing that would change the matches a seed gives.
        size_t pick = userChoices_() % enabled;
        for (engine::Button* b : tokens_)
            if (clickable(b) && pick-- == 0) {
                b->userClick();
                return;
            }
    }

    // Runs at every roll, before its move. Events are written at once; a readable line
    // waits for the board after the move.
    void onRoll(const std::string& seat, int value) {
        // Both counters run in either output form, because rolls_ stays empty when events are
        // written.
        ++totalRolls_;
        ++rollCount_;
        if (options_.events) {
            events_.text("{\"ev\":\"roll\",\"match\":").integer(match_).text(",\"t\":").millis(matchTime());
            events_.text(",\"seat\":\"").text(seat).text("\",\"value\":").integer(value);
            events_.text(",\"board\":").board(board()).endLine();
        } else {
            rolls_.push_back({matchTime(), seat, value, board()});
            // The board at this roll is also the board after the previous roll's move, so that
            // line can be written now.
            flushReadable(rolls_.back().before);
        }
    }

    // The readable line of the previous roll, now that the board after its move is known.
    void flushReadable(const Board& after) {
        // The first roll has no earlier one to print. At the third roll, rolls_[1] is described
        // and printed_ becomes 2.
        if (rolls_.size() < 2) return;
        describe(rolls_[rolls_.size() - 2], after);
        printed_ = rolls_.size() - 1;
    }

    // Works out the move by comparing two boards token by token. Changed tokens of the rolling
    // seat are listed as moved; those of other seats are listed as captured if they are now in
    // base, and otherwise left out.
    void describe(const Roll& r, const Board& after) {
        std::string moved, captured;
        for (int i = 0; i < 16; ++i) {
            if (r.before[i] == after[i]) continue;
            // Four tokens belong to a seat: index 6 gives 6 / 4 + 1 = 2, the second seat.
            bool ownQuadrant = game::Seats::name(i / 4 + 1) == r.seat;
            if (ownQuadrant) moved += (moved.empty() ? "" : ", ") + tokenName(i) + " " + squareText(r.before[i]) + " -> " + squareText(after[i]);
            else if (after[i][0] == 0) captured += (captured.empty() ? "" : ", ") + tokenName(i);
        }
        out_ << fixed(r.t, 3) << "s " << r.seat << " rolled " << r.value << ": " << (moved.empty() ? "no move" : moved);
        if (!captured.empty()) out_ << "; captured " << captured;
        out_ << "\n";
    }

    // Closes the match's output while the scene still stands, since the final board and the
    // winners' team are read from it.
    void finish() {
        Board b = board();
        auto w = winners();
        simSeconds_ += matchTime();
        if (options_.events) {
            events_.text("{\"ev\":\"end\",\"match\":").integer(match_).text(",\"t\":").millis(matchTime()).text(",\"winners\":[");
            for (size_t i = 0; i < w.size(); ++i) events_.text(i ? ",\"" : "\"").text(w[i]).text("\"");
            events_.text("],\"board\":").board(b).text(",\"rolls\":").integer(rollCount_).endLine();
            events_.flush();
        } else {
            // The last roll has no later roll to show its outcome, so the final board stands in.
            // After five rolls printed_ is 4, and rolls_[4] is compared with b.
            for (; printed_ < rolls_.size(); ++printed_)
                describe(rolls_[printed_], printed_ + 1 < rolls_.size() ? rolls_[printed_ + 1].before : b);
            out_ << "Winner: ";
            for (size_t i = 0; i < w.size(); ++i) out_ << (i ? ", " : "") << w[i];
            out_ << " after " << rolls_.size() << " rolls, " << fixed(matchTime(), 3) << " s\n";
        }
    }

    SimOptions options_;
    std::ostream& out_;
    std::unique_ptr<engine::App> app_;
    std::mt19937_64 userChoices_;
    std::vector<Roll> rolls_;
    // Owned by the current scene, not by this object, like the controller pointers below.
    std::vector<engine::Button*> dice_, tokens_;
    game::PlaySceneController* controller_ = nullptr;
    game::PlaySceneControllerRealTime* variant_ = nullptr;
    game::BoardFields* board_ = nullptr;
    // Built from out_, so it has to be declared after it.
    EventWriter events_{out_};
    size_t rollCount_ = 0;  // this match's rolls
    // Rolls below this index in rolls_ already have their line.
    size_t printed_ = 0;
    int match_ = 0;
    double start_ = 0;
    long long totalRolls_ = 0;
    double simSeconds_ = 0;
    std::string failure_;
};

}  // namespace

// Reads the words from left to right, then checks the combinations that depend on several options,
// so their order on the command line does not matter for those checks.
std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool colorGiven = false;
    std::optional<std::string> badMode;  // judged once every option is known
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like and moves i past it. In "--seed --team" the
        // second word becomes the seed's value and fails as not being digits.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        uint64_t n = 0;
        if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            // Not refused at once, because the message depends on whether --variant is given,
            // perhaps later.
            if (v != "vsComp" && v != "vsUser" && v != "online") badMode = v;
            else o.mode = v;
        } else if (a == "--players") {
            if (!value(v)) return std::nullopt;
            // parseNumber rules out anything above 4 and the second test rules out 0 and 1.
            if (parseNumber(v, 4, n) != Number::ok || n < 2) return error = "--players must be 2, 3 or 4, not " + shown(v), std::nullopt;
            o.players = static_cast<int>(n);
        } else if (a == "--color") {
            if (!value(v)) return std::nullopt;
            if (v != "red" && v != "blue" && v != "green" && v != "yellow")
                return error = "--color must be red, blue, green or yellow, not " + shown(v), std::nullopt;
            o.color = v;
            // The default is also a colour, so o.color alone cannot tell whether the user chose
            // one.
            colorGiven = true;
        } else if (a == "--seed") {
            if (!value(v) || !parseCount(a, v, 0, INT64_MAX, n, error)) return std::nullopt;
            o.seed = n;
        } else if (a == "--matches") {
            // The upper bound keeps the number within int for the cast below.
            if (!value(v) || !parseCount(a, v, 1, 100000000, n, error)) return std::nullopt;
            o.matches = static_cast<int>(n);
        } else if (a == "--team") {
            o.team = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--every-frame") {
            o.everyFrame = true;
        } else if (a == "--from-play") {
            o.fromPlay = true;
        } else if (a == "--variant") {
            o.variant = true;
        } else if (a == "--help" || a == "-h") {
            // Returns before the checks on combinations, so help is given even after a mode that
            // would be refused; an earlier error that returns at once still wins.
            o.help = true;
            return o;
        } else {
            error = "unknown option " + shown(a);
            return std::nullopt;
        }
    }
    // Online is a good mode by itself but not with the variant, so it joins the bad modes and gets
    // the variant's message.
    if (o.variant && o.mode == "online") badMode = o.mode;
    if (badMode) {
        error = o.variant ? "--variant plays the offline kinds only: --mode vsComp or vsUser, not " + shown(*badMode)
                          : "--mode must be vsComp, vsUser or online, not " + shown(*badMode);
        return std::nullopt;
    }
    if (o.mode == "online" && (o.team || colorGiven)) {
        error = std::string(o.team ? "--team" : "--color") + " does not go with --mode online";
        return std::nullopt;
    }
    if (o.team && (o.mode != "vsUser" || o.players != 4)) {
        error = "--team needs --mode vsUser and 4 players";
        return std::nullopt;
    }
    return o;
}

namespace {

// Returns the exit status 1 so that a caller can return it directly. A stream with another kind of
// buffer has no kept errno and gets the general text.
int outputFailed(const std::ostream& out, std::ostream& err) {
    const auto* fd = dynamic_cast<const FdOutput*>(out.rdbuf());
    err << "ludo sim: cannot write the output: " << (fd && fd->error() ? std::strerror(fd->error()) : "write failed") << "\n";
    return 1;
}

}  // namespace

// Buffered text may fail only when it is flushed, so the stream is tested before and after. A
// stream that has already failed is not flushed again.
bool checkOutput(std::ostream& out, std::ostream& err) {
    if (out) out.flush();
    if (out) return true;
    outputFailed(out, err);
    return false;
}

int runOfflineSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    auto wallStart = std::chrono::steady_clock::now();
    Simulation sim(options, out);
    for (int m = 1; m <= options.matches; ++m) {
        // Stops a long run soon after the output breaks instead of playing on unseen.
        if (!out) return outputFailed(out, err);
        if (!sim.playMatch(m)) {
            if (sim.failure().empty())
                err << "ludo sim: match " << m << " did not end within " << kMatchTimeLimit << " simulated seconds\n";
            else
                err << "ludo sim: match " << m << ": " << sim.failure() << "\n";
            return 1;
        }
    }
    // Wall time includes building the app and the menus, unlike the simulated seconds.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.events)
        out << "{\"ev\":\"summary\",\"matches\":" << options.matches << ",\"rolls\":" << sim.totalRolls() << ",\"sim_seconds\":" << fixed(sim.simSeconds(), 3)
            << ",\"wall_seconds\":" << fixed(wall, 3) << "}\n";
    else
        out << options.matches << " match(es), " << sim.totalRolls() << " rolls, " << fixed(sim.simSeconds(), 1) << " simulated seconds, "
            << fixed(wall, 3) << " s wall time\n";
    return checkOutput(out, err) ? 0 : 1;
}

FdOutput::FdOutput(int fd) : fd_(fd), buf_(size_t{1} << 16) {
    // F_GETFD asks only whether the descriptor is open, so a closed one is known before anything
    // is written.
    if (::fcntl(fd, F_GETFD) == -1) error_ = errno;
    setp(buf_.data(), buf_.data() + buf_.size());
}

// Writes what is still buffered but cannot report a failure, so callers flush through checkOutput
// first. The descriptor is left open.
FdOutput::~FdOutput() { drain(); }

// Repeats until all is written, as write may take less than asked: if 60 of 100 bytes go, the loop
// goes on with the last 40. An interrupted call is tried again, and a result of 0 becomes EIO so
// that the loop ends.
bool FdOutput::writeAll(const char* p, size_t n) {
    while (n > 0 && error_ == 0) {
        const ssize_t w = ::write(fd_, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w == 0)
            error_ = EIO;
        else if (errno != EINTR)
            error_ = errno;
    }
    return error_ == 0;
}

bool FdOutput::drain() {
    const bool ok = writeAll(pbase(), static_cast<size_t>(pptr() - pbase()));
    // The buffer is emptied even after a failure, so its bytes are never sent twice.
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
}

// Called when the buffer is full. Draining makes room for c; an end-of-file c brings no character,
// and not_eof turns it into a value that means success.
FdOutput::int_type FdOutput::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
    if (error_) return 0;
    const auto size = static_cast<size_t>(n);
    if (size > static_cast<size_t>(epptr() - pptr())) {
        // Older bytes must go out first to keep the order. With 65000 bytes waiting, 1000 more do
        // not fit in the 536 left, so the buffer is drained and then takes them.
        if (!drain()) return 0;
        // A block as large as the whole buffer is written directly, without a copy.
        if (size >= buf_.size()) return writeAll(s, size) ? n : 0;
    }
    std::memcpy(pptr(), s, size);
    // size is at most the buffer's 65536 bytes here, so it fits the int that pbump takes.
    pbump(static_cast<int>(size));
    return n;
}

// A result of -1 makes the stream's flush set its bad state, which checkOutput then sees.
int FdOutput::sync() { return drain() ? 0 : -1; }

}  // namespace app
