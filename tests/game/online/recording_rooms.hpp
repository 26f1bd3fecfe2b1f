/*
 * Stands in for the room service in tests, with no network and no timing of its own. Code under
 * test gets a client from createClient() and calls it as usual; each request ends as a line in
 * that client's list, which the test reads and empties with take(). The test reaches the same
 * client through the service's list of live ones, and from there its listener and connected flag.
 * Clients hold a reference to the service, so the service must outlive them.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rooms/room_service.hpp"

namespace online_testing {

// A room service that answers nothing by itself: its clients record every request as a
// line ("connect <name>", "info <id>", ...) and the test plays the service's answers by
// calling the listener's callbacks.
class RecordingRooms : public platform::RoomService {
public:
    class Client : public platform::RoomClient {
    public:
        explicit Client(RecordingRooms& service) : service_(service) { service_.live.push_back(this); }
        // Takes the client off the list, so a test finds no dangling pointer there after the code
        // under test drops its client.
        ~Client() override { std::erase(service_.live, this); }

        void setListener(platform::RoomListener* l) override { listener = l; }
        void connect(const std::string& name) override { record("connect " + name); }
        // connect() does not raise this flag: a test that wants a connected client sets it itself.
        // disconnect() clears it.
        bool isConnected() const override { return connected; }
        void initUDP() override { record("initUDP"); }
        void disconnect() override {
            record("disconnect");
            connected = false;
        }
        void getRoomsWithProperties(const platform::RoomProperties& p) override { record("rooms" + text(p)); }
        void createRoom(const std::string& name, const std::string& owner, int maxUsers,
                        const platform::RoomProperties& p) override {
            record("create " + name + " " + owner + " " + std::to_string(maxUsers) + text(p));
        }
        void subscribeRoom(const std::string& id) override { record("subscribe " + id); }
        void unsubscribeRoom(const std::string& id) override { record("unsubscribe " + id); }
        void joinRoom(const std::string& id) override { record("join " + id); }
        void leaveRoom(const std::string& id) override { record("leave " + id); }
        void getLiveRoomInfo(const std::string& id) override { record("info " + id); }
        void sendChat(const std::string& t) override { record("chat " + t); }
        // Keeps the size alone: three bytes give "update 3", whatever they hold.
        void sendUpdatePeers(const std::vector<std::uint8_t>& b, bool) override { record("update " + std::to_string(b.size())); }
        void pump() override {}
        double nextDue() const override { return std::numeric_limits<double>::infinity(); }

        // The requests since the last take, then forgotten.
        std::vector<std::string> take() { return std::exchange(requests, {}); }

        platform::RoomListener* listener = nullptr;
        bool connected = false;
        std::vector<std::string> requests;

    private:
        void record(std::string line) { requests.push_back(std::move(line)); }
        // Each pair brings its own leading space, so the result joins straight onto the request
        // and no properties add nothing. Quotes tell text from numbers: k=5 is an integer, k='5' a
        // string.
        static std::string text(const platform::RoomProperties& p) {
            std::string out;
            for (const auto& [k, v] : p)
                out += " " + k + "=" +
                       (std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v))
                                                                : "'" + std::get<std::string>(v) + "'");
            return out;
        }
        RecordingRooms& service_;
    };

    std::unique_ptr<platform::RoomClient> createClient(const std::string& apiKey, const std::string& secretKey) override {
        keys.emplace_back(apiKey, secretKey);
        return std::make_unique<Client>(*this);
    }

    std::vector<Client*> live;  // clients not yet destroyed, oldest first
    // Entries stay after their client is destroyed, unlike those in live.
    std::vector<std::pair<std::string, std::string>> keys;  // of every client made
};

}  // namespace online_testing
