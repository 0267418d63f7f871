#include "app/MetaApp.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "app/AppBootstrap.h"
#include "app/MetaSignin.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/FlagsHolder.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/SignupSigninFlow.h"
#include "meta/startup/StartupPopups.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/HttpClient.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/vendor/AndroidBridge.h"
#include "platform/vendor/VendorCallLog.h"
#include "ui/Popup_Message.h"

namespace App {

namespace {

using Features::Core::Startup::StartupMessagePopup;
using Features::LayerThree::SignupAndSigninFlow::MobileSignupAndSigninFlowHandler;

constexpr const char* Usage =
    "usage: pardavel meta --main-server URL [--player NAME | --data DIR] [--chat-server URL] [--phone N]\n"
    "                     [--fast] [--platform-log FILE] [--until meta] [--link URL]\n";

struct Options {
    std::string mainServer, chatServer, player, data, phone, platformLog, link;
    bool fast = false, untilMeta = false;
};

// Prints what a person would see change: scenes, popups, task outcomes.
class Printer {
public:
    explicit Printer(std::ostream& out) : out_(out) {}
    void Poll() {
        const std::string& scene = Platform::SceneManager::ActiveSceneName();
        if (scene != scene_) {
            scene_ = scene;
            out_ << "scene: " << scene << std::endl;
        }
        auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
        std::set<const void*> now;
        if (popups)
            for (auto* page : popups->OpenPages()) {
                now.insert(page);
                if (shown_.count(page)) continue;
                Print(*page);
            }
        shown_ = now;
    }
    void Print(Foundation::Page& page) {
        out_ << "popup: " << page.Name();
        if (auto* titled = dynamic_cast<StartupMessagePopup*>(&page); titled && !titled->shownTitle.empty())
            out_ << " | " << titled->shownTitle;
        if (auto* message = dynamic_cast<Popup_Message*>(&page)) {
            out_ << " | " << message->ContentText().GetText();
            if (message->ConfirmButton().ActiveSelf()) out_ << " [" << message->ConfirmText().GetText() << "]";
            if (message->CancelButton().ActiveSelf()) out_ << " [" << message->CancelText().GetText() << "]";
        }
        out_ << std::endl;
    }
    // An open popup that no headless player can get past.
    static bool RoadHeld() {
        auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
        if (!popups) return false;
        for (auto* page : popups->OpenPages()) {
            if (dynamic_cast<Features::Core::Startup::Popup_ForceUpdate*>(page) ||
                dynamic_cast<Features::Core::Startup::Popup_ServerUpdating*>(page) ||
                dynamic_cast<Features::Core::Startup::Popup_CommonConfigFailed*>(page))
                return true;
            if (auto* s = dynamic_cast<StartupMessagePopup*>(page); s && s->haltsGame) return true;
        }
        return false;
    }

private:
    std::ostream& out_;
    std::string scene_;
    std::set<const void*> shown_;
};

// The sign-up scene driven with --phone: the number, the code from the server's control
// route, and for a new account the preselected avatar and a name.
class SignupDriver {
public:
    SignupDriver(const Options& o, std::ostream& err) : o_(o), err_(err) {}
    // False once the road cannot go on.
    bool Step() {
        auto* go = Platform::GameObject::Find("MobileSignupAndSigninFlowHandler");
        auto* flow = go ? go->GetComponent<MobileSignupAndSigninFlowHandler>() : nullptr;
        if (!flow) return true;
        auto& root = flow->Root();
        auto shown = [&](const char* path) { return root.Find(path) && root.Find(path)->ActiveInHierarchy(); };
        if (o_.phone.empty()) {
            if (!told_) err_ << "pardavel: no stored sign-in here; --phone N signs up or in\n";
            told_ = true;
            return !o_.untilMeta;
        }
        if (stage_ == 0 && shown("StepOne")) {
            root.Find<Platform::Ui::InputField>("StepOne/PhoneNumberInputField")->SetText(o_.phone);
            root.Find<Platform::Ui::Button>("StepOne/ConfirmButton")->Click();
            stage_ = 1;
        } else if (stage_ == 1 && shown("StepTwo")) {
            const std::string mobile = root.Find<Platform::Ui::Text>("StepTwo/PhoneNumberText")->GetText();
            if (!code_) RequestCode(mobile);
            if (code_ && !code_->empty()) {
                root.Find<Platform::Ui::InputField>("StepTwo/OtpInputField")->SetText(*code_);
                root.Find<Platform::Ui::Button>("StepTwo/ConfirmButton")->Click();
                stage_ = 2;
            }
        } else if (stage_ == 2 && shown("StepThree")) {
            root.Find<Platform::Ui::Button>("StepThree/AvatarSubstep/ContinueButton")->Click();
            root.Find<Platform::Ui::Button>("StepThree/NameSubstep/RulesCheckButton")->Click();
            root.Find<Platform::Ui::InputField>("StepThree/NameSubstep/ProfileNameInputField")
                ->SetText("Player_" + std::to_string(1000 + Platform::SecureRandom::Index(9000)));
            root.Find<Platform::Ui::Button>("StepThree/NameSubstep/ContinueButton")->Click();
            stage_ = 3;
        }
        return true;
    }

private:
    void RequestCode(const std::string& mobile) {
        if (asked_) return;
        asked_ = true;
        Platform::HttpRequest request;
        request.url = SmsControlUrl(o_.mainServer, mobile);
        http_.Send(request, [this](const Platform::HttpResponse& r) {
            std::string code;
            if (r.error == Platform::HttpError::None && r.status == 200)
                code = Foundation::JsonNode::ParseJsonString(r.body).GetString("code");
            code_ = code;
            if (code.empty()) err_ << "pardavel: the server gave no code for " << o_.phone << "\n";
        });
    }
    const Options& o_;
    std::ostream& err_;
    Platform::HttpClient http_;
    int stage_ = 0;
    bool told_ = false, asked_ = false;
    std::optional<std::string> code_;
};

int Bad(std::ostream& err, const std::string& why) {
    err << "pardavel: " << why << "\n" << Usage;
    return 2;
}

int Run(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    // Shared with the reader thread, which may outlive this run (a quit while input is open).
    auto inputClosedPtr = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool>& inputClosed = *inputClosedPtr;
    std::optional<int> exitCode;
    // Standard input closing ends the run (exit 0); read on its own thread.
    std::thread reader;
    if (!o.untilMeta) {
        reader = std::thread([&in, inputClosedPtr] {
            std::string line;
            while (std::getline(in, line)) {
            }
            *inputClosedPtr = true;
            Platform::Loop::Main().Stop();
        });
    }
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    bridge.Reset();  // a fresh device for each run
    bridge.SetLaunchLink(o.link);  // as if the app were opened by it
    bridge.onQuit = [&exitCode] { exitCode = 0; };

    BootstrapOptions bo;
    bo.mainServerUrl = o.mainServer;
    bo.chatServerUrl = o.chatServer;
    bo.fast = o.fast;
    RegisterApplication(bo);
    Features::Core::Startup::GameStartupSequentialTaskExecutor::OutcomeObserver() =
        [&out](const std::string& task, const std::string& outcome) { out << "task: " << task << ": " << outcome << std::endl; };
    auto settings = DefaultSettings();
    // PARDAVEL_LOG keeps the log on (the manager switches it off otherwise).
    settings.switchDebugLogOff = std::getenv("PARDAVEL_LOG") == nullptr;
    auto* manager = StartApplicationManager(settings);
    if (!manager || !manager->IsPrimaryInstance()) {
        err << "pardavel: the application did not start\n";
        return 2;
    }
    Platform::SceneManager::Load(manager->Settings().firstScene);

    Printer printer(out);
    SignupDriver signup(o, err);
    Platform::Loop::Main().RunRealtime(
        [&] {
            printer.Poll();
            if (!signup.Step()) exitCode = 1;
            if (o.untilMeta) {
                if (Platform::SceneManager::ActiveSceneName() == "Meta") exitCode = 0;
                else if (Printer::RoadHeld()) exitCode = 1;
            }
            return exitCode.has_value() || inputClosed.load();
        },
        60);
    printer.Poll();
    if (reader.joinable()) {
        if (!inputClosed) {
            // Quit before input closed: the reader stays blocked on the terminal; let it go.
            reader.detach();
        } else {
            reader.join();
        }
    }
    bridge.onQuit = nullptr;
    return exitCode.value_or(0);
}

}  // namespace

int RunMetaApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        std::optional<std::string> v;
        if (a == "--main-server" && (v = value())) o.mainServer = *v;
        else if (a == "--chat-server" && (v = value())) o.chatServer = *v;
        else if (a == "--player" && (v = value())) o.player = *v;
        else if (a == "--data" && (v = value())) o.data = *v;
        else if (a == "--phone" && (v = value())) o.phone = *v;
        else if (a == "--platform-log" && (v = value())) o.platformLog = *v;
        else if (a == "--link" && (v = value())) o.link = *v;
        else if (a == "--fast") o.fast = true;
        else if (a == "--until" && (v = value())) {
            if (*v != "meta") return Bad(err, "--until takes meta");
            o.untilMeta = true;
        } else {
            return Bad(err, "bad option '" + a + "' for meta");
        }
    }
    auto isUrl = [](const std::string& u) { return u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0; };
    if (!isUrl(o.mainServer)) return Bad(err, "--main-server takes an http:// or https:// URL");
    if (!o.chatServer.empty() && !isUrl(o.chatServer)) return Bad(err, "--chat-server takes an http:// or https:// URL");
    const bool namedOk = o.player.find_first_of("/\\") == std::string::npos && o.player != "." && o.player != "..";
    if ((!o.player.empty() && !o.data.empty()) || !namedOk) return Bad(err, "--player NAME (a plain name) or --data DIR, not both");
    if (!o.data.empty()) Platform::SetDataFolder(o.data);
    else if (!o.player.empty()) Platform::SetDataFolder(Platform::DataFolder() / "players" / o.player);
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataFolder(), ec);
    std::string lockError;
    const auto lock = Platform::DataFolderLock::Acquire(Platform::DataFolder(), &lockError);
    if (!lock) {
        err << "pardavel: " << lockError << "\n";
        return 2;
    }
    if (!o.platformLog.empty() && !Platform::Vendor::VendorCallLog::Shared().SetFile(o.platformLog))
        return Bad(err, "cannot write --platform-log " + o.platformLog);
    Platform::ResetDefaultStores();
    Platform::Debug::SetStderrSink(std::getenv("PARDAVEL_LOG") != nullptr);
    Platform::Loop::Main().Reset();
    const int code = Run(o, in, out, err);
    Platform::SceneManager::DestroyAll();
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    Platform::Vendor::VendorCallLog::Shared().SetFile("");
    Platform::Debug::SetEnabled(true);
    return code;
}

}  // namespace App
