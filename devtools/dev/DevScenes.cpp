/*
 * Keeps a table of developer scenes by name and runs the one asked for. Run fills the table first,
 * then looks up the name, moves the process onto the scenes' own data folder and hands over the
 * arguments and streams. The scene's return value becomes the exit code.
 */
#include "devtools/dev/DevScenes.h"

#include <filesystem>
#include <iostream>
#include <map>

#include "devtools/dev/DeveloperSettings.h"
#include "platform/io/PreferenceStore.h"

namespace Devtools::Dev {

namespace {

struct Entry {
    std::string summary;
    DevScene scene;
};

// The map is built on first use, so a scene can be registered at any point of start-up. It is
// sorted by name, and so is the list that List gives.
std::map<std::string, Entry>& Scenes() {
    static std::map<std::string, Entry> scenes;
    return scenes;
}

}  // namespace

void RegisterDecryptLogScene();
void RegisterConsoleScene();
void RegisterGameScenes();
void RegisterRoomSandboxScene();
void RegisterMetaSandboxScenes();

void DevScenes::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDecryptLogScene();
    RegisterConsoleScene();
    RegisterGameScenes();
    RegisterRoomSandboxScene();
    RegisterMetaSandboxScenes();
}

void DevScenes::Register(const std::string& name, std::string summary, DevScene scene) {
    // A second registration under the same name replaces the first.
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
    // The scenes write stored data of their own (a player id of 0, a last match "abcd"): they
    // run on a data folder of their own, never the player's.
    const std::string folder = DeveloperSettings::Load().dataFolder;
    // The name is appended to the data folder, so "devscenes" passes while "", "..", and "a/b" are
    // refused before anything is changed.
    if (folder.empty() || folder == "." || folder == ".." || folder.find_first_of("/\\") != std::string::npos) {
        io.err << "pardavel: devtools: the developer configuration's dataFolder must be a plain name\n";
        return 2;
    }
    Platform::SetDataFolder(Platform::DataFolder() / folder);
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataFolder(), ec);
    // The order counts: new folder, then store reset, and only then the scene.
    Platform::ResetDefaultStores();
    return it->second.scene(args, io);
}

}  // namespace Devtools::Dev
