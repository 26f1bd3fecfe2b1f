// The game's command line. "demo" runs the engine on a small scene.
#include <iostream>
#include <string>

#include "engine/app.hpp"
#include "engine/behaviour.hpp"
#include "engine/scene.hpp"

namespace {

class Ticker : public engine::Behaviour {
public:
    void start() override { startRoutine(tick()); }

private:
    engine::Routine tick() {
        for (int i = 1; i <= 3; ++i) {
            co_await engine::wait(0.5f);
            std::cout << "t=" << time() << " tick " << i << '\n';
        }
    }
};

int demo() {
    engine::App app(engine::App::Options{});
    app.scenes().add("Demo", [](engine::Scene& s) { s.create("ticker").add<Ticker>(); });
    app.scenes().loadNow("Demo");
    while (app.clock().time() < 2.0) app.runFrame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "demo";
    if (command == "demo" || command == "sim") return demo();
    std::cerr << "usage: ludo demo\n";
    return 2;
}
