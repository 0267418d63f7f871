#include "server/RESTfulConnectionServiceInstaller.h"

#include "platform/core/Debug.h"

std::shared_ptr<UnityServerConnection> RESTfulConnectionServiceInstaller::Install() {
    auto connection = std::make_shared<UnityServerConnection>();
    connection->UpdateTimeoutValue();
    Foundation::ServiceLocator::Register(connection);
    Platform::Debug::Log("[RESTfulConnectionServiceInstaller]: main-server connection installed");
    return connection;
}
