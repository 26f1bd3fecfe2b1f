#pragma once

namespace game {

// The silent account refresh the online entries start, found by this type.
class AccountRefresh {
public:
    virtual void DoGuestLoginMethodNew(bool toOpenModal) = 0;

protected:
    ~AccountRefresh() = default;
};

}  // namespace game
