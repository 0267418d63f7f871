/*
 * Keeps a process-wide table from installer name to factory and runs installers out of it. Run
 * asks Create for a new installer on each call, lets it install, and turns a missing entry or a
 * standard exception into a log line and false. ShortTypeName and LogInstalled serve the log line
 * that RegisterService writes.
 */
#include "foundation/AbstractSingleServiceInstaller.h"

#include <exception>

#include "platform/core/Debug.h"

namespace Foundation {

namespace {
// Built on first use, so a registration made during static initialisation still finds a live map.
std::map<std::string, ServiceInstallerRegistry::Factory>& Factories() {
    static std::map<std::string, ServiceInstallerRegistry::Factory> f;
    return f;
}
}  // namespace

std::string AbstractSingleServiceInstaller::ShortTypeName(const std::string& fullName) {
    // Keep template arguments intact: cut at the last "::" outside angle brackets.
    int depth = 0;
    // For "A::Box<B::C>" cut becomes 3 and the inner "::" is passed over at depth 1, giving
    // "Box<B::C>". Without any "::" it stays 0 and the whole name comes back.
    size_t cut = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') cut = i + 2;
    }
    return fullName.substr(cut);
}

void AbstractSingleServiceInstaller::LogInstalled(const std::string& name) {
    Platform::Debug::Log("[ServiceInstallers]: Installed service: [" + name + "]");
}

void ServiceInstallerRegistry::Register(const std::string& name, Factory factory) {
    // A second registration under the same name replaces the first.
    Factories()[name] = std::move(factory);
}

bool ServiceInstallerRegistry::Contains(const std::string& name) { return Factories().count(name) > 0; }

std::unique_ptr<AbstractSingleServiceInstaller> ServiceInstallerRegistry::Create(const std::string& name) {
    auto it = Factories().find(name);
    // An empty factory counts as not found, because calling an empty std::function would throw.
    return it == Factories().end() || !it->second ? nullptr : it->second();
}

bool ServiceInstallerRegistry::Run(const std::string& name) {
    auto installer = Create(name);
    if (!installer) {
        Platform::Debug::LogWarning("[ServiceInstallers]: No installer named " + name + " is available; skipped.");
        return false;
    }
    // A failing Install becomes false here, so a caller looping over installers goes on to the
    // next name.
    try {
        installer->Install();
    } catch (const std::exception& e) {
        Platform::Debug::LogError("[ServiceInstallers]: " + name + " failed: " + e.what());
        return false;
    }
    return true;
}

void ServiceInstallerRegistry::Clear() { Factories().clear(); }

}  // namespace Foundation
