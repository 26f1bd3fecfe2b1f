/*
 * Turns a backend reply into one ApiRespone record, copying each known member by name and
 * converting the nested users and requests with their own fromJson functions.
 */
#include "game/shared/api_respone.hpp"

#include "platform/json/json_object.hpp"

namespace game {

std::optional<ApiRespone> ApiRespone::CreateFromJSON(std::string_view jsonString) {
    auto parsed = platform::JsonObject::parse(jsonString);
    // No value means that the text could not be parsed. A parsed reply can still report failure,
    // so callers must check succeeded() as well.
    if (!parsed) return std::nullopt;
    const platform::JsonObject& j = *parsed;
    ApiRespone r;
    r.res = j.text("res");
    r.sql = j.text("sql");
    r.message = j.text("message");
    r.betAmountDeduction2P = j.text("betAmountDeduction2P");
    r.betAmountDeduction3P = j.text("betAmountDeduction3P");
    r.betAmountDeduction4P = j.text("betAmountDeduction4P");
    r.SecondWinnerAmount3P = j.text("SecondWinnerAmount3P");
    r.SecondWinnerAmount4P = j.text("SecondWinnerAmount4P");
    r.coins_per_rupee = j.text("coins_per_rupee");
    r.account_holder_name = j.text("account_holder_name");
    r.bank_name = j.text("bank_name");
    r.account_number = j.text("account_number");
    r.ifsc_code = j.text("ifsc_code");
    r.phonepe_googlepay = j.text("phonepe_googlepay");
    r.user_info = UserItem::fromJson(j.object("user_info"));
    // DataItem has no members, so just the number of entries survives: three objects in "data"
    // give a vector of size three.
    r.data.resize(j.objects("data").size());
    for (const auto& u : j.objects("users")) r.users.push_back(UserItem::fromJson(u));
    for (const auto& c : j.objects("requests")) r.requests.push_back(CoinRequestItem::fromJson(c));
    return r;
}

}  // namespace game
