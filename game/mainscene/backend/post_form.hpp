#pragma once
#include <functional>
#include <string>

#include "engine/routine.hpp"
#include "game/mainscene/backend/backend_call.hpp"
#include "game/shared/api_respone.hpp"
#include "platform/http/form.hpp"

namespace engine {
class App;
}

namespace game {

// The backend request as a routine of its own, run on the calling script:
//   startRoutine(game::postForm(app(), ApiServices::getUpdateCoinsPath(app()), form, "debitCoins",
//                               [this](const ApiRespone& r) { ... },
//                               [this](RequestFailure f) { ... }));
// Posts the form through BackendCall and hands the mapped reply to onReply; otherwise calls
// onFailure (when given). Stopping the routine first means neither callback runs.
engine::Routine postForm(engine::App& app, std::string url, platform::Form form, std::string logTag,
                         std::function<void(const ApiRespone&)> onReply,
                         std::function<void(RequestFailure)> onFailure = {});

}  // namespace game
