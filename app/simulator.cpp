#include "app/simulator.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>

#include "engine/app.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/scenes/scenes.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/player.hpp"

namespace app {

namespace {

using Square = std::array<int, 3>;  // quadrant, line, position
using Board = std::array<Square, 16>;

constexpr double kMatchTimeLimit = 100000.0;  // simulated seconds; a match that runs longer is stuck

bool parseInt(const std::string& text, long long min, long long max, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < min || v > max) return false;
    value = v;
    return true;
}

std::string tokenName(int index) { return "q" + std::to_string(index / 4 + 1) + "player" + std::to_string(index % 4 + 1); }

std::string squareText(const Square& s) {
    if (s[0] == 0) return "base";
    if (s[0] == 5) return "home";
    return "(" + std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]) + ")";
}

// Appends the board as JSON: [[q,l,p],...] in table order.
void appendBoardJson(std::string& out, const Board& b) {
    out += '[';
    for (size_t i = 0; i < b.size(); ++i) {
        if (i) out += ',';
        out += '[';
        for (int k = 0; k < 3; ++k) {
            if (k) out += ',';
            const int v = b[i][k];
            if (v >= 0 && v <= 9) out += static_cast<char>('0' + v);
            else out += std::to_string(v);
        }
        out += ']';
    }
    out += ']';
}

std::string boardJson(const Board& b) {
    std::string out;
    appendBoardJson(out, b);
    return out;
}

// A non-negative time or count with a fixed number of decimals (integer arithmetic: fast and exact).
std::string fixed(double v, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    long long units = std::llround(v * static_cast<double>(scale));
    std::string frac = std::to_string(units % scale);
    if (decimals == 0) return std::to_string(units);
    return std::to_string(units / scale) + "." + std::string(decimals - frac.size(), '0') + frac;
}

struct Roll {
    double t;
    std::string seat;
    int value;
    Board before;
};

class Simulation {
public:
    Simulation(const SimOptions& o, std::ostream& out) : options_(o), out_(out), userChoices_(o.seed * 2654435761u + 17) {
        engine::App::Options ao;
        ao.virtualClock = true;
        ao.seed = o.seed;
        ao.keepLog = false;
        ao.keepRecords = false;
        app_ = std::make_unique<engine::App>(ao);
        game::registerScenes(*app_);
        app_->state<game::AppState>().onRollEnded = [this](const std::string& seat, int value) {
            rolls_.push_back({matchTime(), seat, value, board()});
            onRoll();
        };
    }

    bool playMatch(int number) {
        match_ = number;
        rolls_.clear();
        printed_ = 0;
        auto& store = app_->store();
        store.setString("gameType", options_.mode);
        store.setInt("numOfPlayers", options_.players);
        store.setString("singleOrTeamGameType", options_.mode == "vsUser" ? (options_.team ? "team" : "single") : "none");
        store.setString("playingUserColor", options_.color);
        store.setString("soundMuted", "false");
        if (options_.events)
            out_ << "{\"ev\":\"start\",\"match\":" << number << ",\"mode\":\"" << options_.mode << "\",\"players\":" << options_.players
                 << ",\"team\":" << (options_.team ? "true" : "false") << ",\"seed\":" << options_.seed << "}\n";
        else
            out_ << "Match " << number << ": " << options_.mode << ", " << options_.players << " players" << (options_.team ? ", teams" : "")
                 << ", " << options_.color << ", seed " << options_.seed << "\n";
        app_->scenes().loadNow("PlayScene");
        start_ = app_->clock().time();
        controller_ = app_->scene()->findObjectOfType<game::PlaySceneController>();
        findButtons();
        // The first frame runs the per-match reset, which clears the last match's winners.
        do {
            if (matchTime() > kMatchTimeLimit) return false;
            if (!options_.everyFrame) app_->skipIdleFrames(app_->clock().time() + 3600.0);
            app_->runFrame();
            actAsUser();
        } while (!ended());
        finish();
        return true;
    }

    long long totalRolls() const { return totalRolls_; }
    double simSeconds() const { return simSeconds_; }

private:
    game::PlaySceneController* controller() const { return controller_; }

