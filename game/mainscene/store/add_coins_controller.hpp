#pragma once
#include <memory>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace engine {
class RawImage;
}
namespace platform {
class ImagePicker;
}

namespace game {

struct ApiRespone;
class PanelOpener;

// The manual top-up form: payment details, the amount for the coins entered, the picture of
// the payment slip and the request to the backend.
class AddCoinsController : public engine::Behaviour {
public:
    platform::ImagePicker* imagePicker = nullptr;
    engine::GameObject* uploaded_image = nullptr;
    std::string coins_per_rupee;
    engine::GameObject* CoinsAmountObject = nullptr;
    engine::GameObject* Coins = nullptr;
    engine::GameObject* TransactionNumber = nullptr;
    PanelOpener* panelOpener = nullptr;
    std::string image;  // Base64 of the picture's PNG
    engine::GameObject* holderName = nullptr;
    engine::GameObject* bankName = nullptr;
    engine::GameObject* accountNumber = nullptr;
    engine::GameObject* ifscCode = nullptr;
    engine::GameObject* phoneOrGooglepayId = nullptr;

    void awake() override;
    void start() override;

    void OnPressShowPicker();
    void onCoinValueChanged(const std::string& text);
    void addCoins();
    bool validation();
    void handleAddCoinsResponse(const ApiRespone& reply);

private:
    engine::Routine LoadImage(std::string path, engine::RawImage* output);
    engine::Routine addCoinsRequest(std::string coins, std::string amount, std::string reference);
    std::string coinsText() const;
    std::string amountText() const;
    void setAmount(const std::string& text);
    engine::RoutineHandle request_;  // the probe's routine, then the post's
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace game
