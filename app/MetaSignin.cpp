/*
 * Signs a player in to a main server without a visible screen, then runs at most one further
 * command on that signed-in application. RunMetaCommand checks the arguments, picks the data
 * folder, calls SignIn, hands over to the chosen road function while the exit code is still 0, and
 * tears the application down. SignInPlayer drives the real scene by filling fields and clicking
 * buttons. Its requests report through callbacks that set local flags, and RunUntil ticks the main
 * loop until a flag is set or time runs out. The road functions find their services in the service
 * locator, so the teardown has to come after them.
 */
#include "app/MetaSignin.h"

#include "app/MetaChat.h"
#include "app/MetaSocial.h"
#include "app/MetaDaily.h"
#include "app/MetaEngagement.h"
#include "app/MetaMatch.h"
#include "app/MetaSeasonPass.h"
#include "app/MetaOffers.h"
#include "app/MetaShop.h"
#include "app/MetaLeaderboard.h"
#include "app/MetaWallet.h"

#include "app/AppBootstrap.h"
#include "app/DevtoolsCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/GameStartupEvents.h"
#include "meta/startup/SignupSigninFlow.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/HttpClient.h"
#include "platform/io/PreferenceStore.h"
#include "platform/net/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/UnityServerConnection.h"

namespace App {

namespace {

namespace Fields = Foundation::DataFields;
using Features::Core::Authentication::UserAccountManager;
using Features::LayerThree::SignupAndSigninFlow::MobileSignupAndSigninFlowHandler;

// Written to err after the message that names the problem, both for bad arguments and when
// SignInPlayer finds neither a stored sign-in nor a phone number.
constexpr const char* Usage =
    "usage: pardavel meta signin --main-server URL [--player NAME | --data DIR] [--phone N]\n"
    "       pardavel meta match --main-server URL [--player NAME | --data DIR] [--phone N] [--type NAME] [--refresh]\n"
    "       pardavel meta send-log --main-server URL [--player NAME | --data DIR]\n"
    "       pardavel meta season-pass --main-server URL [--player NAME | --data DIR] [--phone N] [--claim STEP [--premium]] [--progress N]\n"
    "       pardavel meta daily --main-server URL [--player NAME | --data DIR] [--phone N] [--claim]\n"
    "       pardavel meta gift-code --main-server URL [--player NAME | --data DIR] [--phone N] CODE\n"
    "       pardavel meta chat --main-server URL [--player NAME | --data DIR] [--phone N] [--to ID --say TEXT] [--read ID]\n"
    "       pardavel meta social --main-server URL [--player NAME | --data DIR] [--add ID|TRV-..|09.. | --accept ID |\n"
    "                            --ignore ID | --unfriend ID | --pin ID | --profile ID | --history]\n"
    "       pardavel meta wallet --main-server URL [--player NAME | --data DIR] [--phone N] [--claim-rewards]\n"
    "                            [--watch-video coin|gem] [--open-link ID]\n"
    "       pardavel meta inbox --main-server URL [--player NAME | --data DIR] [--phone N] [--open ID]\n"
    "       pardavel meta report --main-server URL [--player NAME | --data DIR] [--phone N] [--match ID --seat N --reason ID]\n"
    "       pardavel meta lucky-wheel --main-server URL [--player NAME | --data DIR] [--phone N] [--spin]\n"
    "       pardavel meta referral --main-server URL [--player NAME | --data DIR] [--phone N] [--use CODE]\n"
    "       pardavel meta shop --main-server URL [--player NAME | --data DIR] [--phone N]\n"
    "                          [--buy SKU --market bazaar|myket|hillapay|zarinpal] [--buy-with-currency ID]\n"
    "       pardavel meta offers --main-server URL [--player NAME | --data DIR] [--phone N] [--buy ID]\n"
    "       pardavel meta leaderboard --main-server URL [--player NAME | --data DIR] [--phone N] [--type Daily|Weekly|Monthly|Alltime] [--history]\n"
    "       pardavel meta liveops --main-server URL [--player NAME | --data DIR] [--phone N] [--event ID]\n";

// Everything the command line can set, for all roads together. The parser ties an option to its
// road, so fields of the other roads keep their defaults.
struct MetaOptions {
    // `road` holds the first argument as typed. `type` serves two roads: a free name for match,
    // one of four fixed words for leaderboard.
    std::string mainServer, player, data, phone, type, road, code;
    bool match = false, refresh = false, seasonPass = false, claim = false, wallet = false, shop = false, history = false;
    // 0 stands for "not given" in both. The parser accepts only numbers above 0 for them, so a
    // given id cannot be mistaken for none.
    int eventId = 0, offerToBuy = 0;
    // Optional, so that an option left out stays distinct from one given with an empty value.
    std::optional<std::string> to, say, read;
    SocialAction social;
    SeasonPassRoadOptions season;
    WalletRoadOptions walletRoad;
    EngagementRoadOptions engagement;
    ShopRoadOptions shopRoad;
};

// The roads that share EngagementRoadOptions. RunMetaCommand uses this to accept the name; which
// of the four runs is decided later by comparing `road`.
bool IsEngagementRoad(const std::string& road) { return road == "inbox" || road == "report" || road == "lucky-wheel" || road == "referral"; }

// Parses a whole number, or gives nullopt when the text is not entirely one. stoll stops at the
// first character it cannot use, so the count it reports is compared with the length: "12" uses 2
// of 2 and gives 12, "12x" uses 2 of 3 and is refused. Empty text and values out of range make
// stoll throw, which ends in nullopt too.
std::optional<int64_t> Number(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used == text.size()) return v;
    } catch (...) {
    }
    return std::nullopt;
}

