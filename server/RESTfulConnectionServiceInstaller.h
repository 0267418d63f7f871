#pragma once
#include <memory>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "server/UnityServerConnection.h"

// Builds the main-server connection service (time-out from ServerTimeoutValue) and registers
// it in the service locator.
class RESTfulConnectionServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    static constexpr const char* Name = "RESTfulConnectionServiceInstaller";

    void Install() override;
    // The connection of the last Install.
    std::shared_ptr<UnityServerConnection> Connection() const { return connection_; }

    // Puts this installer and the screen-kit installers that the application manager runs by
    // name into the installer registry.
    static void AddToRegistry();

private:
    std::shared_ptr<UnityServerConnection> connection_;
};
