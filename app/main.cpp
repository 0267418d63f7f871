/*
 * Picks a command by the first argument and returns its result as the exit code. The words for
 * offline, replay and online are parsed here into an options struct; those for shot, devtools,
 * meta and an offline match with a screen are handed on for the called function to read. A parser
 * stops at the first bad option through Fail, before the match is started. The wallet factories
 * are installed ahead of every command, and offline, replay and shot also hold the data folder's
 * lock while they run.
 */
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/DevtoolsCommand.h"
#include "app/OfflineMatch.h"
#include "app/MetaApp.h"
#include "app/MetaSignin.h"
#include "app/OnlineMatch.h"
#include "app/ScreenMatch.h"
#include "meta/economy/Wallet.h"
#include "platform/io/PreferenceStore.h"
#ifdef PARDAVEL_DEV_OPTIONS
#include "meta/economy/dev/ALOModelJsonCreator.h"
#endif

namespace {

// The text is kept by hand beside the parsers below, so an option added to one of them needs its
// line here too. The screen options come last from ScreenHelp, which lives with the code that
// parses them.
void PrintHelp()
{
    // The literals join into one string, so each line needs its own \n; a lost one runs two help
    // lines together.
    std::cout << "pardavel - a social-deduction party game\n"
                 "\n"
                 "usage: pardavel <command> [options]\n"
                 "\n"
                 "commands:\n"
                 "  offline    a whole match against bots on this machine\n"
                 "             --rules policy|nightday   rule set (default policy)\n"
                 "             --players N               seats (default 7)\n"
                 "             --seed S                  random seed (default: a random one, printed)\n"
                 "             --realtime                play at the game's pace instead of the simulated clock\n"
                 "             --quiet                   print only the result (and the seed on standard error)\n"
                 "             --history FILE            write the match's command history\n"
                 "             --stats FILE              write the match statistics record\n"
                 "             --person auto|idle|late   seat 1 played through the match screen by a scripted\n"
                 "                                       person (answers, never answers, answers in the last second)\n"
                 "  online     one bot player of random matches over the servers, as a person plays them\n"
                 "             --main-server URL         the main server (required)\n"
                 "             --player NAME | --data DIR  this player's stored data (a restart rejoins from it)\n"
                 "             --phone N                 sign up or in with this number (without a stored sign-in)\n"
                 "             --match-type NAME         the match type (default: the main page's choice)\n"
                 "             --matches N               matches in a row (default 1; 0: until stopped)\n"
                 "             --lobby guest|owner       a friendly lobby's match: a guest accepts the first invitation and\n"
                 "                                       readies; an owner creates, invites every friend and starts\n"
                 "             --shared, --start-at N    the owner's: split the entry cost; start with N players (default 8)\n"
                 "             --bot                     play the seat with the bot (the only way yet)\n"
                 "             --speed X                 game seconds per real second, the same for every player\n"
                 "             --timeout S               give up after S real seconds (default 900)\n"
                 "             --final-state FILE        write the last match's final state\n"
                 "             --quiet                   print only the result\n"
                 "             exit 0 ended, 1 time-out, 2 bad options or set-up, 3 match gone, 4 not allowed\n"
                 "  meta --main-server URL [--player NAME | --data DIR] [--chat-server URL] [--link URL]\n"
                 "       [--script FILE] [--fast] [--speed X] [--deny-microphone] [--platform-log FILE]\n"
                 "       [--until meta] [--phone N] [--window] [--size WxH] [--shots DIR] [--person auto|idle|late]\n"
                 "             the application from its intro: sign-in, splash, start-up tasks, main page;\n"
                 "             prints the screen and takes commands from standard input or the script\n"
                 "             (type help); ends on quit or when the input ends; --window draws every\n"
                 "             scene in one window (the match seat played there with the mouse), --shots\n"
                 "             writes a PNG of each screen, --person has the scripted person play the seat\n"
                 "             through the match screen\n"
                 "  meta signin --main-server URL [--player NAME | --data DIR] [--phone N]\n"
                 "             sign this folder's player in (stored sign-in, else sign-up with --phone)\n"
                 "  meta match --main-server URL [--player NAME | --data DIR] [--type NAME] [--refresh]\n"
                 "  meta daily --main-server URL [--player NAME | --data DIR] [--claim]\n"
                 "  meta gift-code --main-server URL [--player NAME | --data DIR] CODE\n"
                 "             the match types, the entry button and whether this player may join\n"
                 "  meta send-log --main-server URL [--player NAME | --data DIR]\n"
                 "             upload this run's log report (when the server turns log sending on); prints its code\n"
                 "  meta season-pass --main-server URL [--player NAME | --data DIR] [--claim STEP [--premium]] [--progress N]\n"
                 "             the season pass: the ladder, the unclaimed count, a claim's outcome, a local progress\n"
                 "  meta leaderboard --main-server URL [--player NAME | --data DIR] [--type Daily|Weekly|Monthly|Alltime] [--history]\n"
                 "             the leaderboard tabs, one board's rows with rewards and the pinned own row\n"
                 "  meta liveops --main-server URL [--player NAME | --data DIR] [--event ID]\n"
                 "             the live-ops event buttons and one event's page by state\n"
                 "  meta lobby --main-server URL [--player NAME | --data DIR] [--link URL]\n"
                 "             a friendly lobby from standard input: create [shared], invitations, accept N, decline N,\n"
                 "             invite-all, ready, not-ready, start, leave; the lobby as it changes, a started match played\n"
                 "  meta chat --main-server URL [--player NAME | --data DIR] [--to ID --say TEXT] [--read ID]\n"
                 "             the conversations and unseen counts, the stored chat list after its synchronisation\n"
                 "             (--read marks one conversation read), then social events until standard input closes\n"
                 "  meta social --main-server URL [--player NAME | --data DIR] [--add ID|TRV-..|09.. | --accept ID | --ignore ID |\n"
                 "       --unfriend ID | --pin ID | --profile ID | --history]\n"
                 "             one friends action, the requests, friends and playmates, the friends leaderboard, then toasts\n"
                 "  devtools <name>\n"
                 "             a developer scene (developer builds only; no name lists them)\n"
                 "  meta wallet --main-server URL [--player NAME | --data DIR] [--claim-rewards]\n"
                 "       [--watch-video coin|gem] [--open-link ID]\n"
                 "             the wallet, inventory, reward packages, video state and links; then each action\n"
                 "  meta inbox|report|lucky-wheel|referral --main-server URL [--player NAME | --data DIR]\n"
                 "       [--open ID] [--match ID --seat N --reason ID] [--spin] [--use CODE]\n"
                 "             the mail box (--open: one mail), the report reasons (and a report), the wheel (and a\n"
                 "             spin after the stand-in video), the referral slots and invite (and an arrival)\n"
                 "  meta shop --main-server URL [--player NAME | --data DIR] [--buy SKU --market bazaar|myket|hillapay|zarinpal]\n"
                 "       [--buy-with-currency ID]\n"
                 "             the shop's sections and tiles; then each step of a purchase and the wallet after it\n"
                 "  meta offers --main-server URL [--player NAME | --data DIR] [--buy ID]\n"
                 "             each offer card's state, price, quantity and countdown; then one offer bought and the wallet\n"
                 "  replay FILE [--quiet]\n"
                 "             replay a written history through a fresh client and print the same transcript\n"
                 "  --help     show this text\n"
              << App::ScreenHelp();
}

// Returns the exit code for bad options or set-up, so a parser can write return Fail(...) in one
// step. The message goes to standard error, which keeps it out of a redirected transcript.
int Fail(const std::string& message)
{
    std::cerr << "pardavel: " << message << "\n";
    return 2;
}

// The whole text must be one decimal number: "12" gives 12, "12x" gives nothing because the parse
// stops at the x. A sign is accepted, so "-3" comes back as -3 and the callers check their own
// ranges.
std::optional<long long> Number(const std::string& text)
{
    // With empty text strtoll returns 0 and leaves end on the terminator, which would pass for a
    // real 0 below.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno when a value does not fit but does not clear it on success, so a value
    // left from an earlier call would refuse a good number.
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

int RunOffline(const std::vector<std::string>& args)
{
    // This has to come before the loop, which knows none of the window options and would refuse
    // them. The arguments go over untouched, to be parsed again from the start.
    if (App::WantsScreen(args)) return App::RunScreenOffline(args, std::cout, std::cerr);
    App::OfflineMatchOptions options;
    // A flag of its own, because 0 is a seed a person may ask for and cannot also stand for "not
    // given".
    bool seeded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i onto it, so the loop does not read the value as an
        // option. The word is taken as it is, dashes or not: in "--seed --quiet" the value is
        // "--quiet", which Number refuses.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        if (a == "--rules") {
            auto v = value("--rules");
            // The name is checked before it becomes a flag; without the check a misspelt name
            // would quietly select nightday.
            if (!v || (*v != "policy" && *v != "nightday"))
                return Fail("--rules takes policy or nightday");
            options.policyCard = *v == "policy";
        } else if (a == "--players") {
            auto v = value("--players");
            auto n = v ? Number(*v) : std::nullopt;
            // Text that is no number fails here, while -3 or 5000 goes on as -1. Cutting the range
            // before the cast matters: 4294967303 would otherwise wrap to 7 in a 32-bit int and
            // seat an ordinary match.
            if (!n) return Fail("--players takes a seat count");
            // Any other count is refused with the counts the rule set seats.
            options.players = *n < 0 || *n > 1000 ? -1 : static_cast<int>(*n);
        } else if (a == "--seed") {
            auto v = value("--seed");
            auto n = v ? Number(*v) : std::nullopt;
            // A negative number must stop here, since the cast to unsigned would turn -1 into
            // 18446744073709551615.
            if (!n || *n < 0) return Fail("--seed takes a whole number, 0 or more");
            options.seed = static_cast<uint64_t>(*n);
            seeded = true;
        } else if (a == "--realtime") {
            options.realtime = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--history") {
            auto v = value("--history");
            if (!v) return Fail("--history takes a file name");
            options.historyFile = *v;
            // Set apart from the name, so that an empty file name given on the command line still
            // differs from no option at all. The statistics file below works the same way.
            options.historyGiven = true;
        } else if (a == "--person") {
            auto v = value("--person");
            if (!v || (*v != "auto" && *v != "idle" && *v != "late"))
                return Fail("--person takes auto, idle or late (or window, with a display)");
            options.person = *v;
        } else if (a == "--stats") {
            auto v = value("--stats");
            if (!v) return Fail("--stats takes a file name");
            options.statsFile = *v;
            options.statsGiven = true;
        } else {
            return Fail("unknown option '" + a + "' for offline (see --help)");
        }
    }
    // Drawn after the loop, so a --seed anywhere among the options prevents it. The remainder
    // gives 0 to 999999, at most six digits to type back in with --seed.
    if (!seeded) options.seed = std::random_device{}() % 1000000;
    return App::PlayOfflineMatch(options, std::cout, std::cerr);
}

