#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/coin_request_item.hpp"
#include "game/shared/user_item.hpp"

namespace game {

// The one reply record of every backend endpoint. "res" == "success" (exactly) marks success;
// "sql" is backend diagnostics and is never logged; the settings members hold numbers as text.
struct ApiRespone {
    struct DataItem {};

    std::string res;
    std::string sql;
    std::string message;
    std::string betAmountDeduction2P;
    std::string betAmountDeduction3P;
    std::string betAmountDeduction4P;
    std::string SecondWinnerAmount3P;
    std::string SecondWinnerAmount4P;
    std::string coins_per_rupee;
    std::string account_holder_name;
    std::string bank_name;
    std::string account_number;
    std::string ifsc_code;
    std::string phonepe_googlepay;
    UserItem user_info;
    std::vector<DataItem> data;
    std::vector<UserItem> users;
    std::vector<CoinRequestItem> requests;

    bool succeeded() const { return res == "success"; }

    // Maps a JSON object text by member name (unknown members ignored, missing ones "");
    // nothing when the text is not a JSON object. Never throws.
    static std::optional<ApiRespone> CreateFromJSON(std::string_view jsonString);
};

}  // namespace game
