#include "devtools/dev/DevScenes.h"

#include <iostream>
#include <map>

namespace Devtools::Dev {

namespace {

struct Entry {
    std::string summary;
    DevScene scene;
};

std::map<std::string, Entry>& Scenes() {
    static std::map<std::string, Entry> scenes;
    return scenes;
}

}  // namespace

void RegisterDecryptLogScene();

void DevScenes::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDecryptLogScene();
}

void DevScenes::Register(const std::string& name, std::string summary, DevScene scene) {
    Scenes()[name] = {std::move(summary), std::move(scene)};
}

std::vector<std::pair<std::string, std::string>> DevScenes::List() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, entry] : Scenes()) out.emplace_back(name, entry.summary);
    return out;
}

int DevScenes::Run(const std::string& name, const std::vector<std::string>& args, DevSceneIo& io) {
    RegisterAll();
    auto it = Scenes().find(name);
    if (it == Scenes().end()) {
        io.err << "pardavel: devtools: no scene '" << name << "'; the scenes are:\n";
        for (const auto& [n, summary] : List()) io.err << "  " << n << "  " << summary << "\n";
        return 2;
    }
    return it->second.scene(args, io);
}

}  // namespace Devtools::Dev
