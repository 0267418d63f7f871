/*
 * Holds the registry's shared state, which is a mutex, an initialized flag and the entry list,
 * along with the operations that need no template. Register in the header builds an entry and
 * hands it to Add, while the type_index overloads of Find and UnRegister match the registered type
 * exactly. Whoever uses the list locks the mutex first. Removed entries are released after
 * unlocking, because the mutex isn't recursive and a destructor may call back in.
 */
#include "foundation/ServiceLocator.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/ThreadScope.h"

namespace Foundation {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangled buffer comes from malloc and is freed once copied. On failure it is null,
    // which free ignores, and the mangled name is returned.
    std::free(demangled);
    return name;
}
}  // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string TypeName(std::type_index type) { return Demangle(type.name()); }

ServiceNotFoundException::ServiceNotFoundException(const std::string& typeName)
    : std::runtime_error("Service of type '" + typeName + "' could not be found.") {}

namespace {
bool initialized = false;
}

std::mutex& ServiceLocator::Mutex() {
    static std::mutex m;
    return m;
}

std::vector<ServiceLocator::Entry>& ServiceLocator::Entries() {
    static std::vector<Entry> entries;
    return Platform::PerThread(entries);
}

void ServiceLocator::Init() {
    std::lock_guard<std::mutex> lock(Mutex());
    initialized = true;
}

bool ServiceLocator::IsInitialized() {
    std::lock_guard<std::mutex> lock(Mutex());
    return initialized;
}

// Only the entries go; the initialized flag stays set.
void ServiceLocator::Clear() {
    std::vector<Entry> old;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        old.swap(Entries());
    }
    // `old` dies here, outside the lock: a service's destructor may use the locator.
}

void ServiceLocator::Add(Entry e) {
    std::lock_guard<std::mutex> lock(Mutex());
    initialized = true;
    Entries().push_back(std::move(e));
}

std::shared_ptr<void> ServiceLocator::Find(std::type_index type) {
    std::lock_guard<std::mutex> lock(Mutex());
    for (const Entry& e : Entries())
        if (e.type == type) return e.object;
    return nullptr;
}

size_t ServiceLocator::UnRegister(std::type_index type) {
    return RemoveIf([&](const Entry& e) { return e.type == type; });
}

size_t ServiceLocator::Count() {
    std::lock_guard<std::mutex> lock(Mutex());
    return Entries().size();
}

}  // namespace Foundation
