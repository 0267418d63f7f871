// Developer builds only: `pardavel devtools room-sandbox --room-server URL --user ID [--bot]`,
// one member of the second transport's sandbox; the master's member prints the transcript.
#include <iostream>

#include "devtools/MatchTranscript.h"
#include "devtools/dev/DevScenes.h"
#include "devtools/dev/scenes/PhotonTestMonoBehaviour.h"
#include "match/engine/ICommand.h"
#include "match/ports/SeatPorts.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Devtools::Dev {

namespace {

// Plays one seat from the command line to the end of the match. It returns 2 when the arguments
// are unusable, 1 when the connection is lost before the match finishes and 0 after a finished
// match.
int RunRoomSandbox(const std::vector<std::string>& args, DevSceneIo& io)
{
    std::string server, user;
    bool bots = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last without its value fails this test and falls through to the final
        // branch, as an unknown word does. That branch empties both strings and ends the loop, so
        // the usage text follows.
        if (args[i] == "--room-server" && i + 1 < args.size()) server = args[++i];
        else if (args[i] == "--user" && i + 1 < args.size()) user = args[++i];
        else if (args[i] == "--bot") bots = true;
        else server.clear(), user.clear(), i = args.size();
    }
    if (server.empty() || user.empty()) {
        io.err << "usage: pardavel devtools room-sandbox --room-server URL --user ID [--bot]\n";
        return 2;
    }
    if (!bots) {
        // A terminal has no match screen to play the seat on.
        io.err << "pardavel: devtools: room-sandbox plays its seat with bots only: add --bot\n";
        return 2;
    }
    PhotonTestMonoBehaviour member(server, DeveloperSettings::Load().roomSandbox,
                                   BoardGame::Kovra::Port::BotPortsFactory());
    // Awake clears the service locator and fills it again, so it has to come before the
    // connection.
    member.Awake();
    MatchTranscript transcript;
    size_t printed = 0;
    member.onCommand = [&](const BoardGame::Command::ICommand& command) {
        // Each member runs its own local agent, so printing without this test would show the match
        // once per terminal. The role is asked for at each command, not once at the start.
        if (!member.Client().IsMasterClient()) return;
        transcript.Add(command.ToString());
        // A command can add no line or several, and printed counts those already out. With 5
        // printed and 7 in the transcript, the lines at index 5 and 6 go out now.
        for (; printed < transcript.Lines().size(); ++printed) io.out << transcript.Lines()[printed] << std::endl;
    };
    Platform::Debug::SetStderrSink(false);
    member.userUniqeId = user;
    member.ConnectToPhotonServer();
    bool pressed = false;
    bool lost = false;
    Platform::Loop::Main().RunRealtime([&] {
        // The button may stay shown for many passes; pressed makes sure it is pressed once.
        if (!pressed && member.startButtonShown) {
            pressed = true;
            member.OnStartButtonPressed();
        }
        // Being unconnected counts as a loss only after the press, because the first passes run
        // while the connection is still being made.
        lost = pressed && !member.Client().IsConnected();
        return member.isGameFinished || lost;
    });
    Platform::Debug::SetStderrSink(true);
    // The finish flag decides, not lost: a match that ends in the same pass as the connection
    // still counts as finished.
    if (!member.isGameFinished) {
        io.err << "pardavel: devtools: the room service closed the connection before the match ended\n";
        return 1;
    }
    io.out << "the match finished (seat " << member.playerId + 1 << " of " << member.playerCount << ")\n";
    return 0;
}

}  // namespace

void RegisterRoomSandboxScene()
{
    DevScenes::Register("room-sandbox", "one member of the room-transport sandbox (--room-server URL --user ID --bot)",
                        RunRoomSandbox);
}

}  // namespace Devtools::Dev
