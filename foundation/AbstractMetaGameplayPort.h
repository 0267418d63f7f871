#pragma once
// The meta game's one port into the gameplay side. The game's implementation is made by class
// name from the application's configuration; it registers its factory here.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"

namespace Foundation {

class AbstractMetaGameplayPort : public IService {
public:
    // Ends the gameplay session; clears the stored match id when asked.
    virtual void TerminateGameplaySession(bool mustWipeMatchId) = 0;
    // The same for the older relay transport.
    virtual void TerminateGameplayPhoton(bool mustWipeMatchId) = 0;
};

class MetaGameplayPortFactory {
public:
    using Factory = std::function<std::shared_ptr<AbstractMetaGameplayPort>()>;
    static void Register(const std::string& className, Factory factory);
    // Null when no implementation of that class name is registered.
    static std::shared_ptr<AbstractMetaGameplayPort> Create(const std::string& className);
    static void Clear();
};

}  // namespace Foundation