// Turns the start-up event into a flag that RunUntil can poll. Once set, `done` stays set, so it
// does not matter whether the event arrives between two checks.
class Authenticated : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        if (e.Is<Features::Core::Startup::AuthenticatedSuccessfully_GameStartupEvent>()) done = true;
    }
    bool done = false;
};

// Ticks the real loop until `done` or `seconds` pass.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    // steady_clock keeps the limit right when the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    // Asked again after the loop has ended, because the loop also ends on time-out. The result
    // therefore tells whether the condition holds, not why the loop stopped.
    return done();
}

// The code for the number: from the server's control interface, else typed on standard input.
std::string CodeFor(const MetaOptions& o, const std::string& mobile, std::istream& in, std::ostream& out) {
    Platform::HttpClient client;
    Platform::HttpRequest request;
    request.url = SmsControlUrl(o.mainServer, mobile);
    std::optional<Platform::HttpResponse> answer;
    // The response is copied into `answer`, since the callback only gets a reference to it. An
    // empty `answer` after the wait means that nothing came within 15 seconds.
    client.Send(request, [&](const Platform::HttpResponse& r) { answer = r; });
    RunUntil([&] { return answer.has_value(); }, 15);
    // The control interface counts only if there was no transport error, the status is 200 and the
    // body has a non-empty "code". In all other cases the prompt below takes over, so a server
    // without that route can still be used by hand.
    if (answer && answer->error == Platform::HttpError::None && answer->status == 200) {
        auto j = Foundation::JsonNode::ParseJsonString(answer->body);
        if (!j.GetString("code").empty()) return j.GetString("code");
    }
    // Flushed because the prompt has no line end and would otherwise possibly stay in the buffer
    // while getline waits. If the input is already closed, the code is empty and is entered like
    // that.
    out << "code sent to " << mobile << ": " << std::flush;
    std::string code;
    std::getline(in, code);
    return code;
}

}  // namespace

