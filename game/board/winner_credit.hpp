#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"

namespace game {

// The one path by which a match credits a winner's prize: the token walk's immediate
// credit of a first winner and the results screen both go through it. One per play scene.
//
// The owed-prize keys are written before anything is tried, so a prize that does not go
// through stays owed for the main scene's retry. At most one post is in flight; nothing is
// posted once "isWinnerCreditUpdated" is "yes", and a reply is applied only while it is "no".
class WinnerCredit : public engine::Behaviour {
public:
    enum class Outcome {
        Credited,         // this request's post succeeded
        AlreadyCredited,  // the match's prize was credited before; nothing posted
        Failed,           // probe, post or reply failed; the prize stays owed
    };
    using Done = std::function<void(Outcome)>;

    void awake() override;

    // Credits `amount` of kind `winnerType` ("winner1" or "winner2"). `onPost` runs just
    // before the post is made; `done` when this request has its outcome. A request made
    // while a post is in flight posts nothing and shares that post's outcome.
    void credit(const std::string& winnerType, int amount, std::function<void()> onPost, Done done);

    bool inFlight() const { return inFlight_; }

private:
    engine::Routine creditCoins(std::string winnerType, int amount, std::function<void()> onPost);
    void finish(Outcome outcome);

    bool inFlight_ = false;
    std::vector<Done> waiting_;
};

}  // namespace game