    double matchTime() const { return app_->clock().time() - start_; }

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
        if (options_.team && c && !w.empty() && w.front().size() == 5) {
            const int seat = w.front()[4] - '0';
            const int team = seat >= 1 && seat <= 4 && c->allPlayers[4 * (seat - 1) + 1] ? c->allPlayers[4 * (seat - 1) + 1]->team : 0;
            for (int other = 1; other <= 4 && team != 0; ++other) {
                const auto& p = c->allPlayers[4 * (other - 1) + 1];
                if (other != seat && p && p->team == team) w.push_back("user" + std::to_string(other));
            }
        }
        return w;
    }

    // The match has ended when its results are shown.
    bool ended() const { return controller_ && controller_->isWinnerModalOpened; }

    // The buttons a user may click: the dice and tokens of the human seats (against the
    // computer only seat 1 is human; the computer presses its own dice and picks its tokens).
    void findButtons() {
        dice_.clear();
        tokens_.clear();
        auto* c = controller();
        if (!c) return;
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
        if (ended()) return;
        for (engine::Button* die : dice_)
            if (clickable(die)) {
                die->userClick();
                return;
            }
        enabled_.clear();
        for (engine::Button* b : tokens_)
            if (clickable(b)) enabled_.push_back(b);
        if (enabled_.empty()) return;
        enabled_[userChoices_() % enabled_.size()]->userClick();
    }

    void onRoll() {
        ++totalRolls_;
        const Roll& r = rolls_.back();
        if (options_.events) {
            // One buffer, one write: this runs at every roll.
            line_.assign("{\"ev\":\"roll\",\"match\":").append(std::to_string(match_)).append(",\"t\":").append(fixed(r.t, 3));
            line_.append(",\"seat\":\"").append(r.seat).append("\",\"value\":").append(std::to_string(r.value)).append(",\"board\":");
            appendBoardJson(line_, r.before);
            line_.append("}\n");
            out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
        } else {
            flushReadable(r.before);
        }
    }

    // The readable line of the previous roll, now that the board after its move is known.
    void flushReadable(const Board& after) {
        if (rolls_.size() < 2) return;
        describe(rolls_[rolls_.size() - 2], after);
        printed_ = rolls_.size() - 1;
    }

    void describe(const Roll& r, const Board& after) {
        std::string moved, captured;
        for (int i = 0; i < 16; ++i) {
            if (r.before[i] == after[i]) continue;
            bool ownQuadrant = "user" + std::to_string(i / 4 + 1) == r.seat;
            if (ownQuadrant) moved += (moved.empty() ? "" : ", ") + tokenName(i) + " " + squareText(r.before[i]) + " -> " + squareText(after[i]);
            else if (after[i][0] == 0) captured += (captured.empty() ? "" : ", ") + tokenName(i);
        }
        out_ << fixed(r.t, 3) << "s " << r.seat << " rolled " << r.value << ": " << (moved.empty() ? "no move" : moved);
        if (!captured.empty()) out_ << "; captured " << captured;
        out_ << "\n";
    }

    void finish() {
        Board b = board();
        auto w = winners();
        simSeconds_ += matchTime();
        if (options_.events) {
            out_ << "{\"ev\":\"end\",\"match\":" << match_ << ",\"t\":" << fixed(matchTime(), 3) << ",\"winners\":[";
            for (size_t i = 0; i < w.size(); ++i) out_ << (i ? "," : "") << "\"" << w[i] << "\"";
            out_ << "],\"board\":" << boardJson(b) << ",\"rolls\":" << rolls_.size() << "}\n";
        } else {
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
    std::vector<engine::Button*> dice_, tokens_, enabled_;
    game::PlaySceneController* controller_ = nullptr;
    std::string line_;
    size_t printed_ = 0;
    int match_ = 0;
    double start_ = 0;
    long long totalRolls_ = 0;
    double simSeconds_ = 0;
};

}  // namespace

std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            if (v != "vsComp" && v != "vsUser") return error = "--mode must be vsComp or vsUser, not '" + v + "'", std::nullopt;
            o.mode = v;
        } else if (a == "--players") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 2, 4, n)) return error = "--players must be 2, 3 or 4, not '" + v + "'", std::nullopt;
            o.players = static_cast<int>(n);
        } else if (a == "--color") {
            if (!value(v)) return std::nullopt;
            if (v != "red" && v != "blue" && v != "green" && v != "yellow")
                return error = "--color must be red, blue, green or yellow, not '" + v + "'", std::nullopt;
            o.color = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 0, INT64_MAX, n)) return error = "--seed must be a whole number >= 0, not '" + v + "'", std::nullopt;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--matches") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 1, 100000000, n)) return error = "--matches must be a whole number >= 1, not '" + v + "'", std::nullopt;
            o.matches = static_cast<int>(n);
        } else if (a == "--team") {
            o.team = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--every-frame") {
            o.everyFrame = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.team && (o.mode != "vsUser" || o.players != 4)) {
        error = "--team needs --mode vsUser and 4 players";
        return std::nullopt;
    }
    return o;
}

int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    auto wallStart = std::chrono::steady_clock::now();
    Simulation sim(options, out);
    for (int m = 1; m <= options.matches; ++m) {
        if (!sim.playMatch(m)) {
            err << "ludo sim: match " << m << " did not end within " << kMatchTimeLimit << " simulated seconds\n";
            return 1;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.events)
        out << "{\"ev\":\"summary\",\"matches\":" << options.matches << ",\"rolls\":" << sim.totalRolls() << ",\"sim_seconds\":" << fixed(sim.simSeconds(), 3)
            << ",\"wall_seconds\":" << fixed(wall, 3) << "}\n";
    else
        out << options.matches << " match(es), " << sim.totalRolls() << " rolls, " << fixed(sim.simSeconds(), 1) << " simulated seconds, "
            << fixed(wall, 3) << " s wall time\n";
    return 0;
}

}  // namespace app