int RunReplay(const std::vector<std::string>& args)
{
    App::ReplayOptions options;
    for (const auto& a : args) {
        // The first word without leading dashes becomes the history file. A second one finds the
        // name already filled and ends in Fail, as does any dashed word but --quiet. A file whose
        // own name starts with dashes can be given as ./--name.
        if (a == "--quiet")
            options.quiet = true;
        else if (options.historyFile.empty() && a.rfind("--", 0) != 0)
            options.historyFile = a;
        else
            return Fail("unknown option '" + a + "' for replay (see --help)");
    }
    // Catches both no words at all and --quiet alone, since the loop accepts either.
    if (options.historyFile.empty()) return Fail("replay needs a history file");
    return App::ReplayMatch(options, std::cout, std::cerr);
}

int RunOnline(const std::vector<std::string>& args)
{
    App::OnlineMatchOptions options;
    // Options may come in any order, and a repeated one overwrites the earlier value. --bot is
    // accepted and sets nothing, because the seat is played by the bot with or without it.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The same reader as in RunOffline: it steps i past the value. Here a missing value comes
        // back as nullopt, so each branch tests v before using it.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--main-server") {
            auto v = value();
            // Just the start of the text is tested, so an https URL passes as well, and a wrong
            // host shows up later, when the match tries to connect.
            if (!v || v->rfind("http", 0) != 0) return Fail("--main-server takes a URL, http://HOST:PORT");
            options.mainServerUrl = *v;
        } else if (a == "--bot") {
        } else if (a == "--player") {
            auto v = value();
            // The name has to stay a single path component. "a/b", "." and ".." are refused, as
            // they would point to some other folder than one named after the player.
            if (!v || v->empty() || v->find_first_of("/\\") != std::string::npos || *v == "." || *v == "..")
                return Fail("--player takes a plain name");
            options.player = *v;
        } else if (a == "--data") {
            auto v = value();
            // An empty folder is refused because the check after the loop takes an empty
            // dataFolder to mean that --data was not given.
            if (!v || v->empty()) return Fail("--data takes a folder");
            options.dataFolder = *v;
        } else if (a == "--phone") {
            auto v = value();
            if (!v || v->empty()) return Fail("--phone takes a mobile number");
            options.phone = *v;
        } else if (a == "--match-type") {
            auto v = value();
            if (!v || v->empty()) return Fail("--match-type takes a match type's name");
            options.matchType = *v;
        } else if (a == "--matches") {
            auto v = value();
            auto n = v ? Number(*v) : std::nullopt;
            if (!n || *n < 0) return Fail("--matches takes a count (0: until stopped)");
            options.matches = int(*n);
        } else if (a == "--speed") {
            auto v = value();
            char* end = nullptr;
            double x = v ? std::strtod(v->c_str(), &end) : 0;
            // The test on v has to come first: without a value strtod is not run, end is still
            // null and must not be read. Text left over after the number, as in "2x", is refused.
            if (!v || *end != '\0') return Fail("--speed takes a number");
            options.speed = x;
        } else if (a == "--timeout") {
            auto v = value();
            auto n = v ? Number(*v) : std::nullopt;
            // Zero is refused here, unlike for --matches, where 0 has a meaning of its own.
            if (!n || *n < 1) return Fail("--timeout takes seconds");
            options.timeoutSeconds = double(*n);
        } else if (a == "--final-state") {
            auto v = value();
            if (!v) return Fail("--final-state takes a file name");
            options.finalStateFile = *v;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--lobby") {
            auto v = value();
            if (!v || (*v != "guest" && *v != "owner")) return Fail("--lobby takes guest or owner");
            options.lobby.role = *v;
        } else if (a == "--shared") {
            options.lobby.shared = true;
        } else if (a == "--start-at") {
            auto v = value();
            auto n = v ? Number(*v) : std::nullopt;
            // The range is checked on the long long, so the cast to int below cannot change the
            // value.
            if (!n || *n < 2 || *n > 8) return Fail("--start-at takes the players of the match, 2 to 8");
            options.lobby.startAt = int(*n);
        } else {
            return Fail("unknown option '" + a + "' for online (see --help)");
        }
    }
    // Tests that involve two options wait until the loop is done, so that the order on the command
    // line does not matter. An empty string stands for an option that was not given.
    if (!options.player.empty() && !options.dataFolder.empty()) return Fail("--player NAME or --data DIR, not both");
    // The 8 must stay equal to the default of startAt in the options struct; with another default
    // each run that is not an owner's would be refused here. As the default and a typed 8 look the
    // same, --start-at 8 passes without --lobby owner.
    if (options.lobby.role != "owner" && (options.lobby.shared || options.lobby.startAt != 8))
        return Fail("--shared and --start-at are the lobby owner's (--lobby owner)");
    return App::PlayOnlineMatch(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    // The count is tested first because argv[1] is null when no command is given. Help is answered
    // before any set-up, so it needs neither the wallet factories nor the folder lock, and it
    // exits with 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp();
        return 0;
    }
    // At least two arguments are certain by now, so argv + 2 is at most the end of the array and a
    // bare command gives an empty list.
    std::vector<std::string> rest(argv + 2, argv + argc);
    const std::string command = argv[1];
    // An offline match installs its wallet through the seam.
    Economy::UseWalletServiceFactories();
    if (command == "online") return RunOnline(rest);  // locks the folder its --data names
    if (command == "offline" || command == "replay" || command == "shot") {
        // A match rewrites the preference file whole: one process per data folder, or two
        // lose each other's keys.
        std::string lockError;
        // The lock stays a named local on purpose of scope: each return below finishes its match
        // before folderLock is destroyed, so the folder is held for the whole run.
        const auto folderLock = Platform::DataFolderLock::Acquire(Platform::DataFolder(), &lockError);
        // When the lock is not obtained nothing has been read or played yet, and the reason from
        // Acquire becomes the message, with exit code 2.
        if (!folderLock) return Fail(lockError);
        if (command == "offline") return RunOffline(rest);
        if (command == "replay") return RunReplay(rest);
        // Reached for shot alone. A further command added to the condition above needs its own
        // line before this one, or it would run as a shot.
        return App::RunShot(rest, std::cout, std::cerr);
    }
    if (command == "devtools") return App::RunDevtools(rest, std::cin, std::cout, std::cerr);
    if (command == "meta") {
#ifdef PARDAVEL_DEV_OPTIONS
        // In a build without the define this branch is gone and the word falls through to
        // RunMetaApp like any other argument.
        if (!rest.empty() && rest[0] == "alo-json")
            return Features::LayerThree::Shop::AdvancedLimitedOffer::Dev::RunAloJson(rest, std::cout, std::cerr);
#endif
        // These words go to RunMetaCommand with the word itself still in front, since that
        // function needs it to choose. The list has to name each such command: one left out would
        // start the whole application with the word as an argument. The test for an empty list
        // protects rest[0] when meta stands alone.
        if (!rest.empty() && (rest[0] == "signin" || rest[0] == "match" || rest[0] == "send-log" || rest[0] == "season-pass" ||
                              rest[0] == "daily" || rest[0] == "gift-code" ||
                               rest[0] == "chat" || rest[0] == "social" ||
                               rest[0] == "wallet" || rest[0] == "shop" || rest[0] == "offers" || rest[0] == "inbox" || rest[0] == "report" ||
                               rest[0] == "lucky-wheel" || rest[0] == "referral" ||
                               rest[0] == "leaderboard" || rest[0] == "liveops"))
            return App::RunMetaCommand(rest, std::cin, std::cout, std::cerr);
        // The person's app, for a friendly lobby: the same commands, the lobby printed as it changes.
        if (!rest.empty() && rest[0] == "lobby")
            return App::RunMetaApp(std::vector<std::string>(rest.begin() + 1, rest.end()), std::cin, std::cout, std::cerr);
        // Takes no words, options and unlisted words alike. The lobby branch above drops its own
        // word first, so "meta lobby --fast" and "meta --fast" reach RunMetaApp with the same
        // arguments.
        return App::RunMetaApp(rest, std::cin, std::cout, std::cerr);
    }
    // Names are compared exactly, so "Offline" ends here too.
    return Fail("unknown command '" + command + "' (see --help)");
}
