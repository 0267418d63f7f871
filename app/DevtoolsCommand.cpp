/*
 * Runs two developer roads of the command line and returns their exit codes. RunDevtools passes a
 * named scene its arguments and streams when the build defines PARDAVEL_DEV_OPTIONS, and answers 2
 * otherwise. SendLogRoad works strictly in order: fetch the common configuration, switch the log
 * on, start the collector, upload; RunFor keeps the main loop going while each callback is
 * awaited.
 */
#include "app/DevtoolsCommand.h"

#include <chrono>
#include <iostream>

#include "devtools/logs/LogCollectorManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/startup/CommonConfig.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#ifdef PARDAVEL_DEV_OPTIONS
#include "devtools/dev/DevScenes.h"
#endif

namespace App {

namespace {

// The limit is measured on the steady clock, which a change of the system time does not move.
// done() is asked once more at the end, so the result tells success from running out of time.
bool RunFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

}  // namespace

int RunDevtools(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
#ifdef PARDAVEL_DEV_OPTIONS
    if (args.empty()) {
        err << "usage: pardavel devtools <name> [options]; the scenes are:\n";
        for (const auto& [name, summary] : Devtools::Dev::DevScenes::List()) err << "  " << name << "  " << summary << "\n";
        return 2;
    }
    Devtools::Dev::DevScenes::RegisterAll();
    Devtools::Dev::DevSceneIo io{in, out, err};
    return Devtools::Dev::DevScenes::Run(args[0], std::vector<std::string>(args.begin() + 1, args.end()), io);
#else
    (void)args, (void)in, (void)out;
    err << "pardavel: devtools: not available in this build\n";
    return 2;
#endif
}

int SendLogRoad(std::ostream& out, std::ostream& err) {
    using Features::Core::Startup::CommonConfigDataCollector;
    bool stored = false, failed = false;
    CommonConfigDataCollector::GetCommonServerConfig([&] { stored = true; }, [&] { failed = true; });
    // A reported failure also ends the wait with true, so failed has to be tested separately.
    if (!RunFor([&] { return stored || failed; }, 30) || failed) {
        err << "pardavel: the common configuration could not be read\n";
        return 1;
    }
    // The log stays on for this road, so that the collector has this run's lines to send.
    Platform::Debug::SetEnabled(true);
    // Loaded after the configuration has arrived, because the switch tested below comes from it.
    Devtools::LogCollectorManager collector(Devtools::LogSettings::Load().collector);
    if (!collector.IsEnabled()) {
        err << "pardavel: log sending is off (the common configuration's \"active_log_sender\")\n";
        return 1;
    }
    collector.Start();
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // Without a data manager the name is left empty and the report still goes out.
    Platform::Debug::Log("[SendLog]: report of " + (data ? data->GetFieldOfType<Foundation::DataFields::ProfileName>().value : std::string()));
    bool done = false, ok = false;
    std::string code;
    collector.Upload([&](bool sent, const std::string& c) {
        done = true, ok = sent, code = c;
    });
    if (!RunFor([&] { return done; }, 30) || !ok) {
        err << "pardavel: the log report was not sent\n";
        return 1;
    }
    out << "report code: " << code << "\n";
    return 0;
}

}  // namespace App
