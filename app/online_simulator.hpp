#pragma once
#include <array>
#include <iosfwd>

#include "app/simulator.hpp"

namespace app {

// Plays online matches of `options.players` game instances on one virtual time and one local
// room service: each instance has its own logged-in account, all take one stake drawn from
// the ladder, and each loads "PlayScene" for "OMP" a second after the one before it (the
// first creates the room). Every instance's seat is played as a user would: while no overlay
// covers the board, its die is tapped when interactable, then one of its interactable
// tokens. There is no network: debits and credits fail. The output is the offline one with
// mode "online", seats named by room member (0 .. players - 1) and boards as the first
// member's device shows them. At every roll (the move before it has ended everywhere) and
// at the end all boards, turned to that view, must agree; a difference ends the run with
// status 1. Returns the process exit status.
int runOnlineSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

// A board as quadrant, line and position of the 16 tokens, token M of quadrant N at 4(N-1)+M-1.
using SimBoard = std::array<std::array<int, 3>, 16>;

// The board of the device of room member `member` (which shows itself at quadrant 1) as
// the first member's device shows it, in a room of `players`: the quadrants are turned on
// by the member's seats (two of them with two players, who sit opposite).
SimBoard turnToFirstMember(const SimBoard& board, int member, int players);

}  // namespace app
