/*
 * Holds one match at a time, from the join flow's result to the return to the meta scene. Build
 * picks the rule set, creates the game manager and hooks its callbacks. Frame then moves the
 * scripted person, prints the result once and, when backToMeta_ is set, destroys the match and
 * changes scene. That field is set by the changeToMetaScene callback or by StepEnd, and neither
 * tears anything down itself. The object outlives a match, so Build resets the state left by the
 * one before.
 */
#include "app/MetaGameplay.h"

#include <functional>
#include <iostream>

#include "app/OfflineMatch.h"
#include "app/OnlineMatch.h"
#include "app/ScreenPlayer.h"
#include "devtools/MatchTranscript.h"
#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/MatchRules.h"
#include "match/rules/RulesAssets.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "net/GamePlayManager.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchPresenceManager.h"
#include "match/screen/MainGamePresenterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace App {

class MetaTranscript : public Devtools::MatchTranscript {};
// Carries no data; only its lifetime counts. The result callback holds a weak pointer to it, so
// replacing or dropping endWatch_ silences a callback that belongs to a match already left.
class EndWatch {};

namespace {

using Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService;
namespace Fields = Foundation::DataFields;

// How long (game seconds) the end waits for the server's or the host's word.
constexpr double kEndWaitSeconds = 30;

// The host's game data for a rejoining player.
constexpr int kGameData = 39;

// Waits and syncs are not a reader's business.
bool IsStoredCommand(int opCode) { return opCode != 32 && opCode != 39 && opCode != 43; }

}  // namespace

MetaGameplay::MetaGameplay(std::ostream& out) : out_(out) {}
// Defaulted here and not in the header, where the types held by the unique_ptrs are only declared
// and could not be deleted.
MetaGameplay::~MetaGameplay() = default;

void MetaGameplay::UseScreen(std::string person, uint64_t seed) {
    screen_ = true;
    personMode_ = std::move(person);
    seed_ = seed;
}

// Null before Build, after the match is left, and while the game manager has no local screen. Ask
// again each time instead of keeping the pointer, since Frame destroys the match.
Platform::Ui::Widget* MetaGameplay::ScreenRoot() const {
    auto* screen = gameplay_ ? gameplay_->LocalScreen() : nullptr;
    return screen ? &screen->ScreenManager().Root() : nullptr;
}

bool MetaGameplay::Build() {
    auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>();
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    auto flow = Foundation::ServiceLocator::TryFind<MatchJoinFlowHandlerService>();
    if (!port || !data) {
        Platform::Debug::LogError("[MetaGameplay]: no port or data: no match");
        return false;
    }
    // Loaded once and kept for later matches. A failed load leaves assets_ empty, so the next
    // Build tries again.
    if (!assets_) {
        std::string error;
        auto loaded = BoardGame::Logic::RulesAssets::Load(AssetsFolder(""), &error);
        if (!loaded) {
            Platform::Debug::LogError("[MetaGameplay]: cannot load the game configuration: " + error);
            return false;
        }
        assets_ = std::make_unique<BoardGame::Logic::RulesAssets>(std::move(*loaded));
    }
    // The rule set of the type joined.
    std::string rules = "policy";
    // The default stays when there is no flow, no type list or no type with this id. Below, only
    // "nightday" selects NightAndDay; any other text gives the policy card rules.
    const int typeId = data->GetFieldOfType<Fields::MatchTypeID>().value;
    if (flow && flow->LastMatchTypes())
        if (auto type = flow->LastMatchTypes()->GetMatchTypeByID(typeId)) rules = type->RuleSet();
    const bool policyCard = rules != "nightday";
    policyCard_ = policyCard;
    gameplay_ = std::make_unique<EssentialServices::Network::GamePlayManager>(
        *assets_, policyCard ? BoardGame::Logic::MatchRuleSet::PolicyCard : BoardGame::Logic::MatchRuleSet::NightAndDay, port->Manager(),
        port->DataHolder());
    transcript_ = std::make_unique<MetaTranscript>();
    backToMeta_ = -1;
    printedEnd_ = printedRestore_ = false;
    ending_ = resultStored_ = false;
    endWatch_ = std::make_shared<EndWatch>();
    if (auto manager = port->Manager()) {
        std::weak_ptr<EndWatch> watch = endWatch_;
        manager->RegisterMatchResultStoredCallback([this, watch] {
            if (!watch.expired()) resultStored_ = true;
        });
    }
    // Only notes the request. The game manager is in the middle of its own call here, so
    // destroying it is left to Frame.
    gameplay_->changeToMetaScene = [this](bool wipe) { backToMeta_ = wipe ? 1 : 0; };
    gameplay_->onCommand = [this](const BoardGame::Command::ICommand& command) {
        // The rejoin's game data applied (the pending mode ended with it): the screen is restored.
        if (command.GetCommandOpCode() == kGameData && gameplay_ && gameplay_->IsRejoining() && !printedRestore_ &&
            gameplay_->Model() && !gameplay_->Model()->IsInPendingMode())
            PrintRestore();
        // The restore check stands above this filter because the game data command, 39, is itself
        // dropped here.
        if (!IsStoredCommand(command.GetCommandOpCode()) || !gameplay_) return;
        const std::string text = command.ToString();
        if (!SeatMaySee(text, gameplay_->Agent()->PlayerId())) return;
        // One command may add no line or several, so only the new ones are printed: with 10 lines
        // before and 12 after, those at index 10 and 11.
        const size_t before = transcript_->Lines().size();
        transcript_->Add(text);
        for (size_t i = before; i < transcript_->Lines().size(); ++i) out_ << transcript_->Lines()[i] << "\n";
        out_ << std::flush;
    };
    person_.reset();
    if (screen_) {
        gameplay_->UseScreenForLocalSeat(seed_);
        ScreenPlayer::Mode mode;
        if (ScreenPlayer::ParseMode(personMode_, mode))
            gameplay_->onSceneBuilt = [this, mode] {
                auto* root = ScreenRoot();
                if (!root) return;
                person_ = std::make_unique<ScreenPlayer>(*root, mode, seed_);
                person_->reserveOncePerDay = true;
                // The application's popup stack holds the match's popups.
                person_->popupRoots = [] {
                    std::vector<Platform::Ui::Widget*> roots;
                    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
                        for (auto* page : popups->OpenPages()) roots.push_back(page);
                    return roots;
                };
                person_->onClick = [this](const std::string& path) { out_ << "person: " << path << std::endl; };
            };
    }
    // The callbacks are in place before Setup runs, so a command or a built scene that it raises
    // is not missed.
    gameplay_->InitializeApplicationSettings();
    gameplay_->Setup();
    out_ << "match: seat " << gameplay_->Agent()->PlayerId() << " of " << gameplay_->playersCount
         << (gameplay_->IsRejoining() ? " (rejoined)" : "")
         << (screen_ ? ", played through the match screen" : ", played by the bot") << std::endl;
    return true;
}

