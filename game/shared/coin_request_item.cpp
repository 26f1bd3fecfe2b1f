/*
 * Copies nine members of a JSON object into the fields of the same names, leaving ids, coin
 * counts, amounts and status as unchecked, unconverted text.
 */
#include "game/shared/coin_request_item.hpp"

#include "platform/json/json_object.hpp"

namespace game {

CoinRequestItem CoinRequestItem::fromJson(const platform::JsonObject& j) {
    CoinRequestItem c;
    c.id = j.text("id");
    c.u_id = j.text("u_id");
    c.utr_number = j.text("utr_number");
    c.coin = j.text("coin");
    c.amount = j.text("amount");
    c.status = j.text("status");
    c.payment_slip_image = j.text("payment_slip_image");
    c.added_on = j.text("added_on");
    c.updated_on = j.text("updated_on");
    return c;
}

}  // namespace game