// Works in three stages: start the application, sign in by one of two ways, then read the profile.
// On return the application is left running, so that the caller can go on using its services;
// RunMetaCommand does the teardown. `bootstrap` is taken by value because the server URL is
// written into it here.
int SignInPlayer(const std::string& mainServer, const std::string& phone, BootstrapOptions bootstrap, bool print,
                 std::istream& in, std::ostream& out, std::ostream& err) {
    MetaOptions o;
    o.mainServer = mainServer;
    o.phone = phone;
    // The application's own bootstrap: the layers install the data, the connection to
    // --main-server and the account services; the sign-up is the scene "SignupSigninFlow".
    bootstrap.mainServerUrl = o.mainServer;
    // Registration comes before the manager is started below, and the services are looked up only
    // after that start.
    RegisterApplication(bootstrap);
    auto settings = DefaultSettings();
    // This road ends at the sign-in: without the start-up flow, signing up does not go on into
    // the splash and its tasks (which would race the match road's own requests).
    auto& core = settings.coreFeatures;
    // remove moves the other names forward and erase cuts off the rest. A list without this name
    // passes through unchanged.
    core.erase(std::remove(core.begin(), core.end(), "GameStartupFlowHandler_ServiceInstaller"), core.end());
    // PARDAVEL_LOG keeps the log on (the manager switches it off otherwise).
    settings.switchDebugLogOff = std::getenv("PARDAVEL_LOG") == nullptr;
    auto* manager = StartApplicationManager(settings);
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>();
    auto connection = Foundation::ServiceLocator::TryFind<UnityServerConnection>();
    auto accounts = Foundation::ServiceLocator::TryFind<UserAccountManager>();
    // One check for everything used further down, so the pointers need no test of their own later.
    // A manager that is not the primary instance is treated like a failed start.
    if (!manager || !manager->IsPrimaryInstance() || !data || !events || !connection || !accounts) {
        err << "pardavel: the application did not start\n";
        return 2;
    }
    // Set before either way of signing in, so the connection has its refresher from the first of
    // those requests on.
    connection->SetTokenRefresher(accounts);

    bool signedIn = false, refused = false;
    // All three are needed: a token, the number it belongs to, and the mark that the sign-in was
    // completed. If one is missing, the scene is used instead and --phone becomes necessary.
    const bool stored = !data->GetFieldOfType<Fields::PasswordToken>().value.empty() &&
                        !data->GetFieldOfType<Fields::MobileNumber>().value.empty() &&
                        data->GetFieldOfType<Fields::IsUserAuthenticatedProperly>().value == 1;
    if (stored) {
        accounts->SignInAgain([&] { signedIn = true; }, [&] { refused = true; });
        // `refused` is tested again because RunUntil also returns true for a refusal. The first
        // half catches the time-out, the second the refusal, and the message tells them apart by
        // the same flag.
        if (!RunUntil([&] { return signedIn || refused; }, 60) || refused) {
            err << "pardavel: the stored sign-in was " << (refused ? "refused" : "not answered in time") << "\n";
            return 1;
        }
    } else {
        // Reached only without a stored sign-in, which is why --phone is not demanded during
        // parsing.
        if (o.phone.empty()) {
            err << "pardavel: no stored sign-in here; --phone N signs up or in\n" << Usage;
            return 2;
        }
        Authenticated authenticated;
        // Registered before the scene is loaded and any button is clicked, so the event cannot
        // come before there is a listener.
        events->Register(&authenticated);
        Platform::SceneManager::Load(manager->Settings().scenes.signupSignin);
        // One tick of the loop lies between loading the scene and looking for its handler by name.
        Platform::Loop::Main().Tick(0.02);
        auto* go = Platform::GameObject::Find("MobileSignupAndSigninFlowHandler");
        auto* flow = go ? go->GetComponent<MobileSignupAndSigninFlowHandler>() : nullptr;
        if (!flow) {
            err << "pardavel: the sign-up scene did not load\n";
            return 2;
        }
        auto& root = flow->Root();
        // The message a step shows, or an empty string. The text counts only while its object is
        // active, so text in a hidden ErrorText is not taken for an error. "StepOne" looks up
        // "StepOne/ErrorText".
        auto error = [&](const char* step) {
            auto* t = root.Find<Platform::Ui::Text>(std::string(step) + "/ErrorText");
            return t && t->ActiveSelf() ? t->GetText() : std::string();
        };
        // ActiveInHierarchy also takes the parents into account, so a step inside a hidden parent
        // is not counted as shown. A path that does not exist gives false.
        auto shown = [&](const char* path) { return root.Find(path) && root.Find(path)->ActiveInHierarchy(); };
        root.Find<Platform::Ui::InputField>("StepOne/PhoneNumberInputField")->SetText(o.phone);
        root.Find<Platform::Ui::Button>("StepOne/ConfirmButton")->Click();
        // Waits for either outcome, the next step or an error. With neither after 30 seconds, the
        // error text is still empty and the message below becomes "no answer".
        RunUntil([&] { return shown("StepTwo") || !error("StepOne").empty(); }, 30);
        if (!shown("StepTwo")) {
            err << "pardavel: " << (error("StepOne").empty() ? "no answer" : error("StepOne")) << "\n";
            return 1;
        }
        // Read back from the scene instead of taken from `o.phone`, so the code is requested for
        // the number as the scene displays it.
        const std::string mobile = root.Find<Platform::Ui::Text>("StepTwo/PhoneNumberText")->GetText();
        root.Find<Platform::Ui::InputField>("StepTwo/OtpInputField")->SetText(CodeFor(o, mobile, in, out));
        root.Find<Platform::Ui::Button>("StepTwo/ConfirmButton")->Click();
        // Three ways to end the wait: the event, when the account needs nothing more; the third
        // step, when it still needs a profile; or an error on the second step.
        RunUntil([&] { return authenticated.done || shown("StepThree") || !error("StepTwo").empty(); }, 30);
        if (shown("StepThree")) {
            // A new account: the preselected avatar and a name of its own.
            root.Find<Platform::Ui::Button>("StepThree/AvatarSubstep/ContinueButton")->Click();
            root.Find<Platform::Ui::Button>("StepThree/NameSubstep/RulesCheckButton")->Click();
            // The index is added to 1000 to keep the number at four digits or more: an index of 42
            // gives "Player_1042".
            root.Find<Platform::Ui::InputField>("StepThree/NameSubstep/ProfileNameInputField")
                ->SetText("Player_" + std::to_string(1000 + Platform::SecureRandom::Index(9000)));
            root.Find<Platform::Ui::Button>("StepThree/NameSubstep/ContinueButton")->Click();
            RunUntil([&] { return authenticated.done || !error("StepThree").empty(); }, 30);
        }
        events->UnRegister(&authenticated);
        // The event alone decides success, whichever steps were shown. A step without a visible
        // error adds nothing to the message, so after a plain time-out it ends at the colon.
        if (!authenticated.done) {
            err << "pardavel: sign-up did not finish: " << error("StepTwo") << error("StepThree") << "\n";
            return 1;
        }
    }
    // Both ways of signing in meet here. Without a profile the result is 1 even though the sign-in
    // itself worked, so a 0 means that the profile has been fetched as well.
    bool fetched = false, failed = false;
    accounts->FetchOwnProfile([&] { fetched = true; }, [&] { failed = true; });
    RunUntil([&] { return fetched || failed; }, 30);
    if (!fetched) {
        err << "pardavel: the profile could not be read\n";
        return 1;
    }
    if (!print) return 0;
    // The profile, never a token.
    out << "signed in" << (stored ? " silently" : "") << "\n"
        << "id: " << data->GetFieldOfType<Fields::ID>().value << "\n"
        << "tarvesk id: " << data->GetFieldOfType<Fields::TarveskID>().value << "\n"
        << "mobile: " << data->GetFieldOfType<Fields::MobileNumber>().value << "\n"
        << "name: " << data->GetFieldOfType<Fields::ProfileName>().value << "\n"
        << "avatar: " << data->GetFieldOfType<Fields::AvatarID>().value << "\n";
    // The currencies are printed only if the wallet service is registered; its absence is not an
    // error.
    if (auto wallet = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>())
        for (const auto& c : wallet->Currencies()) out << c.name << ": " << c.amount << "\n";
    return 0;
}

