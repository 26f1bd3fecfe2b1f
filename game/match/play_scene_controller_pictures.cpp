// The match controller's player pictures: avatar ids to pictures and downloads into widgets.
#include <memory>

#include "engine/app.hpp"
#include "engine/game_object.hpp"
#include "engine/widgets.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/shared/avatar_lookup.hpp"
#include "game/shared/web_client.hpp"
#include "platform/http/web_requests.hpp"

namespace game {

std::string PlaySceneController::getTextureToLoad(const std::string& user_profile_picture) {
    return AvatarLookup::getTextureToLoad(app().resources(), user_profile_picture);
}

std::string PlaySceneController::getSpriteRoLoad(const std::string& user_profile_picture) {
    return AvatarLookup::getSpriteRoLoad(app().resources(), user_profile_picture);
}

void PlaySceneController::DownloadImageTextureMethod(const std::string& MediaUrl, engine::GameObject* u_profile_pic1) {
    // Unnamed: the stop by name at the end of one download must not end the others under way.
    startRoutine(DownloadImageTexture(MediaUrl, u_profile_pic1));
}

// The address is taken by value so that the suspended routine owns its copy; the caller's string
// may be gone before the download finishes.
engine::Routine PlaySceneController::DownloadImageTexture(std::string MediaUrl, engine::GameObject* u_profile_pic1) {
    auto request = webClient(app()).getImage(MediaUrl, requestTimeLimit(app()));
    co_await platform::finished(request);
    // The widget is looked up only after the wait. On success it receives the address itself as
    // texture name, on failure the "default_user" avatar; with no widget a failure is still
    // logged.
    auto* picture = u_profile_pic1 ? u_profile_pic1->get<engine::RawImage>() : nullptr;
    if (!request->succeeded()) {
        // Uses the error text if there is one, otherwise the status, such as "HTTP 404" for a
        // server that answered but refused.
        log().write("DownloadImageTexture: " + (request->error().empty() ? "HTTP " + std::to_string(request->status())
                                                                          : request->error()));
        if (picture) picture->texture = getTextureToLoad("default_user");
    } else if (picture) {
        picture->texture = MediaUrl;
    }
    stopDownloadImageTexture();
}

void PlaySceneController::DownloadImageSpriteMethod(const std::string& MediaUrl, engine::GameObject* u_profile_pic1) {
    // Started under a name, unlike the texture download above, so it can be addressed by that
    // name.
    startRoutine(DownloadImageSprite(MediaUrl, u_profile_pic1), "DownloadImageSprite");
}

// Like the texture download it waits on its own copy of the address, but a failure is not logged
// and clears the sprite instead of showing a default avatar.
engine::Routine PlaySceneController::DownloadImageSprite(std::string MediaUrl, engine::GameObject* u_profile_pic1) {
    auto request = webClient(app()).getImage(MediaUrl, requestTimeLimit(app()));
    co_await platform::finished(request);
    // The picture of a failed request is empty.
    if (auto* image = u_profile_pic1 ? u_profile_pic1->get<engine::Image>() : nullptr)
        image->sprite = request->succeeded() ? MediaUrl : std::string();
}

void PlaySceneController::stopDownloadImageTexture() { stopRoutine("DownloadImageTexture"); }

}  // namespace game
