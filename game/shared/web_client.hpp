#pragma once

namespace engine {
class App;
}
namespace platform {
class HttpClient;
}

namespace game {

// The instance's HTTP client with the settings' CA file applied.
platform::HttpClient& webClient(engine::App& app);
// The bound on every request: the stored "API_CHECK_MAXTIME" in seconds (120 when unset).
double requestTimeLimit(engine::App& app);

}  // namespace game