void MetaGameplay::Frame() {
    if (!gameplay_) return;
    if (person_) person_->Update(Platform::Loop::Main().UnscaledTime());
    if (gameplay_->IsMatchOver() && !printedEnd_ && gameplay_->Model()) {
        printedEnd_ = true;
        const std::string side = Devtools::MatchTranscript::SideName(gameplay_->Model()->winnerSide, policyCard_);
        out_ << "match: result: " << (side.empty() ? std::string("no winner") : "the " + side + " win") << std::endl;
    }
    // Skipped once a return has been asked for, so the wipe choice made by the callback is not
    // overwritten.
    if (gameplay_->IsMatchOver() && backToMeta_ < 0) StepEnd();
    if (backToMeta_ < 0) return;
    const bool wipe = backToMeta_ == 1;
    backToMeta_ = -1;
    // The person goes first because it works on the widget tree of the match. The match is
    // destroyed before the scene change, so InMatch() is already false while the controller runs.
    person_.reset();
    endWatch_.reset();
    gameplay_.reset();
    auto scenes = Foundation::ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>();
    if (scenes) scenes->ChangeSceneToMetaAfterGameplaySession(wipe, false);
    else Platform::Debug::LogError("[MetaGameplay]: no scene controller to go back with");
}

void MetaGameplay::PrintRestore() {
    printedRestore_ = true;
    auto* root = ScreenRoot();
    if (!root) return;
    auto* day = root->Find<Platform::Ui::Text>("stage/hudPresenter/dayCounterPresenter/dayNumber");
    int seats = 0;
    // Walks the tree and stops at each widget whose name starts with Seat_, counting it only if
    // its name text is filled. It is a std::function because the lambda calls itself.
    std::function<void(Platform::Ui::Widget&)> count = [&](Platform::Ui::Widget& w) {
        if (w.Name().rfind("Seat_", 0) == 0) {
            // A seat that shows its player's name.
            auto* name = w.Find<Platform::Ui::Text>("playerNameIdOption/right/content/nameBack/nameText");
            seats += name && !name->GetText().empty() ? 1 : 0;
            return;
        }
        for (size_t i = 0; i < w.ChildCount(); ++i) count(w.Child(i));
    };
    if (auto* table = root->Find("playerInfoPresenterController")) count(*table);
    out_ << "match: screen restored: " << (day ? day->GetText() : std::string("no day")) << ", " << seats << " seats"
         << std::endl;
}

void MetaGameplay::StepEnd() {
    auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>();
    auto manager = port ? port->Manager() : nullptr;
    const double now = Platform::Loop::Main().Time();
    // Start time and host are taken on the first call only: once the host leaves, the presence
    // manager may no longer name the same one.
    if (!ending_) {
        ending_ = true;
        endSince_ = now;
        endHost_ = gameplay_->IsHost();
        if (manager) endHostUserId_ = manager->GetPresenceManager().UserIdOfHost();
    }
    bool done = !manager || manager->GetConnectionStatus() != EssentialServices::Network::NakamaConnectionStatus::Connected;
    // resultStored_ is not cleared when the ending starts, so a result stored before the first
    // call still counts.
    if (!done && endHost_) {
        done = resultStored_;
    } else if (!done) {
        // The host, done with the server, has left.
        done = true;
        // A host missing from the table counts as gone; if listed, its status decides.
        for (const auto& row : manager->GetPresenceManager().GetUserPresencesTable())
            if (row && row->GetUid() == endHostUserId_)
                done = row->GetCurrentStatus() == EssentialServices::Network::AgentStatus::Offline;
    }
    // With endSince_ at 100, a call at 129.9 returns and the next frame tries again, while one at
    // 130 gives up, logs and leaves.
    if (!done && now - endSince_ < kEndWaitSeconds) return;
    if (!done) Platform::Debug::LogWarning("[MetaGameplay]: no word of the match's end from the server; leaving it");
    backToMeta_ = 1;  // the match is over: its id goes
}

}  // namespace App
