// Developer builds only: the season-pass and daily-reward sandboxes as developer scenes, on their
// mocked services, no server.
//   pardavel devtools sp-presentation [--up N]   (or "up" lines on the input)
//   pardavel devtools daily-reward-mock [--seed S] [--claim]
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "devtools/dev/DevScenes.h"
#include "foundation/ServiceLocator.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "meta/seasonpass/dev/MockDailyRewardFeatureInitializer.h"
#include "meta/seasonpass/dev/SPPresentationTest.h"
#include "platform/core/Random.h"

namespace Devtools::Dev {

namespace {

// Accepts a whole string that is a decimal number of zero or more. The empty string is tested
// apart, because strtoll leaves end on its terminator and it would pass as fully read. "12" gives
// 12, "12x" stops at the x and fails, and "-3" is parsed but refused. value is overwritten on
// failure too, so a caller must not go on with it; both callers leave with the usage line.
bool ReadCount(const std::string& text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0' && value >= 0;
}

int RunSeasonPassPresentation(const std::vector<std::string>& args, DevSceneIo& io)
{
    // -1 stands for no --up at all, so "--up 0" prints the opening state and exits, while a run
    // without the option reads key lines from the input.
    long long presses = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--up" && i + 1 < args.size() && ReadCount(args[i + 1], presses)) {
            ++i;
            continue;
        }
        io.err << "usage: pardavel devtools sp-presentation [--up N]\n";
        return 2;
    }
    using namespace Features::SeasonPass;
    SPPresentationTest sandbox;
    sandbox.Start();
    // The up-arrow reaches the progressor through the locator, as the developer tools press it.
    auto progressor = std::make_shared<SeasonPassProgressorServiceImplementation>(sandbox.Progressor());
    // Registered after Start, once the sandbox has a progressor to wrap, and before the first
    // press that looks it up.
    Foundation::ServiceLocator::Register<SeasonPassProgressorService>(progressor);
    auto print = [&] {
        // The season is fetched anew for each print, so the line shows the state after the latest
        // press; with no season nothing is printed.
        const auto season = sandbox.Container()->RetrieveSeasonPass();
        if (!season) return;
        io.out << "season " << season->GetID() << " " << season->GetName() << ": score " << season->GetSeasonPassScoreAmount()
               << ", final step " << season->GetFinalStep() << std::endl;
    };
    print();
    if (presses >= 0) {
        for (long long i = 0; i < presses; ++i) {
            sandbox.OnUpArrow();
            print();
        }
    } else {
        // End of input closes the scene just as "quit" does, and an unknown line costs a hint but
        // not the session.
        for (std::string line; std::getline(io.in, line);) {
            if (line == "quit") break;
            if (line != "up") {
                io.err << "keys: up, quit\n";
                continue;
            }
            sandbox.OnUpArrow();
            print();
        }
    }
    // The locator outlives this function and the sandbox does not, so the wrapper is taken out
    // before the sandbox is destroyed.
    Foundation::ServiceLocator::UnRegister<SeasonPassProgressorService>();
    return 0;
}

int RunDailyRewardMock(const std::vector<std::string>& args, DevSceneIo& io)
{
    long long seed = 1;
    bool claim = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size() && ReadCount(args[i + 1], seed)) {
            ++i;
        } else if (args[i] == "--claim") {
            claim = true;
        } else {
            io.err << "usage: pardavel devtools daily-reward-mock [--seed S] [--claim]\n";
            return 2;
        }
    }
    using namespace Features::DailyRewardFeature;
    using Scripts::Controller::Runtime::Application::Service::DailyRewardClaimerService;
    using Scripts::Controller::Runtime::Application::Service::DailyRewardRetrieverService;
    using Scripts::Entities::Runtime::Main::TrackKind;
    // Declared before the mock that receives it, so it is destroyed after it.
    Platform::Random random(static_cast<uint64_t>(seed));
    Scripts::MockDailyRewardFeatureInitializer mock(random);
    mock.Initialize();
    // The lookup has to follow Initialize, which puts the mocked services in the locator.
    auto retriever = Foundation::ServiceLocator::Find<DailyRewardRetrieverService>();
    auto print = [&](TrackKind kind, const char* name) {
        const auto track = retriever->RetrieveDailyRewardContainerWithReadAccess(kind);
        if (!track) return;
        io.out << name << " (set " << track->GetRewardsSetId() << "): level " << track->GetCurrentLevel() << " of "
               << track->GetFinalLevel() << "\n";
        for (const auto& p : track->GetRewardPackages()) {
            io.out << "  day " << p->ClaimableDayNumber() << (p->IsClaimed() ? " claimed" : "");
            // Items that are not currency fail the cast and are left out of the line, so a day may
            // show fewer rewards than it holds.
            for (const auto& item : p->GetRewardItems())
                if (auto currency = std::dynamic_pointer_cast<const Scripts::Entities::Runtime::Main::RewardCurrencyItemImplementation>(item))
                    io.out << " " << currency->GetAmount() << " " << currency->GetName();
            io.out << "\n";
        }
    };
    print(TrackKind::Streak, "streak");
    print(TrackKind::Milestone, "milestone");
    if (claim) {
        const auto streak = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak);
        // Stays as it is if the claimer returns without having called back, so that case is
        // printed too.
        const char* outcome = "no answer";
        // The day asked for is the streak's current level: at level 3 the claim is for day 3. The
        // second print afterwards fetches the track again and shows what the claim changed.
        Foundation::ServiceLocator::Find<DailyRewardClaimerService>()->ClaimRewardPackage(
            TrackKind::Streak, streak->GetCurrentLevel(), [&](Scripts::UseCases::Runtime::Application::Ports::ClaimOutcome o) {
                using Scripts::UseCases::Runtime::Application::Ports::ClaimOutcome;
                outcome = o == ClaimOutcome::Claimed          ? "claimed"
                          : o == ClaimOutcome::AlreadyClaimed ? "already claimed"
                          : o == ClaimOutcome::Refused        ? "refused"
                          : o == ClaimOutcome::Busy           ? "busy"
                                                              : "failed";
            });
        io.out << "claim of day " << streak->GetCurrentLevel() << ": " << outcome << "\n";
        print(TrackKind::Streak, "streak");
    }
    return 0;
}

}  // namespace

// Makes both scenes known by the names their usage lines show; each runner returns 0 after a run
// and 2 for arguments it does not accept.
void RegisterMetaSandboxScenes()
{
    DevScenes::Register("sp-presentation", "the season pass over its mocked services ([--up N], or \"up\" lines)",
                        RunSeasonPassPresentation);
    DevScenes::Register("daily-reward-mock", "the daily reward's mocked tracks ([--seed S] [--claim])", RunDailyRewardMock);
}

}  // namespace Devtools::Dev
