/*
 * Plays the game from a terminal: it parses options, prepares process-wide state, then turns the
 * main loop until something sets an exit code. RunMetaApp checks the options, locks the data
 * folder, resets the singletons, calls Run and clears up after it. Run wires up the bootstrap, the
 * clock and the optional screen; in each frame it ticks the loop, prints popups and screen
 * changes, lets SignupDriver act and gives CommandRunner its turn. Commands come from a
 * CommandSource, filled beforehand from a script or by a reader thread while the loop runs.
 */
#include "app/MetaApp.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "app/AppBootstrap.h"
#include "app/GameClock.h"
#include "app/MetaGameplay.h"
#include "app/MetaLobby.h"
#include "app/MetaScreen.h"
#include "app/ScreenPlayer.h"
#include "app/OfflineMatch.h"
#include "app/MetaSignin.h"
#include "app/ScreenPrinter.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/Utility.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "match/rules/RulesAssets.h"
#include "meta/matchmaking/FriendlyMatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchJoinFlowPage.h"
#include "net/KovraMetaGameplayPort.h"
#include "meta/matchmaking/State_Main.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/SignupSigninFlow.h"
#include "meta/startup/StartupPopups.h"
#include "platform/core/ApplicationFocus.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SecureRandom.h"
#include "platform/core/UtcClock.h"
#include "platform/io/HttpClient.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/vendor/AndroidBridge.h"
#include "platform/vendor/VendorCallLog.h"
#include "ui/PagesHolderAndNavigator.h"
#include "ui/Popup_Message.h"

