#pragma once
#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "game/mainscene/backend/prize_credit.hpp"

namespace game {

// The play scene's way to the app-wide credit path (PrizeCredit): the token walk's immediate
// credit of a first winner and the results screen both go through it. A post outlives the
// scene; the callbacks given here stop with this script.
class WinnerCredit : public engine::Behaviour {
public:
    enum class Outcome {
        Credited,         // this request's post succeeded
        AlreadyCredited,  // the match's prize was credited before; nothing posted
        Failed,           // probe, post or reply failed, or no account to post for; the prize stays owed
    };
    using Done = std::function<void(Outcome)>;

    // Credits `amount` of kind `winnerType` ("winner1" or "winner2"). `onPost` runs just
    // before the post is made; `done` when this request has its outcome. A request made
    // while a post is in flight posts nothing and shares that post's outcome.
    void credit(const std::string& winnerType, int amount, std::function<void()> onPost, Done done);

    bool inFlight() const;

private:
    PrizeCredit::Lifetime lifetime_;
};

}  // namespace game
