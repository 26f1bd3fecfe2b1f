#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view kSimUsage =
    "usage: ludo sim [options]\n"
    "  --mode vsComp|vsUser|online    against the computer (default), users only, or online:\n"
    "                                 one game instance a player in one room (no --team, --color)\n"
    "  --players 2|3|4                seats in play (default 4)\n"
    "  --team                         team play; needs --mode vsUser and 4 players\n"
    "  --color red|blue|green|yellow  the user's colour (default red)\n"
    "  --seed N                       random seed, 0 to 9223372036854775807 (default 1)\n"
    "  --matches N                    matches to play, 1 to 100000000 (default 1)\n"
    "  --events                       one JSON object per line instead of readable text\n"
    "  --every-frame                  run every frame instead of jumping over idle ones\n"
    "  --from-play                    start each match on the play scene, not through the menus\n"
    "  --variant                      play through the offline variant match controller\n"
    "  -h, --help                     print this help and exit\n";

struct SimOptions {
    std::string mode = "vsComp";  // vsComp | vsUser | online
    int players = 4;
    bool team = false;
    std::string color = "red";
    uint64_t seed = 1;
    int matches = 1;
    bool events = false;
    bool everyFrame = false;  // run every frame instead of jumping over idle ones
    bool fromPlay = false;    // start each match on the play scene instead of through the menus
    bool variant = false;     // the play scene's offline variant controller plays the match
    bool help = false;        // print the usage instead of playing
};

// Parses the options after "sim"; on a bad option returns nothing and writes why to `error`.
// A help option ends the parsing.
std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args, std::string& error);

// Plays whole matches through the real play scene on the virtual clock. Each match starts
// on the main menu of a player whose login is stored and who has no network (the cached
// menu after the no-connection message, which is closed), taps the mode's panels and
// options, plays, and taps the results' menu button back to the main menu; with
// `fromPlay` it starts on the play scene instead. With `variant` the play scene's offline
// variant controller plays, which has no results screen: after the end the player presses
// the back key and leaves through the quit popup, and the main scene starts afresh. Computer seats play themselves; every
// human seat is played as a user would: its die is clicked when interactable, then one of
// the interactable tokens. Returns the process exit status;
// once `out` fails no further match is played.
int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);
// The matches of one device (every mode but "online"), as runSimulation plays them.
int runOfflineSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

// Flushes `out`; when it cannot be written, says why on `err` and returns false.
bool checkOutput(std::ostream& out, std::ostream& err);

// Buffered output to a file descriptor that keeps the reason of the first failure: a
// descriptor that is not open, or a write that fails. After a failure nothing more is
// written and every write and flush fails.
class FdOutput : public std::streambuf {
public:
    explicit FdOutput(int fd);
    ~FdOutput() override;
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;

    int error() const { return error_; }  // errno of the failure, 0 while none

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool writeAll(const char* p, size_t n);
    bool drain();

    int fd_;
    int error_ = 0;
    std::vector<char> buf_;
};

}  // namespace app
