/*
 * Runs a BackendCall as a routine and calls at most one of the two callbacks.
 */
#include "game/mainscene/backend/post_form.hpp"

namespace game {

// Address, form and callbacks are taken by value because the routine outlives the statement that
// starts it.
engine::Routine postForm(engine::App& app, std::string url, platform::Form form, std::string logTag,
                         std::function<void(const ApiRespone&)> onReply,
                         std::function<void(RequestFailure)> onFailure) {
    auto call = BackendCall::start(app, url, form, std::move(logTag));
    while (!call->done()) co_await call->finished();
    if (call->reply()) {
        if (onReply) onReply(*call->reply());
    } else if (onFailure) {
        onFailure(*call->failure());
    }
}

}  // namespace game
