/*
 * Keeps one share sheet per App, so later calls see the requests already recorded.
 */
#include "platform/share/share_sheet.hpp"

#include "engine/app.hpp"

namespace platform {

ShareSheet& ShareSheet::of(engine::App& app) {
    if (auto* sheet = app.find<ShareSheet>()) return *sheet;
    return app.provide<ShareSheet>(std::make_shared<ShareSheet>());
}

}  // namespace platform
