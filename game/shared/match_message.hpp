#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shared/message_fields.hpp"

namespace game {

// The in-match messages of an online match: one flat JSON object per text, every value a
// JSON string, the keys in a fixed order with "message_type" first, no white space.
class MatchMessage {
public:
    using Pair = std::pair<std::string_view, std::string_view>;

    // The text of `pairs` in their order: {"k":"v",...}, with quotation marks, backslashes
    // and control characters escaped as JSON does.
    static std::string flatObject(std::initializer_list<Pair> pairs);
    // The same text written to `out`, in the room its buffer has.
    static void flatObject(std::string& out, std::initializer_list<Pair> pairs);

    static std::string initialData(std::string_view sender, std::string_view uFName, std::string_view profilePicture,
                                   std::string_view fbName, std::string_view fbImage, std::string_view onlineLoginType,
                                   std::string_view isFbPicUpdated, std::string_view deviceId);
    static std::string startGame(std::string_view sender, std::string_view uFName, std::string_view profilePicture,
                                 std::string_view deviceId);
    static std::string diceRoll(std::string_view turnFor, std::string_view sender, std::string_view oppositeUserId,
                                int diceScore, std::string_view deviceId);
    static std::string turnChange(std::string_view turnFor, std::string_view sender, std::string_view oppositeUserId,
                                  std::string_view deviceId);
    // "initial_movement" or "step_movement" (`movementType`); these carry no device id.
    static std::string movement(std::string_view movementType, std::string_view turnFor, std::string_view sender,
                                std::string_view oppositeUserId, int steps, std::string_view currentPlayerName);
    // The texts of every turn, written to `out` as flatObject(out, ...) does.
    static void diceRoll(std::string& out, std::string_view turnFor, std::string_view sender,
                         std::string_view oppositeUserId, int diceScore, std::string_view deviceId);
    static void turnChange(std::string& out, std::string_view turnFor, std::string_view sender,
                           std::string_view oppositeUserId, std::string_view deviceId);
    static void movement(std::string& out, std::string_view movementType, std::string_view turnFor,
                         std::string_view sender, std::string_view oppositeUserId, int steps,
                         std::string_view currentPlayerName);
    static std::string winnerModal(std::string_view winningUser2, std::string_view sender,
                                   std::string_view oppositeUserId, std::string_view deviceId);

    // The values of "message_type" a device reads.
    enum class Type : std::uint8_t {
        unknown,
        initialData,
        startGame,
        diceRoll,
        turnChange,
        initialMovement,
        stepMovement,
        winnerModal,
        winningUser1,
    };
    static constexpr std::size_t kTypes = 9;
    // The type named `name` exactly ("dice_roll", ...); unknown for any other text.
    static Type typeOf(std::string_view name);

    // The keys a received text of `type` must hold besides "message_type" (its builder's keys
    // without "device_id", which is never read, in the builder's order); empty for a type
    // nobody handles.
    static constexpr std::span<const std::string_view> keysOf(Type type) {
        switch (type) {
            case Type::initialData: return kInitialKeys;
            case Type::startGame: return kStartKeys;
            case Type::diceRoll: return kRollKeys;
            case Type::turnChange: return kTurnKeys;
            case Type::initialMovement:
            case Type::stepMovement: return kMoveKeys;
            case Type::winnerModal: return kWinnerKeys;
            case Type::winningUser1: return kWinner1Keys;
            case Type::unknown: break;
        }
        return {};
    }
    static std::span<const std::string_view> keysOf(std::string_view type) { return keysOf(typeOf(type)); }

    // The most keys keysOf() gives a type.
    static constexpr std::size_t kMostKeys = 7;
    // A text in the exact form of its builder: {"message_type":"<type>", then each key of
    // keysOf(type) in order, then at most "device_id"}, without white space, every value plain.
    // Its values are views into the text; parse() gives any such text the same members.
    struct Built {
        Type type = Type::unknown;
        std::string_view typeName;
        std::array<std::string_view, kMostKeys> values;  // in the order of keysOf(type)
    };
    // Whether `text` is in that form; `built` is set when it is.
    static bool readBuilt(std::string_view text, Built& built);

    // A received text: its members when it is one JSON object whose values are all strings.
    struct Parsed {
        MessageFields fields;
        std::string error;  // why the text is no message; empty when it is one
        bool ok() const { return error.empty(); }
        // The value of `key`; "" when absent. A view into `fields`.
        std::string_view get(std::string_view key) const { return fields.find(key).value_or(std::string_view{}); }
        bool has(std::string_view key) const { return fields.contains(key); }
    };
    static Parsed parse(std::string_view text);

private:
    static constexpr std::string_view kInitialKeys[] = {"sender",   "u_f_name",          "profile_picture",
                                                        "fb_name",  "fb_image",          "online_login_type",
                                                        "is_fb_pic_updated"};
    static constexpr std::string_view kStartKeys[] = {"sender", "u_f_name", "profile_picture"};
    static constexpr std::string_view kRollKeys[] = {"turnFor", "sender", "oppositeUserId", "diceScore"};
    static constexpr std::string_view kTurnKeys[] = {"turnFor", "sender", "oppositeUserId"};
    static constexpr std::string_view kMoveKeys[] = {"turnFor", "sender", "oppositeUserId", "steps",
                                                     "currentPlayerName"};
    static constexpr std::string_view kWinnerKeys[] = {"winning_user2", "sender", "oppositeUserId"};
    static constexpr std::string_view kWinner1Keys[] = {"winning_user1", "oppositeUserId"};
};

}  // namespace game
