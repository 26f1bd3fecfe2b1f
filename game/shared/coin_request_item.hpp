#pragma once
#include <string>

namespace platform {
class JsonObject;
}

namespace game {

// One manual coin top-up request; status "PENDING", "APPROVED" or "REJECTED".
struct CoinRequestItem {
    std::string id;
    std::string u_id;
    std::string utr_number;
    std::string coin;
    std::string amount;
    std::string status;
    std::string payment_slip_image;
    std::string added_on;
    std::string updated_on;

    static CoinRequestItem fromJson(const platform::JsonObject& json);
};

}  // namespace game
