#pragma once
#include <functional>
#include <string>

#include "engine/routine.hpp"
#include "game/shared/api_respone.hpp"
#include "platform/http/form.hpp"

namespace engine {
class App;
}

namespace game {

// Why a backend request produced no reply record.
enum class RequestFailure {
    Network,   // network error, time-out or HTTP status of 400 or more; the body was not read
    BadReply,  // the body was not a JSON object
};

// The one backend request routine, run on the calling script:
//   startRoutine(game::postForm(app(), ApiServices::getUpdateCoinsPath(app()), form, "debitCoins",
//                               [this](const ApiRespone& r) { ... },
//                               [this](RequestFailure f) { ... }));
// Posts the form (bounded by the stored "API_CHECK_MAXTIME"), maps the reply and hands it to
// onReply; otherwise calls onFailure (when given). Logs the endpoint, the field names, "res",
// "message" and whether "sql" was present; never field values or the "sql" text. Stopping
// the routine first means neither callback runs.
engine::Routine postForm(engine::App& app, std::string url, platform::Form form, std::string logTag,
                         std::function<void(const ApiRespone&)> onReply,
                         std::function<void(RequestFailure)> onFailure = {});

}  // namespace game
