#pragma once
// Developer builds only: the developer scenes `pardavel devtools <name>` runs, by name.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Devtools::Dev {

struct DevSceneIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using DevScene = std::function<int(const std::vector<std::string>& args, DevSceneIo& io)>;

class DevScenes {
public:
    // Registers the scenes of this folder (once; later calls do nothing).
    static void RegisterAll();
    static void Register(const std::string& name, std::string summary, DevScene scene);
    // Exit 2 with the list of scenes for an unknown name.
    static int Run(const std::string& name, const std::vector<std::string>& args, DevSceneIo& io);
    static std::vector<std::pair<std::string, std::string>> List();
};

}  // namespace Devtools::Dev
