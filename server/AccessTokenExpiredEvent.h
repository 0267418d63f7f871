#pragma once
// Raised by a main-server request whose access token the server refused; the sender is the
// request. The account service refreshes the token (through IAccessTokenRefresher).
#include <string_view>

#include "foundation/BasicEventManager.h"

struct AccessTokenExpiredEvent : Foundation::Event<AccessTokenExpiredEvent> {
    static constexpr std::string_view FullName = "EssentialServices.Network.AccessTokenExpiredEvent";
};

// Raised when the refresh token itself was refused or the user is gone: the player must sign in.
struct RefreshTokenExpiredEvent : Foundation::Event<RefreshTokenExpiredEvent> {
    static constexpr std::string_view FullName = "EssentialServices.Network.RefreshTokenExpiredEvent";
};