namespace App {

namespace {

using Features::Core::Startup::StartupMessagePopup;
using Features::LayerThree::SignupAndSigninFlow::MobileSignupAndSigninFlowHandler;

constexpr const char* Usage =
    "usage: pardavel meta --main-server URL [--player NAME | --data DIR] [--chat-server URL] [--link URL]\n"
    "                     [--script FILE] [--fast] [--speed X] [--deny-microphone] [--platform-log FILE]\n"
    "                     [--until meta] [--phone N] [--window] [--size WxH] [--shots DIR]\n"
    "                     [--person auto|idle|late]\n";

// Printed by help and after an unknown command. Execute holds the matching branches with their
// word counts, so a change there needs one here.
constexpr const char* CommandHelp =
    "commands (one a line; '#' starts a comment):\n"
    "  show                      print the screen\n"
    "  click PATH|TEXT           press a button by its path or the text it shows\n"
    "  type PATH TEXT            put TEXT into an input field\n"
    "  back                      the device back key\n"
    "  wait SECONDS              let the game run that long (game seconds)\n"
    "  expect TEXT [SECONDS]     wait (default 30 game seconds) until TEXT is shown; else exit 1\n"
    "  expect-scene NAME [SECONDS]  the same for the scene that is loaded\n"
    "  link URL                  hand the app a link of its own scheme\n"
    "  pause | resume            the application goes to the background and comes back\n"
    "  where PATH                where the widget is drawn in the window: PATH X Y (pixels)\n"
    "  quit                      leave (exit 0)\n"
    "  help                      this list\n"
    "sign-up: phone N, code [C] (without C: from the local server's outbox), avatar N, name TEXT, accept-rules\n"
    "main page: play, radical, friendly\n"
    "friendly lobby: create [shared], invitations, accept N, decline N, invite-all, ready, not-ready, start, leave\n"
    "  (each prints its outcome and the lobby: host, guests with ready marks, count, start enabled or not)\n"
    "offline [--rules policy|nightday --players N --seed S]\n"
    "  a practice match against bots on this machine, then the main page again; the main page\n"
    "  itself has no button for it\n";

// Filled by RunMetaApp and read-only afterwards. SignupDriver and CommandRunner keep a reference
// to it, so it has to outlive both.
struct Options {
    std::string mainServer, chatServer, player, data, phone, platformLog, link, script;
    bool fast = false, untilMeta = false, denyMicrophone = false;
    // Game seconds per real second; the parser admits values above 0 up to 100.
    double speed = 1;
    // Drawing: a window for the whole run, pictures of each screen; the match seat through
    // the screen (by the window's clicks, or by the scripted person).
    bool window = false;
    int width = 540, height = 960;
    std::string shotsDir, person;
};

// The start-up road's own lines: each popup as it opens (title, text, buttons).
class PopupLines {
public:
    explicit PopupLines(std::ostream& out) : out_(out) {}
    // Prints a popup once per opening. Pages found in shown_ from the previous poll are passed
    // over, then shown_ is replaced by the pages open now, so one that a poll saw closed is
    // printed again when it returns. Pages are told apart by address alone.
    void Poll() {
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
        // The casts pick what can be printed from the page's real type; any other page gets its
        // name only.
        if (auto* titled = dynamic_cast<StartupMessagePopup*>(&page); titled && !titled->shownTitle.empty())
            out_ << " | " << titled->shownTitle;
        if (auto* message = dynamic_cast<Popup_Message*>(&page)) {
            if (!message->TitleText().GetText().empty()) out_ << " | " << message->TitleText().GetText();
            out_ << " | " << message->ContentText().GetText();
            // A label is printed only for an active button, so the brackets list the choices this
            // popup offers.
            if (message->ConfirmButton().ActiveSelf()) out_ << " [" << message->ConfirmText().GetText() << "]";
            if (message->CancelButton().ActiveSelf()) out_ << " [" << message->CancelText().GetText() << "]";
        }
        out_ << std::endl;
    }
    // An open popup that no headless player can get past.
    static bool RoadHeld() {
        // Run asks this only with --until meta, where a held road ends the run with exit code 1.
        auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
        if (!popups) return false;
        for (auto* page : popups->OpenPages()) {
            if (dynamic_cast<Features::Core::Startup::Popup_ForceUpdate*>(page) ||
                dynamic_cast<Features::Core::Startup::Popup_ServerUpdating*>(page) ||
                dynamic_cast<Features::Core::Startup::Popup_CommonConfigFailed*>(page))
                return true;
            // Other start-up messages hold the road only when they carry the haltsGame mark.
            if (auto* s = dynamic_cast<StartupMessagePopup*>(page); s && s->haltsGame) return true;
        }
        return false;
    }

private:
    std::ostream& out_;
    std::set<const void*> shown_;
};

MobileSignupAndSigninFlowHandler* SignupFlow() {
    // Looked up by name on each call and not kept, so no caller holds on to a flow whose scene has
    // gone.
    auto* go = Platform::GameObject::Find("MobileSignupAndSigninFlowHandler");
    return go ? go->GetComponent<MobileSignupAndSigninFlowHandler>() : nullptr;
}

// The sign-up scene driven with --phone: the number, the code from the server's control
// route, and for a new account the preselected avatar and a name.
class SignupDriver {
public:
    SignupDriver(const Options& o, std::ostream& err) : o_(o), err_(err) {}
    // False once the road cannot go on.
    bool Step() {
        // Called once a frame and moves on by at most one stage. stage_ counts the forms already
        // sent: 0 waits for StepOne, 1 for StepTwo, 2 for StepThree, and 3 has nothing left to do.
        // A panel that is not active yet simply leaves the stage as it is.
        auto* flow = SignupFlow();
        // No sign-up scene is no failure: the road goes on without this driver.
        if (!flow) return true;
        auto& root = flow->Root();
        // A path that does not exist counts as not shown.
        auto shown = [&](const char* path) { return root.Find(path) && root.Find(path)->ActiveInHierarchy(); };
        if (o_.phone.empty()) {
            // Without --phone a person (or a script) signs up with the commands.
            if (!told_ && o_.untilMeta) err_ << "pardavel: no stored sign-in here; --phone N signs up or in\n";
            told_ = true;
            // With --until meta no commands are read, so nobody could fill in the form and the run
            // ends; otherwise the scene is left to the commands.
            return !o_.untilMeta;
        }
        if (stage_ == 0 && shown("StepOne")) {
            root.Find<Platform::Ui::InputField>("StepOne/PhoneNumberInputField")->SetText(o_.phone);
            root.Find<Platform::Ui::Button>("StepOne/ConfirmButton")->Click();
            stage_ = 1;
        } else if (stage_ == 1 && shown("StepTwo")) {
            // Read from the screen and not from the option, so that the code is asked for under
            // the number as the flow shows it.
            const std::string mobile = root.Find<Platform::Ui::Text>("StepTwo/PhoneNumberText")->GetText();
            // Reached in each frame until an answer is stored; asked_ lets only the first call
            // send. The click needs a code that is not empty, so an answer without one leaves the
            // driver at this stage.
            if (!code_) RequestCode(mobile);
            if (code_ && !code_->empty()) {
                root.Find<Platform::Ui::InputField>("StepTwo/OtpInputField")->SetText(*code_);
                root.Find<Platform::Ui::Button>("StepTwo/ConfirmButton")->Click();
                stage_ = 2;
            }
        } else if (stage_ == 2 && shown("StepThree")) {
            // Both substeps are sent in one frame. The rules mark and the name have to be set
            // before the last button is pressed.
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
        // One request for the driver's whole life; a failed one is not repeated.
        if (asked_) return;
        asked_ = true;
        Platform::HttpRequest request;
        request.url = SmsControlUrl(o_.mainServer, mobile);
        http_.Send(request, [this](const Platform::HttpResponse& r) {
            std::string code;
            if (r.error == Platform::HttpError::None && r.status == 200)
                code = Foundation::JsonNode::ParseJsonString(r.body).GetString("code");
            // Stored even when empty. code_ then holds a value, which sets "the server gave no
            // code" apart from "no answer yet" and stops Step from asking further.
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

// Lines of commands: standard input read on its own thread, or a script read whole.
class CommandSource {
public:
    // The reader thread calls this while the main loop calls Next, so each method that touches the
    // queue or the mark takes the lock.
    void Push(std::string line) {
        std::lock_guard<std::mutex> l(m_);
        lines_.push_back(std::move(line));
    }
    void Close() {
        std::lock_guard<std::mutex> l(m_);
        closed_ = true;
    }
    // The next line, or none (closed tells whether more may come).
    std::optional<std::string> Next(bool& closed) {
        std::lock_guard<std::mutex> l(m_);
        // Closed is reported only when the queue is empty as well, so lines pushed before Close
        // are still handed out. No line with closed false means that the caller should ask again
        // later.
        closed = closed_ && lines_.empty();
        if (lines_.empty()) return std::nullopt;
        auto line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

private:
    std::mutex m_;
    std::deque<std::string> lines_;
    bool closed_ = false;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The rest of the line after the first `skip` words, spaces inside kept.
std::string Rest(const std::string& line, size_t skip) {
    // With skip 2, "type Form/Name  Ann Lee" gives "Ann Lee": each turn steps over blanks and then
    // over one word. A line with no more than skip words gives an empty string.
    size_t i = 0;
    for (size_t n = 0; n < skip; ++n) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) return "";
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return "";
    }
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) return "";
    // The carriage return is trimmed too, so a script with CRLF line ends reads the same.
    auto end = line.find_last_not_of(" \t\r");
    return line.substr(i, end - i + 1);
}

std::optional<double> Seconds(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "5s" leaves the s behind and is refused. Writing !(v >=
    // 0) also refuses NaN, which v < 0 would let through. The upper limit is one day.
    if (text.empty() || *end != '\0' || !(v >= 0) || v > 86400) return std::nullopt;
    return v;
}

bool Digits(const std::string& s) {
    // Twelve digits at most keep the value well inside a 64-bit integer; signs, blanks and points
    // are refused.
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A practice match in a child process of this program, on its own data folder (the folder
// of this process is locked by it); its transcript goes to out.
int RunOfflineChild(const std::vector<std::string>& args, std::ostream& out) {
    std::error_code ec;
    // The process id in the name keeps the folders of two programs running at the same time apart.
    const auto folder = std::filesystem::temp_directory_path() / ("pardavel-practice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("PARDAVEL_DATA_DIR", folder.c_str(), 1);
        std::vector<std::string> argv = {"pardavel", "offline"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        // This program (a test names it, running from its own binary).
        const char* program = std::getenv("PARDAVEL_PROGRAM");
        ::execv(program && *program ? program : "/proc/self/exe", raw.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    // Blocks until the writing end is closed everywhere, so no frame of the game runs during the
    // match. The parent has closed its own copy above; were it still open, this loop would not see
    // the end of the output.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.write(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder, ec);
    out.flush();
    // A child ended by a signal has no exit code and is reported as 2, like a failed pipe or fork.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// Runs the commands of a person on the frames of the main loop.
class CommandRunner {
public:
    CommandRunner(const Options& o, CommandSource& source, bool fromScript, std::ostream& out, std::ostream& err)
        : o_(o), source_(source), fromScript_(fromScript), out_(out), err_(err) {}

    // Called each frame; sets exitCode when the run is over.
    // The screen again after each scene, page or popup change.
    void PrintChanges() {
        lobby_.PrintChanges();
        // The signature stands for what is on the screen. Comparing it with the last one printed
        // gives a description on each change and not in each frame.
        if (const auto sig = ScreenPrinter::Signature(); sig != signature_) {
            signature_ = sig;
            out_ << ScreenPrinter::Describe() << std::flush;
        }
    }

    // Borrowed from Run, and null when nothing is drawn.
    MetaScreen* screen = nullptr;

    // Takes at most one command a frame, and only after what earlier ones left open: a wait, an
    // expectation, a server's answer, then a command to be tried again, and last a new line from
    // the source. An exitCode left empty means that the run goes on.
    void Frame(std::optional<int>& exitCode) {
        // Waits and expectations count the loop's time and so pass faster at a higher --speed; the
        // retry limit further down counts real seconds.
        const double now = Platform::Loop::Main().Time();
        if (waitUntil_ && now < *waitUntil_) return;
        waitUntil_.reset();
        if (expect_) {
            // Tested before the deadline, so a text that appears in the very frame in which the
            // time runs out still counts. On success the method goes on and may take the next
            // command in the same frame.
            if (expectScene_ ? Platform::SceneManager::ActiveSceneName() == *expect_ : Shown(*expect_)) {
                out_ << "expect: shown: " << *expect_ << std::endl;
                expect_.reset();
            } else if (now >= expectUntil_) {
                out_ << ScreenPrinter::Describe();
                err_ << "pardavel: expected " << (expectScene_ ? "scene not loaded: " : "text not shown: ") << *expect_ << std::endl;
                exitCode = 1;
                return;
            } else {
                return;
            }
        }
        if (pendingCode_ || lobby_.Busy()) return;  // the servers' answer comes first
        // A line kept from the last frame goes first; the source is not asked again until that
        // line has gone through or its time is up.
        std::optional<std::string> line = retry_;
        if (!line) {
            bool closed = false;
            line = source_.Next(closed);
            if (!line) {
                // The end of the input is a normal end, reached only when the earlier commands are
                // finished.
                if (closed) exitCode = 0;
                return;
            }
            // Set for a new line only. Were it set on a retry too, the limit would move along with
            // each frame and a missing button would be waited for without end.
            retryUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(RetrySeconds);
        }
        // A command whose button or field is not on the screen yet (or not pressable yet) is
        // tried again each frame for a while, so that a script need not know how long a step takes.
        probing_ = std::chrono::steady_clock::now() < retryUntil_;
        // While probing_ holds, a command that finds nothing sets missing_ and prints nothing.
        // Once the time is up the same command runs with probing_ false, prints its complaint,
        // leaves missing_ unset and is dropped.
        missing_ = false;
        Execute(*line, exitCode);
        if (missing_) retry_ = line;
        else retry_.reset();
    }

private:
    // Part of a visible text is enough, and upper and lower case differ.
    static bool Shown(const std::string& text) {
        for (const auto& t : ScreenPrinter::VisibleTexts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    void Unknown(const std::string& line, std::optional<int>& exitCode) {
        err_ << "pardavel: unknown command '" << line << "'\n" << CommandHelp;
        // A script stops at a mistake; a person at the terminal sees the help and can go on.
        if (fromScript_) exitCode = 2;
    }

    // True only when the press went through. Commands made of two presses use this to decide
    // whether to make the second.
    bool Click(const std::string& what) {
        auto* b = ScreenPrinter::FindButton(what);
        if (!b || !b->CanReceiveClick()) {
            if (probing_) {
                missing_ = true;
                return false;
            }
            out_ << "click: " << (b ? what + " is disabled" : "no button " + what) << std::endl;
            return false;
        }
        if (!b->Click()) return false;
        out_ << "click: " << what << std::endl;
        return true;
    }

    bool Type(const std::string& path, const std::string& text) {
        auto* f = ScreenPrinter::FindInput(path);
        if (!f && probing_) {
            missing_ = true;
            return false;
        }
        if (!f) {
            out_ << "type: no input field " << path << std::endl;
            return false;
        }
        f->SetText(text);
        out_ << "type: " << path << std::endl;
        return true;
    }

    void RequestCode() {
        auto* flow = SignupFlow();
        auto* number = flow ? flow->Root().Find<Platform::Ui::Text>("StepTwo/PhoneNumberText") : nullptr;
        // No flow, no such text and a hidden text are treated alike: the code step is not there
        // yet.
        if (!number || !number->ActiveInHierarchy()) {
            if (probing_) {
                missing_ = true;
                return;
            }
            out_ << "code: no code step on the screen" << std::endl;
            return;
        }
        // Keeps Frame from taking the next command until the answer is in, so the line after
        // "code" does not run ahead of it.
        pendingCode_ = true;
        Platform::HttpRequest request;
        request.url = SmsControlUrl(o_.mainServer, number->GetText());
        http_.Send(request, [this](const Platform::HttpResponse& r) {
            pendingCode_ = false;
            std::string code;
            if (r.error == Platform::HttpError::None && r.status == 200)
                code = Foundation::JsonNode::ParseJsonString(r.body).GetString("code");
            if (code.empty()) {
                out_ << "code: the server's outbox has no code (does it run with --test-controls?)" << std::endl;
                return;
            }
            // This callback runs outside Execute, where no retry would follow, so a missing field
            // or button has to be reported at once and not marked as missing.
            probing_ = false;
            if (Type("StepTwo/OtpInputField", code)) Click("StepTwo/ConfirmButton");
        });
    }

    void Where(const std::string& path) {
        int x = 0, y = 0;
        // The reason printed when there is no screen to ask; a screen is handed the string so that
        // it can give its own.
        std::string why = "nothing is drawn (no --window or --shots)";
        if (screen && screen->Where(path, x, y, &why)) {
            out_ << "where: " << path << " " << x << " " << y << std::endl;
            return;
        }
        if (probing_) {
            missing_ = true;
            return;
        }
        out_ << "where: " << path << ": " << why << std::endl;
    }

    // The random-match button shows one of its presentations.
    void Play() {
        // Tried in this order, and the first one found is pressed by its full path. Click makes
        // its own checks, so a button that is found but disabled is still tried again or reported.
        for (const char* p : {"Free/Button", "WithCost/Button", "Cooldown/Button"})
            if (auto* b = ScreenPrinter::FindButton(std::string("State_Main/PlayButton/RandomMatchmakingEntry/") + p)) {
                Click(b->Path());
                return;
            }
        if (probing_) {
            missing_ = true;
            return;
        }
        out_ << "play: the main page is not on the screen" << std::endl;
    }

    void Offline(const std::vector<std::string>& w, std::optional<int>& exitCode) {
        std::vector<std::string> args;
        for (size_t i = 1; i < w.size(); ++i) {
            // Options come in pairs of name and value. "--players 4" passes, while "--players
            // four" or a name without a value goes to Unknown, which ends a scripted run with 2.
            const bool known = w[i] == "--rules" || w[i] == "--players" || w[i] == "--seed";
            const bool ok = known && i + 1 < w.size() &&
                            (w[i] == "--rules" ? (w[i + 1] == "policy" || w[i + 1] == "nightday") : Digits(w[i + 1]));
            if (!ok) return Unknown(Rest(w[0] + " " + w[i], 0), exitCode);
            args.push_back(w[i]);
            // Moves i on to the value, so that the loop's own step lands on the next option.
            args.push_back(w[++i]);
        }
        out_ << "offline: a practice match against bots" << std::endl;
        const int code = RunOfflineChild(args, out_);
        // The child's code is only printed; a match that failed does not end this run.
        out_ << "offline: the match ended (" << code << ")" << std::endl;
        // Back to the main page, built anew as after any match.
        Platform::SceneManager::Load(Foundation::SceneNames{}.meta);
        signature_.clear();  // the page is new: print it again
    }

    void Execute(const std::string& raw, std::optional<int>& exitCode) {
        std::string line = raw;
        // Only a '#' with nothing but blanks before it starts a comment, so "name A#1" keeps its
        // mark.
        if (auto hash = line.find('#'); hash != std::string::npos && Words(line.substr(0, hash)).empty()) line.clear();
        const auto w = Words(line);
        if (w.empty()) return;
        const std::string& c = w[0];
        // Branches that need a certain number of words test it in their condition, so a known
        // command with the wrong number falls through the later branches, in the end to Unknown.
        if (c == "show") out_ << ScreenPrinter::Describe() << std::flush;
        else if (c == "click" && w.size() >= 2) Click(Rest(line, 1));
        else if (c == "type" && w.size() >= 3) Type(w[1], Rest(line, 2));
        else if (c == "back" && w.size() == 1) Platform::Input::RaiseBackKey();
        else if (c == "wait" && w.size() == 2 && Seconds(w[1])) waitUntil_ = Platform::Loop::Main().Time() + *Seconds(w[1]);
        else if (c == "expect-scene" && (w.size() == 2 || (w.size() == 3 && Seconds(w[2])))) {
            expect_ = w[1];
            expectScene_ = true;
            expectUntil_ = Platform::Loop::Main().Time() + (w.size() == 3 ? *Seconds(w[2]) : 30);
        } else if (c == "expect" && w.size() >= 2) {
            expectScene_ = false;
            double seconds = 30;
            std::string text = Rest(line, 1);
            // The last word is taken as the time limit if it reads as one and another word stands
            // before it. "expect Round 2" therefore waits 2 seconds for "Round", while "expect 2"
            // waits 30 seconds for "2".
            if (w.size() >= 3 && Seconds(w.back())) {
                seconds = *Seconds(w.back());
                text = text.substr(0, text.size() - w.back().size());
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
            }
            expect_ = text;
            expectUntil_ = Platform::Loop::Main().Time() + seconds;
        } else if (c == "link" && w.size() == 2) Platform::Vendor::AndroidBridge::Shared().ActivateDeepLink(w[1]);
        else if ((c == "pause" || c == "resume") && w.size() == 1) {
            // The device's order: focus goes before the pause and comes back after the resume.
            if (c == "pause") Platform::ApplicationFocus::RaiseFocus(false), Platform::ApplicationFocus::RaisePause(true);
            else Platform::ApplicationFocus::RaisePause(false), Platform::ApplicationFocus::RaiseFocus(true);
            // The waiting page is told directly, and only while it is the current page. Outside
            // the meta scene the pointer is null, and the cast then gives null as well.
            const auto& meta = CurrentMetaScene();
            if (auto* waiting = dynamic_cast<Features::LayerThree::MatchJoinFlow::MatchJoinFlowPage*>(meta.matchmaking);
                waiting && PagesHolderAndNavigator::currentPageIndex == int(GamePages::MATCHMAKINGINDEX))
                waiting->OnApplicationPause(c == "pause");
            out_ << c << std::endl;
        } else if (c == "where" && w.size() == 2) Where(w[1]);
        else if (c == "quit" && w.size() == 1) exitCode = 0;
        else if (c == "help") out_ << CommandHelp;
        else if (c == "phone" && w.size() == 2) {
            if (Type("StepOne/PhoneNumberInputField", w[1])) {
                // Only the first step may be tried again. With the text already in the field, a
                // button that is not ready is reported, where a retry would run the whole command
                // a second time. The other two-step commands do the same.
                probing_ = false;
                Click("StepOne/ConfirmButton");
            }
        } else if (c == "code" && w.size() <= 2) {
            if (w.size() == 2) {
                if (Type("StepTwo/OtpInputField", w[1])) {
                    probing_ = false;
                    Click("StepTwo/ConfirmButton");
                }
            } else {
                RequestCode();
            }
        } else if (c == "avatar" && w.size() == 2 && Digits(w[1])) {
            if (Click(std::string("StepThree/AvatarSubstep/") + MobileSignupAndSigninFlowHandler::AvatarCells + "/Avatar_" + w[1])) {
                probing_ = false;  // pressed once: the rest goes as it is
                Click("StepThree/AvatarSubstep/ContinueButton");
            }
        } else if (c == "name" && w.size() >= 2) {
            // Only fills in the field; accept-rules ticks the rules and presses the button that
            // sends the form, so a script gives the name first.
            Type("StepThree/NameSubstep/ProfileNameInputField", Rest(line, 1));
        } else if (c == "accept-rules" && w.size() == 1) {
            if (Click("StepThree/NameSubstep/RulesCheckButton")) {
                probing_ = false;
                Click("StepThree/NameSubstep/ContinueButton");
            }
        }
        else if (c == "play" && w.size() == 1) Play();
        else if (c == "radical" && w.size() == 1) Click("State_Main/RadicalScenarioButton");
        else if (c == "friendly" && w.size() == 1) Click("State_Main/FriendlyMatchButton");
        else if (LobbyCommands::IsCommand(w)) lobby_.Execute(w);
        else if (c == "offline") Offline(w, exitCode);
        else Unknown(line, exitCode);
    }

    const Options& o_;
    CommandSource& source_;
    bool fromScript_;
    std::ostream& out_;
    std::ostream& err_;
    // Signature of the screen last printed; clearing it forces a new print.
    std::string signature_;
    // The loop time at which a wait ends, or none when nothing is being waited for.
    std::optional<double> waitUntil_;
    std::optional<std::string> expect_;
    bool expectScene_ = false;
    double expectUntil_ = 0;
    // True from the sending of a code request until its answer, good or bad.
    bool pendingCode_ = false;
    // Built from out_, which is declared above it and therefore initialised before it.
    LobbyCommands lobby_{out_};
    static constexpr int RetrySeconds = 30;
    std::optional<std::string> retry_;
    std::chrono::steady_clock::time_point retryUntil_;
    // probing_ says that a miss may still be tried again; missing_ says that the command just run
    // met one.
    bool probing_ = false, missing_ = false;
    Platform::HttpClient http_;
};

int Bad(std::ostream& err, const std::string& why) {
    err << "pardavel: " << why << "\n" << Usage;
    return 2;
}

int Run(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    // Serves a script, and stays empty with --until meta. It lives on the stack, which is why the
    // shared pointer to it below has a deleter that does nothing.
    CommandSource source;
    std::thread reader;
    // Shared with the reader thread, which may outlive this run (a quit while input is open).
    auto sourcePtr = std::shared_ptr<CommandSource>(&source, [](CommandSource*) {});
    // Tells at the end whether joining the reader would return or could block on open input. It is
    // shared because a detached reader may set it after this function has returned.
    auto readerDone = std::make_shared<std::atomic<bool>>(false);
    if (!o.script.empty()) {
        std::ifstream file(o.script);
        for (std::string line; std::getline(file, line);) source.Push(line);
        source.Close();
    } else if (!o.untilMeta) {
        // The reader may outlive this run (a quit while the terminal is open): it owns a source
        // of its own and hands lines over through it.
        auto own = std::make_shared<CommandSource>();
        sourcePtr = own;
        reader = std::thread([&in, own, readerDone] {
            for (std::string line; std::getline(in, line);) own->Push(line);
            own->Close();
            *readerDone = true;
        });
    }
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    bridge.Reset();  // a fresh device for each run
    bridge.SetLaunchLink(o.link);  // as if the app were opened by it
    // Local play grants the microphone when the splash asks; --deny-microphone refuses it, to
    // show the permission's road.
    bridge.grantOnRequest = !o.denyMicrophone;
    // Empty while the run goes on. The device's quit, the window, the frame steps and the commands
    // all end the run by giving it a value.
    std::optional<int> exitCode;
    bridge.onQuit = [&exitCode] { exitCode = 0; };

    MetaGameplay gameplay(out);
    if (o.window || !o.person.empty()) gameplay.UseScreen(o.person, 1);
    std::unique_ptr<MetaScreen> screen;
    if (o.window || !o.shotsDir.empty()) {
        MetaScreen::Options so;
        so.window = o.window;
        so.width = o.width;
        so.height = o.height;
        so.shotsDir = o.shotsDir;
        std::string error;
        screen = MetaScreen::Open(so, [&gameplay] { return gameplay.ScreenRoot(); }, &error);
        if (!screen) {
            err << "pardavel: " << error << (o.window ? " (without a display, leave out --window)" : "") << "\n";
            // Destroying a std::thread that is still joinable terminates the program, so the early
            // returns let the reader go first.
            if (reader.joinable()) reader.detach();
            return 2;
        }
        if (o.window) out << "window: " << o.width << "x" << o.height << " (id " << screen->NativeId() << ")" << std::endl;
        screen->onClick = [&out](const std::string& path) { out << "click: " << path << std::endl; };
        screen->onShot = [&out, &err](const std::string& path, const std::string& why) {
            if (path.empty()) err << "pardavel: picture: " << why << std::endl;
            else out << "shot: " << path << std::endl;
        };
    }
    BootstrapOptions bo;
    bo.mainServerUrl = o.mainServer;
    bo.chatServerUrl = o.chatServer;
    bo.fast = o.fast;
    bo.mainPage = true;
    bo.buildGameplay = [&gameplay] { gameplay.Build(); };
    RegisterApplication(bo);
    Features::Core::Startup::GameStartupSequentialTaskExecutor::OutcomeObserver() =
        [&out](const std::string& task, const std::string& outcome) { out << "task: " << task << ": " << outcome << std::endl; };
    auto settings = DefaultSettings();
    // PARDAVEL_LOG keeps the log on (the manager switches it off otherwise).
    settings.switchDebugLogOff = std::getenv("PARDAVEL_LOG") == nullptr;
    auto* manager = StartApplicationManager(settings);
    if (!manager || !manager->IsPrimaryInstance()) {
        err << "pardavel: the application did not start\n";
        if (reader.joinable()) reader.detach();
        return 2;
    }
    GameClock clock(o.speed);
    // This hook and the next refer to the local clock, so both are taken back after the loop,
    // before the clock is gone.
    Platform::UtcClock::Set([&clock] { return clock.Now(); });
    // Every reading of the server's time (the start-up's config too) on the sped-up clock.
    Foundation::Utility::SetServerReadingFilter([&clock](int64_t server) { return clock.ServerReading(server); });
    // The match types' seats, the sped-up clock and the scene change of the join flow, as the
    // bot clients set them.
    std::optional<BoardGame::Logic::RulesAssets> assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(""));
    // A mark and not a direct load, because the callbacks that set it may run inside a tick; the
    // loop below acts on it between frames.
    bool startGameplay = false;
    auto flow = Foundation::ServiceLocator::TryFind<Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService>();
    auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>();
    if (flow && port && assets) {
        // Replaces the callback that MatchSeats_ServiceInstaller gave the flow with one that reads
        // this function's own assets.
        flow->supportedSeatCounts = [&assets](const std::string& rules) { return SupportedSeatCounts(*assets, rules != "nightday"); };
        port->matchTypeSeats = [flow](int id) {
            const auto seats = flow->MatchTypeSeatsFor(id);
            return EssentialServices::Network::MatchTypeSeats{seats.minPlayer, seats.maxPlayer};
        };
        flow->changeSceneToGameplay = [&startGameplay] { startGameplay = true; };
    }
    if (auto friendly = Foundation::ServiceLocator::TryFind<Features::LayerTwo::FriendlyMatchJoinflow::FriendlyMatchJoinFlowHandlerService>())
        friendly->changeSceneToGameplay = [&startGameplay] { startGameplay = true; };
    // Loaded only now, so that the first scene already runs with the clock, the server filter and
    // the callbacks above.
    Platform::SceneManager::Load(manager->Settings().firstScene);

    PopupLines popupLines(out);
    SignupDriver signup(o, err);
    CommandRunner commands(o, *sourcePtr, !o.script.empty(), out, err);
    commands.screen = screen.get();
    const double frame = 1.0 / 60;
    while (!exitCode) {
        if (screen && !screen->HandleEvents()) {
            out << "window closed" << std::endl;
            exitCode = 0;
            break;
        }
        // Sleeps a sixtieth of a second at speeds up to 15. Above that the second term is smaller,
        // 2.5 milliseconds at speed 100, which keeps the game time of one frame near a single tick
        // of 0.25 seconds.
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(frame, 0.25 / o.speed)));
        // Cuts the elapsed game time into ticks of at most 0.25 seconds: 0.6 becomes 0.25, 0.25
        // and 0.1. A long halt, such as an offline match, is thus made up in many small steps and
        // not in one jump.
        for (double left = clock.TakeElapsed(); left > 0; left -= 0.25) Platform::Loop::Main().Tick(std::min(left, 0.25));
        // Loaded between frames, at once: the match's first messages are already on their way.
        if (startGameplay) {
            // Cleared before the load, so that a request made while the scene is being built is
            // kept for the next frame.
            startGameplay = false;
            if (!Platform::SceneManager::Load(Foundation::SceneNames{}.gameplay) || !gameplay.InMatch())
                err << "pardavel: the gameplay scene did not build the match\n";
        }
        gameplay.Frame();
        // Printing follows the tick and shows the state it left behind; the commands come last and
        // act on a screen that has already been described.
        popupLines.Poll();
        commands.PrintChanges();
        if (screen) screen->Frame(ScreenPrinter::Signature());
        if (!signup.Step()) exitCode = 1;
        // No commands are read in this mode: the Meta scene is success, a popup that holds the
        // road is failure, and anything else waits for the next frame.
        if (o.untilMeta) {
            if (Platform::SceneManager::ActiveSceneName() == "Meta") exitCode = 0;
            else if (PopupLines::RoadHeld()) exitCode = 1;
            continue;
        }
        // Left out when the frame has already settled the exit code, so that a command can neither
        // run after the end nor replace that code.
        if (!exitCode) commands.Frame(exitCode);
    }
    // The loop may have ended before its own poll, so popups opened last are still printed here.
    popupLines.Poll();
    Platform::UtcClock::UseSystem();
    Foundation::Utility::SetServerReadingFilter(nullptr);
    if (reader.joinable()) {
        // Quit before input closed: the reader stays blocked on the terminal; let it go.
        if (*readerDone) reader.join();
        else reader.detach();
    }
    // The callback refers to the local exitCode, while the bridge is shared by the whole process,
    // so it must not stay set.
    bridge.onQuit = nullptr;
    // The loop is left only after a value has been set, so there is one to read here.
    return *exitCode;
}

}  // namespace

int RunMetaApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it. At the end of the list it gives none; the
        // condition that called it then fails, and the option is reported as a bad one.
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
        else if (a == "--script" && (v = value())) o.script = *v;
        else if (a == "--speed" && (v = value())) {
            char* end = nullptr;
            o.speed = std::strtod(v->c_str(), &end);
            // Stated as "not in range", so that NaN is refused along with 0 and negative values;
            // the test of *end refuses trailing text such as "2x".
            if (v->empty() || *end != '\0' || !(o.speed > 0 && o.speed <= 100)) return Bad(err, "--speed takes a number above 0, at most 100");
        } else if (a == "--size" && (v = value())) {
            int w = 0, h = 0;
            char tail = 0;
            // The extra character catches whatever follows the height: "540x960" fills two fields
            // and passes, "540x960p" fills three and is refused.
            if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 120 || h < 120 || w > 4096 || h > 4096)
                return Bad(err, "--size takes WxH, each 120 to 4096");
            o.width = w;
            o.height = h;
        } else if (a == "--shots" && (v = value())) o.shotsDir = *v;
        else if (a == "--person" && (v = value())) {
            ScreenPlayer::Mode mode;
            // Parsed only to check the word; the text itself is kept, and Run hands it to
            // MetaGameplay.
            if (!ScreenPlayer::ParseMode(*v, mode)) return Bad(err, "--person takes auto, idle or late");
            o.person = *v;
        } else if (a == "--window") o.window = true;
        else if (a == "--fast") o.fast = true;
        else if (a == "--deny-microphone") o.denyMicrophone = true;
        else if (a == "--until" && (v = value())) {
            if (*v != "meta") return Bad(err, "--until takes meta");
            o.untilMeta = true;
        } else {
            return Bad(err, "bad option '" + a + "' for meta");
        }
    }
    // A search backwards from position 0 can match only at the start, so this is a prefix test. An
    // empty address fails it, which makes --main-server a required option.
    auto isUrl = [](const std::string& u) { return u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0; };
    if (!isUrl(o.mainServer)) return Bad(err, "--main-server takes an http:// or https:// URL");
    if (!o.chatServer.empty() && !isUrl(o.chatServer)) return Bad(err, "--chat-server takes an http:// or https:// URL");
    // The name becomes one folder below "players", so separators and the two dot names, which
    // would lead to some other folder, are refused.
    const bool namedOk = o.player.find_first_of("/\\") == std::string::npos && o.player != "." && o.player != "..";
    if ((!o.player.empty() && !o.data.empty()) || !namedOk) return Bad(err, "--player NAME (a plain name) or --data DIR, not both");
    if (!o.script.empty() && !std::ifstream(o.script)) return Bad(err, "cannot read --script " + o.script);
    // Chosen before the folder is locked and the stores are reset, so that both apply to this
    // player's folder.
    if (!o.data.empty()) Platform::SetDataFolder(o.data);
    else if (!o.player.empty()) Platform::SetDataFolder(Platform::DataFolder() / "players" / o.player);
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataFolder(), ec);
    std::string lockError;
    // Kept in a local until this function returns, so the folder stays locked through the run and
    // the clearing up.
    const auto lock = Platform::DataFolderLock::Acquire(Platform::DataFolder(), &lockError);
    if (!lock) {
        err << "pardavel: " << lockError << "\n";
        return 2;
    }
    if (!o.platformLog.empty() && !Platform::Vendor::VendorCallLog::Shared().SetFile(o.platformLog))
        return Bad(err, "cannot write --platform-log " + o.platformLog);
    // Stores, loop, flags and page statics belong to the whole process; resetting them here keeps
    // a run from inheriting what an earlier one in the same process left behind.
    Platform::ResetDefaultStores();
    Platform::Debug::SetStderrSink(std::getenv("PARDAVEL_LOG") != nullptr);
    Platform::Loop::Main().Reset();
    Features::LayerThree::MainPage::State_Main::ResetProcessStateForTests();
    Foundation::FlagsHolder::Reset();
    PagesHolderAndNavigator::ResetStatics();
    const int code = Run(o, in, out, err);
    // Scenes go before the services, so that components being destroyed can still find what they
    // look up in the locator.
    Platform::SceneManager::DestroyAll();
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    Platform::Vendor::VendorCallLog::Shared().SetFile("");
    // Switched on again, because Run has the manager switch the log off when PARDAVEL_LOG is not
    // set.
    Platform::Debug::SetEnabled(true);
    return code;
}

}  // namespace App
