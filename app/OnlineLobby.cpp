/*
 * Walks a guest or an owner through a lobby by issuing text commands and searching what they
 * print, so the wording of those answers steers the control flow. The guest loops until an accept
 * succeeds, the owner until a start goes through or is refused.
 */
#include "app/OnlineLobby.h"

#include <ostream>
#include <sstream>

#include "app/MetaLobby.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"

namespace App {

int RunLobbyRoad(const LobbyRoadOptions& options, const std::string& name, const LobbyWait& waitFor,
                 const std::function<bool()>& timedOut, std::ostream& out, std::ostream& err) {
    std::ostringstream said;
    LobbyCommands lobby(said);
    // The owner counts toward startAt but not as a guest: startAt 8 needs 7 ready guests.
    lobby.requiredReadyGuests = options.startAt - 1;
    // One command at a time; its printed outcome is the answer.
    auto run = [&](std::vector<std::string> words, double seconds = 60) {
        said.str("");
        lobby.Execute(words);
        // On a timeout nothing is printed, and the empty string matches none of the phrases
        // searched for below.
        if (!waitFor([&] { return !lobby.Busy(); }, seconds)) return std::string();
        std::string text = said.str();
        out << name << ": " << text << std::flush;
        return text;
    };
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        out << name << ": lobby " << options.role << " as player " << data->GetFieldOfType<Foundation::DataFields::ID>().value << std::endl;
    if (options.role == "guest") {
        for (;;) {
            const std::string list = run({"invitations"});
            if (list.empty()) {
                err << "pardavel: the invitations had no answer in time\n";
                return 1;
            }
            // With position 0, rfind tests only the start of the text, so "invitations: 2" goes on
            // to accept the first one.
            if (list.rfind("invitations: 0", 0) != 0) {
                if (run({"accept", "1"}).find("accept: in lobby") != std::string::npos) break;
            }
            // Every 2 s, until the run's deadline.
            waitFor([] { return false; }, 2.0);
            if (timedOut()) {
                err << "pardavel: no invitation in time\n";
                return 1;
            }
        }
        run({"ready"});
        return 0;
    }
    const std::string made = options.shared ? run({"create", "shared"}) : run({"create"});
    // A create left unanswered also ends here, with 4 rather than 1.
    if (made.find("create: lobby") == std::string::npos) {
        err << "pardavel: the lobby could not be made\n";
        return 4;
    }
    run({"invite-all"});
    for (;;) {
        // Without this clearing, the previous command's answer would be printed again as a change.
        said.str("");
        lobby.PrintChanges();
        if (!said.str().empty()) out << name << ": " << said.str() << std::flush;
        const std::string started = run({"start"});
        if (started.find("paid and started") != std::string::npos) return 0;
        // An answer with neither phrase, even an empty one, leads to another try after a second.
        if (started.find("refused") != std::string::npos) return 4;
        waitFor([] { return false; }, 1.0);
        if (timedOut()) {
            err << "pardavel: not enough ready guests in time\n";
            return 1;
        }
    }
}

}  // namespace App