namespace {

// Uses default bootstrap options and always asks for the profile, so each road's own output comes
// after the profile lines.
int SignIn(const MetaOptions& o, std::istream& in, std::ostream& out, std::ostream& err) {
    return SignInPlayer(o.mainServer, o.phone, BootstrapOptions{}, true, in, out, err);
}

}  // namespace

// Arguments are checked completely before the data folder or any global state is touched; a usage
// error returns 2 with nothing to undo.
int RunMetaCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.empty() || (args[0] != "signin" && args[0] != "match" && args[0] != "send-log" && args[0] != "season-pass" &&
                         args[0] != "daily" && args[0] != "gift-code" && args[0] != "chat" && args[0] != "social" &&
                         args[0] != "wallet" && args[0] != "shop" && args[0] != "offers" && !IsEngagementRoad(args[0]) &&
                         args[0] != "leaderboard" && args[0] != "liveops")) {
        err << "pardavel: meta takes a road: signin, match, send-log, season-pass, daily, gift-code, chat, social, wallet, shop,"
               " offers, inbox, report, lucky-wheel, referral, leaderboard or liveops\n" << Usage;
        return 2;
    }
    MetaOptions o;
    o.match = args[0] == "match";
    o.seasonPass = args[0] == "season-pass";
    o.road = args[0];
    o.wallet = args[0] == "wallet";
    o.shop = args[0] == "shop";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read it
        // as an option. At the end of the list it gives nullopt, and the option is then reported
        // as bad.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        std::optional<std::string> v;
        // In each branch the road and the option name are tested before value() is called, so only
        // a matching option uses up an argument. Tests on the value come last; if one fails, as
        // for `--market other`, the chain runs on to the final else. An option that belongs to
        // another road ends there too, as does a second action for social or a second code for
        // gift-code.
        if (a == "--main-server" && (v = value())) o.mainServer = *v;
        else if (a == "--player" && (v = value())) o.player = *v;
        else if (a == "--data" && (v = value())) o.data = *v;
        else if (a == "--phone" && (v = value())) o.phone = *v;
        else if (o.match && a == "--type" && (v = value()) && !v->empty()) o.type = *v;
        else if (o.match && a == "--refresh") o.refresh = true;
        else if (o.seasonPass && ParseSeasonPassOption(args, i, o.season, err)) continue;
        else if (o.road == "daily" && a == "--claim") o.claim = true;
        else if (o.road == "gift-code" && o.code.empty() && !a.empty() && a.rfind("--", 0) != 0) o.code = a;
        else if (o.road == "chat" && a == "--to" && (v = value())) o.to = *v;
        else if (o.road == "chat" && a == "--say" && (v = value())) o.say = *v;
        else if (o.road == "chat" && a == "--read" && (v = value())) o.read = *v;
        else if (o.road == "social" && o.social.kind.empty() && a == "--history") o.social.kind = "history";
        else if (o.road == "social" && o.social.kind.empty() &&
                 (a == "--add" || a == "--accept" || a == "--ignore" || a == "--unfriend" || a == "--pin" || a == "--profile") &&
                 (v = value()) && !v->empty())
            o.social = {a.substr(2), *v};
        else if (o.shop && a == "--buy" && (v = value())) o.shopRoad.buySku = *v;
        else if (o.road == "offers" && a == "--buy" && (v = value()) && std::atoi(v->c_str()) > 0) o.offerToBuy = std::atoi(v->c_str());
        else if (o.shop && a == "--market" && (v = value()) &&
                 (*v == "bazaar" || *v == "myket" || *v == "hillapay" || *v == "zarinpal"))
            o.shopRoad.market = *v;
        else if (o.shop && a == "--buy-with-currency" && (v = value()) && std::atoi(v->c_str()) > 0)
            o.shopRoad.buyWithCurrency = std::atoi(v->c_str());
        else if (o.road == "leaderboard" && a == "--type" && (v = value()) &&
                 (*v == "Daily" || *v == "Weekly" || *v == "Monthly" || *v == "Alltime"))
            o.type = *v;
        else if (o.road == "leaderboard" && a == "--history") o.history = true;
        else if (o.road == "liveops" && a == "--event" && (v = value()) && std::atoi(v->c_str()) > 0) o.eventId = std::atoi(v->c_str());
        else if (o.wallet && a == "--claim-rewards") o.walletRoad.claimRewards = true;
        else if (o.wallet && a == "--watch-video" && (v = value()) && (*v == "coin" || *v == "gem")) o.walletRoad.watchVideo = *v;
        else if (o.wallet && a == "--open-link" && (v = value()) && std::atoi(v->c_str()) > 0) o.walletRoad.openLink = std::atoi(v->c_str());
        else if (o.road == "inbox" && a == "--open" && (v = value()) && Number(*v)) o.engagement.open = int(*Number(*v));
        else if (o.road == "report" && a == "--match" && (v = value()) && !v->empty()) o.engagement.match = *v;
        else if (o.road == "report" && a == "--seat" && (v = value()) && Number(*v)) o.engagement.seat = *Number(*v);
        else if (o.road == "report" && a == "--reason" && (v = value()) && Number(*v)) o.engagement.reason = int(*Number(*v));
        else if (o.road == "lucky-wheel" && a == "--spin") o.engagement.spin = true;
        else if (o.road == "referral" && a == "--use" && (v = value()) && !v->empty()) o.engagement.use = *v;
        else {
            // `a` still refers to the option itself, even if value() has moved `i` on, so the
            // message names the option and not its value.
            err << "pardavel: bad option '" << a << "' for meta " << args[0] << "\n" << Usage;
            return 2;
        }
    }
    // The name becomes one folder below "players". Separators, "." and ".." are refused because
    // they would lead to some other folder. An empty name passes, as it means that --player was
    // not given.
    const bool namedOk = o.player.find_first_of("/\\") == std::string::npos && o.player != "." && o.player != "..";
    // rfind with position 0 is a "starts with" test. An empty string fails it as well, which makes
    // --main-server mandatory.
    if (o.mainServer.rfind("http://", 0) != 0 && o.mainServer.rfind("https://", 0) != 0) {
        err << "pardavel: --main-server takes an http:// or https:// URL\n" << Usage;
        return 2;
    }
    if ((!o.player.empty() && !o.data.empty()) || !namedOk) {
        err << "pardavel: --player NAME (a plain name) or --data DIR, not both\n" << Usage;
        return 2;
    }
    if (o.road == "gift-code" && o.code.empty()) {
        err << "pardavel: gift-code takes the CODE\n" << Usage;
        return 2;
    }
    // --data is used as it stands, while --player p1 gives "players/p1" below the current data
    // folder. With neither, the folder stays as it is.
    if (!o.data.empty()) Platform::SetDataFolder(o.data);
    else if (!o.player.empty()) Platform::SetDataFolder(Platform::DataFolder() / "players" / o.player);
    std::error_code ec;
    // The error_code overload reports failure without throwing. The code is not examined, and a
    // folder that exists already is no error.
    std::filesystem::create_directories(Platform::DataFolder(), ec);
    // Done after the folder is chosen and before the application starts and reads its stored
    // sign-in.
    Platform::ResetDefaultStores();
    Platform::Debug::SetStderrSink(std::getenv("PARDAVEL_LOG") != nullptr);
    Platform::Loop::Main().Reset();
    // This sets the exit code that the lines below depend on. If it is not 0, no road runs and the
    // teardown follows directly.
    int code = SignIn(o, in, out, err);
    // `road` has one value, so at most one of these conditions holds; for signin none does, and
    // the result of the sign-in stands. A new road needs a line here, its name in the check at the
    // top, and its options in the parser.
    if (code == 0 && o.match) code = RunMatchRoad(o.type, o.refresh, out, err);
    if (code == 0 && args[0] == "send-log") code = SendLogRoad(out, err);
    if (code == 0 && o.seasonPass) code = RunSeasonPassRoad(o.season, out, err);
    if (code == 0 && o.road == "daily") code = RunDailyRoad(o.claim, out, err);
    if (code == 0 && o.road == "gift-code") code = RunGiftCodeRoad(o.code, out, err);
    if (code == 0 && o.road == "chat") code = RunChatRoad(o.to, o.say, o.read, in, out, err);
    if (code == 0 && o.road == "social") code = RunSocialRoad(o.social, in, out, err);
    if (code == 0 && o.wallet) code = RunWalletRoad(o.walletRoad, out, err);
    if (code == 0 && o.road == "inbox") code = RunInboxRoad(o.engagement, out, err);
    if (code == 0 && o.road == "report") code = RunReportRoad(o.engagement, out, err);
    if (code == 0 && o.road == "lucky-wheel") code = RunLuckyWheelRoad(o.engagement, out, err);
    if (code == 0 && o.road == "referral") code = RunReferralRoad(o.engagement, out, err);
    if (code == 0 && o.shop) code = RunShopRoad(o.mainServer, o.shopRoad, out, err);
    if (code == 0 && o.road == "offers") code = RunOffersRoad(o.mainServer, o.offerToBuy, out, err);
    if (code == 0 && o.road == "leaderboard") code = RunLeaderboardRoad(o.type, o.history, out, err);
    if (code == 0 && o.road == "liveops") code = RunLiveOpsRoad(o.eventId, out, err);
    // Scene objects are destroyed while the services are still registered, and only then is the
    // locator emptied. Roads that fail pass through here too, so the command can be run again in
    // the same process.
    Platform::SceneManager::DestroyAll();
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    // The log setting is global and may have been switched off by the manager for this run.
    Platform::Debug::SetEnabled(true);
    return code;
}

std::string SmsControlUrl(const std::string& mainServer, const std::string& mobile) {
    // The number is encoded so that characters such as "&" or "+" cannot change the query. The
    // server part is joined as given, with the slash coming from the route.
    return mainServer + "/test/sms?mobile=" + Platform::Net::UrlEncode(mobile);
}

}  // namespace App
