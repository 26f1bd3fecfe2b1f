#pragma once
#include <memory>
#include <string>

namespace engine {
class App;
}
namespace platform {
class Form;
class HttpRequest;
class WebRequests;
}

namespace game {

// The instance's web requests with the settings' CA file applied.
platform::WebRequests& webClient(engine::App& app);
// The bound on every request: the stored "API_CHECK_MAXTIME" in seconds (120 when unset).
double requestTimeLimit(engine::App& app);

}  // namespace game
