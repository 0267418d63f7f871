#pragma once
// Scenes built in code: a registry of builder functions by name. Loading a scene destroys
// every object not kept across loads (their OnDestroy runs at once), makes the scene active
// and runs its builder; kept objects stay. A load asked for while another one runs takes
// place right after it. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers (or replaces) the builder of a scene.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredScenes();

    // False, with a logged error, for an unknown scene (nothing is destroyed then).
    static bool Load(std::string_view name);
    static const std::string& ActiveSceneName();

    // Destroys every object, kept ones too, and forgets the active scene (Loop::Reset does
    // this); the registry stays.
    static void DestroyAll();
};

}  // namespace Platform
