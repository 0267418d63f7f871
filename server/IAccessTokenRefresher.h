#pragma once
// Renews the stored access token. The connection calls it once for every group of requests
// that met an expired token at the same time, and re-sends or fails them by its answer.
#include <functional>

#include "foundation/ServiceLocator.h"

class IAccessTokenRefresher : public Foundation::IService {
public:
    // Calls done exactly once, on the main thread: true when a new access token is stored.
    virtual void RefreshAccessToken(std::function<void(bool refreshed)> done) = 0;
};
