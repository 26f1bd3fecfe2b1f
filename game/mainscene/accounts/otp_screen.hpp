#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"

namespace game {

class PanelOpener;
struct ApiRespone;
enum class RequestFailure;

// What the two-step one-time-code screens (registration, password reset, mobile
// verification) share: their containers, the busy modal, the message popup, the site probe
// and the guard that lets one step's action run at a time.
class OtpScreen : public engine::Behaviour {
public:
    // Set in the scene.
    engine::GameObject* MainContainer = nullptr;
    engine::GameObject* ErrorContainer = nullptr;
    engine::GameObject* LoadingContainer = nullptr;
    engine::GameObject* OtpContainer = nullptr;
    engine::GameObject* UpdatingWithdrawalModal = nullptr;
    engine::GameObject* UpdatingModalText = nullptr;
    PanelOpener* panelOpener = nullptr;

    static constexpr const char* kNoConnection = "Oops, no Internet Connection!";
    static constexpr const char* kServerUnreachable = "Unabel to connect to server, Please try after sometime!";

protected:
    void awake() override;

    // Loading hidden, main shown, error hidden, code form hidden; also ends a step the
    // closing panel cut short, with its probe, its request and its busy modal.
    void showFirstStep();
    void showCodeStep();
    void showBusy(const std::string& text);
    void hideBusy();
    void showMessage(const std::string& heading, bool animated);
    void cancelLoadingPanel();
    // The text of the input field on the active object tagged `tag`.
    std::string fieldText(const char* tag) const;
    static std::string inputText(const engine::GameObject* o);

    // False while a step's action runs (a second press does nothing) or while the screen's
    // panel closes (the press would outlive it); else marks it running.
    bool beginStep();
    void endStep() { stepRunning_ = false; }
    // The site probe, run on this script; the step ends here when not connected.
    void probeSite(const char* logLine, std::function<void()> connected, bool hideBusyFirst);
    // A post that gave no reply record: busy modal off, the message (the loading panel too
    // when the body was unreadable), and the step ends.
    void requestFailed(RequestFailure failure, const char* tag);
    // A step's reply has come: the loading panel closed (where `closeLoading`), the busy
    // modal off and the step ended.
    void stepAnswered(bool closeLoading);
    // The first step's reply: "success" shows the code form, any other reply its message.
    void codeSent(const ApiRespone& reply, bool closeLoading);
    // The second step: the site probe, then an empty `code()` shows "OTP Cannot be empty!",
    // else the busy modal with `busyText` and `post`.
    void submitCode(const char* logLine, std::function<std::string()> code, const char* busyText,
                    std::function<void()> post);

private:
    bool stepRunning_ = false;
};

}  // namespace game
