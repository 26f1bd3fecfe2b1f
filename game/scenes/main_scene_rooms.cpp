/*
 * Builds the create and join forms for a friends' room inside PWFPanel2 and wires them to two
 * controllers. CreateJoinRoomTabController holds the tabs, both containers, the amount labels and
 * the code field, while CreateJoinInnerController handles the stepper, create and join buttons.
 * The handlers refer to these components directly, so both must stay at the same address while the
 * buttons exist.
 */
#include "game/scenes/main_scene_rooms.hpp"

#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/create_join_inner_controller.hpp"
#include "game/mainscene/menus/create_join_room_tab_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"

namespace game {

namespace {

using engine::GameObject;

GameObject& label(engine::Scene& s, GameObject* parent, std::string name) {
    GameObject& o = s.create(std::move(name), parent);
    o.add<engine::Text>().alignment = engine::TextAnchor::MiddleCenter;
    return o;
}

GameObject& buttonObject(engine::Scene& s, GameObject* parent, std::string name, std::string tag = {}) {
    GameObject& o = s.create(std::move(name), parent, std::move(tag));
    o.add<engine::Image>();
    o.add<engine::Button>();
    return o;
}

}  // namespace

void buildRoomPanel(engine::Scene& s, PanelOpener& o) {
    // With no panel to build in, nothing is created and neither controller exists.
    if (!o.PWFPanel2) return;
    GameObject& holder = s.create("CreateJoinRoomTabController", o.PWFPanel2);
    auto& tabs = holder.add<CreateJoinRoomTabController>();
    tabs.CreateRoomTab = &buttonObject(s, &holder, "CreateRoomTab", "createRoom");
    tabs.JoinRoomTab = &buttonObject(s, &holder, "JoinRoomTab", "joinRoom");
    // The tab pointer is captured by value because the loop variable changes; each handler thus
    // passes its own tab to selectTab.
    for (GameObject* tab : {tabs.CreateRoomTab, tabs.JoinRoomTab})
        tab->get<engine::Button>()->addListener([&tabs, tab] { tabs.selectTab(*tab); });

    GameObject& buttons = s.create("CreateJoinInnerController", &holder);
    auto& inner = buttons.add<CreateJoinInnerController>();

    GameObject& create = s.create("CreateRoomContainer", &buttons);
    tabs.CreateRoomContainer = &create;
    tabs.EntryAmountText = &label(s, &create, "EntryAmountTextPWF");
    tabs.WinnerAmountText = &label(s, &create, "WinnerAmountTextPWF");
    for (const char* tag : {"deccreaseAmount", "increaseAmount"}) {
        // Both stepper buttons share one handler, and only the object passed in tells them apart.
        // Capturing b by reference binds to the scene object itself, so it stays valid after this
        // loop pass ends.
        GameObject& b = buttonObject(s, &create, tag, tag);
        b.get<engine::Button>()->addListener([&inner, &b] { inner.changeAmount(b); });
    }
    buttonObject(s, &create, "CreateRoomButton").get<engine::Button>()->addListener([&inner] { inner.createRoom(); });

    GameObject& join = s.create("JoinRoomContainer", &buttons);
    tabs.JoinRoomContainer = &join;
    GameObject& code = s.create("roomCodeText", &join);
    code.add<engine::Image>();
    code.add<engine::InputField>();
    // The field is stored in the tab controller, although joinRoom, which takes no argument,
    // belongs to the inner one.
    tabs.roomCodeText = &code;
    buttonObject(s, &join, "JoinRoomButton").get<engine::Button>()->addListener([&inner] { inner.joinRoom(); });
}

}  // namespace game
