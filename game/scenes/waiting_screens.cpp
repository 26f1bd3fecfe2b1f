/*
 * Fills the two waiting overlays, one for a match with strangers and one for a friends' room, and
 * hands the created objects to a controller on each panel. A Builder carries the scene, panel and
 * name suffix, so buildSlots can make the same player slots for both overlays through their shared
 * base WaitingModalController. The rest differs: the strangers' screen gets search labels, the
 * friends' one a room code, stake and play button. The back and share buttons are looked up as
 * children, so the caller must have created them.
 */
#include "game/scenes/waiting_screens.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/online/waiting_modal_controller_omp.hpp"
#include "game/online/waiting_modal_controller_pwf.hpp"

namespace game {

namespace {

using engine::GameObject;

// Names in the friends' overlay carry `suffix`, so each object of the scene keeps its own name.
struct Builder {
    // Both references must outlive the builder, which is a local of buildWaitingScreens.
    engine::Scene& s;
    GameObject& panel;
    std::string suffix;

    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        // The suffix goes last: "MyAccountImage" becomes "MyAccountImagePWF" for friends and stays
        // unchanged for strangers. Without a parent the object lands directly on the panel.
        return s.create(name + suffix, parent ? parent : &panel);
    }
    GameObject& text(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = object(name, parent);
        o.add<engine::Text>();
        return o;
    }
    GameObject& rawImage(const std::string& name) {
        GameObject& o = object(name);
        o.add<engine::RawImage>();
        return o;
    }
    // A name heading: an object whose child text shows the name.
    GameObject& heading(const std::string& name) {
        GameObject& o = object(name);
        // The child's name is extended before the suffix is added, so the friends' overlay has
        // "MyAccountImageOuterHeadingTextPWF".
        text(name + "Text", &o);
        return o;
    }
};

void buildSlots(Builder& b, WaitingModalController& w) {
    w.MyAccountImage = &b.rawImage("MyAccountImage");
    w.MyAccountImageOuterHeading = &b.heading("MyAccountImageOuterHeading");
    w.OppositePlayer1ImageOuter = &b.object("OppositePlayer1ImageOuter");
    w.OppositePlayer1Image = &b.rawImage("OppositePlayer1Image");
    w.OppositePlayer1ImageHeading = &b.heading("OppositePlayer1ImageHeading");
    w.OppositePlayer2ImageOuter = &b.object("OppositePlayer2ImageOuter");
    w.OppositePlayer2Image = &b.rawImage("OppositePlayer2Image");
    w.OppositePlayer2ImageHeading = &b.heading("OppositePlayer2ImageHeading");
    w.OppositePlayer3ImageOuter = &b.object("OppositePlayer3ImageOuter");
    w.OppositePlayer3Image = &b.rawImage("OppositePlayer3Image");
    w.OppositePlayer3ImageHeading = &b.heading("OppositePlayer3ImageHeading");
}

// Returns its argument, so an object can be created, hidden and assigned in one expression.
GameObject& hidden(GameObject& o) {
    o.setActive(false);
    return o;
}

}  // namespace

void buildWaitingScreens(engine::Scene& s, GameObject& waiting, GameObject& waitingPwf, PanelOpener2& opener) {
    auto& omp = waiting.add<WaitingModalControllerOMP>();
    Builder strangers{s, waiting, ""};
    buildSlots(strangers, omp);
    GameObject& searching = strangers.object("SearchingForButton");
    // A child of the searching object, with its animator switched on from the start.
    strangers.object("SearchingAnimation", &searching).add<engine::Animator>().enabled = true;
    omp.SearchingForButton = &searching;
    omp.PlayersFoundText = &hidden(strangers.text("PlayersFoundText"));
    omp.NoPlayersFoundText = &hidden(strangers.text("NoPlayersFoundText"));
    // The name has no suffix because the caller, not the builder, created the button.
    omp.BackButton = waiting.child("WaitingBackButton");

    auto& pwf = waitingPwf.add<WaitingModalControllerPWF>();
    Builder friends{s, waitingPwf, "PWF"};
    buildSlots(friends, pwf);
    pwf.BackButton = waitingPwf.child("WaitingPWFBackButton");
    // The remaining objects exist in this overlay alone, so they are created directly, without the
    // suffix.
    pwf.RoomCodeVal = &s.create("RoomCodeVal", &waitingPwf);
    pwf.RoomCodeVal->add<engine::Text>();
    pwf.EntryAmount = &s.create("EntryAmount", &waitingPwf);
    pwf.EntryAmount->add<engine::Text>();
    pwf.ShareWithHeading = &s.create("ShareWithHeading", &waitingPwf);
    pwf.ShareWithHeading->add<engine::Text>();
    pwf.ShareButton = waitingPwf.child("ShareRoomCodeButton");
    // The creator's labels and play button appear as the room fills; the joiner's once it is full.
    pwf.WaitingForMembers = &hidden(s.create("WaitingForMembers", &waitingPwf));
    pwf.WaitingForMembers->add<engine::Text>();
    pwf.HeadingForJoinRoom = &hidden(s.create("HeadingForJoinRoom", &waitingPwf));
    pwf.HeadingForJoinRoom->add<engine::Text>();
    GameObject& play = hidden(s.create("PlayGameContainer", &waitingPwf));
    pwf.PlayGameContainer = &play;
    // Calls the opener, not the waiting controller, so the opener must live as long as this
    // button. The button itself needs no field: it is hidden along with PlayGameContainer.
    s.create("StartGamePWFButton", &play).add<engine::Button>().addListener([&opener] { opener.startGamePWF(); });
}

}  // namespace game
