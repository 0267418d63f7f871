/*
 * Holds a program-wide table from folder name to sprite list, with every access under one mutex.
 * Registering a folder again replaces its list.
 */
#include "platform/ui/SpriteResources.h"

#include <map>
#include <mutex>

namespace Platform::Ui::SpriteResources {

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::vector<std::string>>& Folders() {
    static std::map<std::string, std::vector<std::string>> folders;
    return folders;
}
}  // namespace

void Register(const std::string& folder, std::vector<std::string> sprites) {
    std::lock_guard lock(Lock());
    Folders()[folder] = std::move(sprites);
}

std::vector<std::string> LoadAll(const std::string& folder) {
    std::lock_guard lock(Lock());
    auto it = Folders().find(folder);
    // Returns a copy made while the lock is held, so a later Register or Clear cannot disturb the
    // caller's list.
    return it == Folders().end() ? std::vector<std::string>{} : it->second;
}

void Clear() {
    std::lock_guard lock(Lock());
    Folders().clear();
}

}  // namespace Platform::Ui::SpriteResources
