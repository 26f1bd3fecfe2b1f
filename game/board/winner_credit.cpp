/*
 * Passes a prize request to the app-wide PrizeCredit and turns its outcome into this class's own.
 */
#include "game/board/winner_credit.hpp"

#include "engine/app.hpp"

namespace game {

void WinnerCredit::credit(const std::string& winnerType, int amount, std::function<void()> onPost, Done done) {
    PrizeCredit::of(app()).credit(winnerType, amount, lifetime_.token(), std::move(onPost),
                                  [done = std::move(done)](PrizeCredit::Outcome o) {
                                      // The completion callback is optional.
                                      if (!done) return;
                                      // An outcome other than the two named counts as Failed.
                                      done(o == PrizeCredit::Outcome::Credited          ? Outcome::Credited
                                           : o == PrizeCredit::Outcome::AlreadyCredited ? Outcome::AlreadyCredited
                                                                                        : Outcome::Failed);
                                  });
}

bool WinnerCredit::inFlight() const {
    const PrizeCredit& credit = PrizeCredit::of(app());
    // Asks about the stored record, not about a particular earlier call to credit.
    return credit.inFlightFor(credit.storedRecord());
}

}  // namespace game
