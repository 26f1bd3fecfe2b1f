#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "game/shared/coin_request_item.hpp"

namespace game {

struct ApiRespone;

// The top-up history: fetches the player's requests and lists them, one row each.
class CoinRequestController : public engine::Behaviour {
public:
    engine::GameObject* ParentPanel = nullptr;
    engine::GameObject* LoadingContainer = nullptr;
    engine::GameObject* NoDataContainer = nullptr;
    std::vector<CoinRequestItem> requestsList;

    void getCoinRequests();
    void handleCoinsRequestsResponse(const ApiRespone& reply);
    void Populate(const std::vector<CoinRequestItem>& list);

private:
    engine::Routine coinRequests();
    // Rows are kept and reused: taking them out hides them.
    void clearRows();
    // The rows and the fetch under way gone, the loading indicator as `loading` tells.
    void dropList(bool loading);
    engine::GameObject& row(size_t index);
    std::vector<engine::GameObject*> rows_;
    engine::RoutineHandle fetch_;  // the latest post
    std::string listedFor_;        // the "u_id" whose list the rows are
};

}  // namespace game
