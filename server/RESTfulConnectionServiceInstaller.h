#pragma once
#include <memory>

#include "server/UnityServerConnection.h"

// Builds the main-server connection service and registers it in the service locator.
class RESTfulConnectionServiceInstaller {
public:
    std::shared_ptr<UnityServerConnection> Install();
};
