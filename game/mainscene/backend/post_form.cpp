#include "game/mainscene/backend/post_form.hpp"

#include "engine/app.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/http_client.hpp"

namespace game {

engine::Routine postForm(engine::App& app, std::string url, platform::Form form, std::string logTag,
                         std::function<void(const ApiRespone&)> onReply,
                         std::function<void(RequestFailure)> onFailure) {
    std::string names;
    for (const auto& field : form.fields()) names += (names.empty() ? "" : ",") + field.first;
    app.log().write(logTag + ": POST " + url + " [" + names + "]");
    auto request = webClient(app).post(url, form, requestTimeLimit(app));
    // A restarted routine resumes at once: wait again until the request has really ended.
    while (!request->done()) co_await platform::finished(request);

    if (!request->succeeded()) {
        app.log().write(logTag + ": request failed: " + request->error());
        if (onFailure) onFailure(RequestFailure::Network);
        co_return;
    }
    auto reply = ApiRespone::CreateFromJSON(request->body());
    if (!reply) {
        app.log().error(logTag + ": the reply is not a JSON object");
        if (onFailure) onFailure(RequestFailure::BadReply);
        co_return;
    }
    app.log().write(logTag + ": res=" + reply->res + " message=" + reply->message +
                    (reply->sql.empty() ? "" : " (sql present)"));
    if (onReply) onReply(*reply);
}

}  // namespace game
