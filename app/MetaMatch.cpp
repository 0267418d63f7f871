/*
 * Walks one match type from the server's list to the can-join answer, printing each stage as plain
 * text. Each stage starts a request or clicks a widget, then runs the main loop through RunUntil
 * until a callback's flag is set or time runs out. The stages hand values on through DataManager
 * fields, so their order matters: the desired type is written before the types are fetched, and
 * the entry cost and type id before the entry presenter is shown. Refusals are read from the popup
 * manager created for the run.
 */
#include "app/MetaMatch.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/rules/GameScenarioRetriever.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/matchmaking/MatchmakingEntryServices.h"
#include "meta/matchmaking/RandomMatchmakingEntryPresenter.h"
#include "platform/core/Loop.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Announcement.h"
#include "ui/Popup_Message.h"

namespace App {

namespace {

namespace Fields = Foundation::DataFields;
using namespace Features::LayerThree::MatchJoinFlow;

// The condition is asked once more after the loop, so the result tells whether it holds, not
// whether the time ran out. Conditions are tested over and over and must be cheap and free of side
// effects.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

std::string Window(const MatchTypeData& t) {
    const JsonConfig* c = FindConfigContaining(t, "available_time");
    return c && c->Config && !c->Config->AvailableTime.empty() ? c->Config->AvailableTime : "always";
}

// The three presentations are tried in order and the cooldown is taken when neither of the others
// is active, so call it only after the presenter has been evaluated.
std::string EntryText(const RandomMatchmakingEntryPresenter& p) {
    if (p.freePresentation->ActiveSelf()) return "free";
    if (p.costPresentation->ActiveSelf()) return p.costPresentation->entryCostText->GetText();
    return "cooldown " + p.matchmakingCooldownPresentation->timerText->GetText() + ", play now for " +
           p.matchmakingCooldownPresentation->refreshCostText->GetText();
}

// Null when no popup is open or the top one is of another kind; PrintPopup accepts that and prints
// nothing.
Popup_Message* TopMessage(Foundation::GeneralPurposePopupAndStateManager& popups) {
    return dynamic_cast<Popup_Message*>(popups.Top());
}

void PrintPopup(Popup_Message* popup, std::ostream& out) {
    if (!popup) return;
    if (!popup->TitleText().GetText().empty()) out << popup->TitleText().GetText() << "\n";
    out << popup->ContentText().GetText() << "\n";
}

}  // namespace

// Besides the codes named in the header, 2 means that the chosen type is not in the server's list.
int RunMatchRoad(const std::string& typeName, bool refresh, std::ostream& out, std::ostream& err) {
    auto data = Foundation::ServiceLocator::Find<Foundation::DataManager>();
    auto popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
    // The application's layers install these; a second copy would read the types apart.
    auto retriever = Foundation::ServiceLocator::TryFind<MatchTypeRetrieverService>();
    auto flow = Foundation::ServiceLocator::TryFind<MatchJoinFlowHandlerService>();
    // If either service is missing, both are replaced by fresh installs, even one that was found,
    // so the retriever and the flow come from the same set.
    if (!retriever || !flow) {
        BoardGame::Logic::ScenarioRetriever_Installer::Install();
        retriever = DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller::Install();
        InstallMatchmakingEntryServices();
        flow = MatchJoinFlowHandlerService_ServiceInstaller::Install();
    }
    // Declared after popups and before the presenter, so on every return the presenter goes first,
    // then the global pointer is cleared, and only then the manager it pointed to is destroyed.
    struct Cleanup {
        std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager>& popups;
        ~Cleanup() {
            Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
            popups.reset();
        }
    } cleanup{popups};

    // Gives the fallback further down a name to use when the retriever cannot name a default type.
    if (data->GetFieldOfType<Fields::RandomMatchTypeName>().value.empty())
        data->SetValueForFieldOfType<Fields::RandomMatchTypeName>(std::string(DefaultMatchTypeSelector::CLIENT_DEFAULT_KEY));
    data->SetValueForFieldOfType<Fields::DesiredMatchTypeName>(typeName);
    bool typesDone = false, typesFailed = false;
    flow->GetMatchTypes([&](int, const GetMatchTypesResponseData&) { typesDone = true; }, [&] { typesFailed = true; });
    // A reported failure ends the wait at once; silence ends it after 60 seconds. Both return 1.
    if (!RunUntil([&] { return typesDone || typesFailed; }, 60) || typesFailed) {
        err << "pardavel: the match types could not be read\n";
        return 1;
    }
    // The main page's choice when no type is named.
    std::string desired = typeName;
    if (desired.empty()) {
        try {
            desired = retriever->GetDefaultMatchType().Name;
        } catch (const std::exception&) {
            desired = data->GetFieldOfType<Fields::RandomMatchTypeName>().value;
        }
    }
    // From here on the field holds a definite name, whereas the first fetch may have run with an
    // empty one.
    data->SetValueForFieldOfType<Fields::DesiredMatchTypeName>(desired);
    bool known = false;
    out << "match types:\n";
    for (const auto& t : retriever->GetMatchTypes()) {
        // The flag is carried over from row to row, so a match early in the list is not lost on
        // later rows.
        known = known || t.Name == desired;
        out << "  " << t.Id << " " << t.Name << ": " << t.MinPlayer << "-" << t.MaxPlayer << " seats, entry " << t.EntryCost.Amount
            << ", rules " << t.RuleSet() << ", window " << Window(t) << (t.Name == desired ? "  <- chosen" : "") << "\n";
    }
    if (!known) {
        err << "pardavel: the main server names no match type '" << desired << "'\n";
        return 2;
    }
    // The types again, now with the desired one, so that its id and costs are the ones written.
    typesDone = false;
    flow->GetMatchTypes([&](int, const GetMatchTypesResponseData&) { typesDone = true; }, [&] { typesFailed = true; });
    RunUntil([&] { return typesDone || typesFailed; }, 60);

    // The main page's button is the normal type's; a named type shows its own.
    if (!typeName.empty())
        if (auto chosen = flow->LastMatchTypes() ? flow->LastMatchTypes()->GetMatchTypeByName(desired) : std::nullopt) {
            data->SetValueForFieldOfType<Fields::NormalMatchEntryCost>(chosen->EntryCost.Amount);
            data->SetValueForFieldOfType<Fields::NormalMatchTypeID>(chosen->Id);
        }
    RandomMatchmakingEntryPresenter entry;
    entry.OnShown();
    // The counter is the sign that the button's state has been worked out; before that EntryText
    // would describe a widget not yet filled.
    if (!RunUntil([&] { return entry.evaluations > 0; }, 30)) {
        err << "pardavel: the entry button was not evaluated in time\n";
        return 1;
    }
    out << "entry: " << EntryText(entry) << "\n";
    if (refresh) {
        if (!entry.matchmakingCooldownPresentation->ActiveSelf()) {
            out << "refresh: no cooldown to end\n";
        } else {
            // Remembered before the click, so that only a later evaluation ends the wait: from 1,
            // it waits for 2.
            const int before = entry.evaluations;
            entry.matchmakingCooldownPresentation->button->Click();
            auto* popup = TopMessage(*popups);
            // Only a popup with exactly this confirm label is taken as the offer to pay. Another
            // popup, or none, counts as a refusal and its text is printed.
            if (popup && popup->ConfirmText().GetText() == "اره") {
                popup->ConfirmButton().Click();
                RunUntil([&] { return entry.evaluations > before; }, 30);
                out << "refresh: entry " << EntryText(entry) << "\n";
            } else {
                out << "refresh refused:\n";
                PrintPopup(popup, out);
            }
        }
    }
    // Clears what the refresh may have left open, so that the popup read at the end belongs to the
    // can-join check.
    popups->CloseAllPopups(0);
    bool allowed = false, refused = false;
    flow->CheckIfCanUserCanJoinAMatch([&] { allowed = true; }, [&] { refused = true; });
    // An announcement also ends the wait, because the answer may not come until it is confirmed;
    // after the click the check gets 5 more seconds.
    RunUntil([&] { return allowed || refused || popups->GetPopup<Popup_Announcement>(); }, 60);
    if (auto* announcement = popups->GetPopup<Popup_Announcement>()) {
        out << "announcement:\n";
        PrintPopup(announcement, out);
        announcement->ConfirmButton().Click();
    }
    RunUntil([&] { return allowed || refused; }, 5);
    if (allowed) {
        out << "can join: allowed\n";
        return 0;
    }
    // Neither callback ran, which is reported apart from a refusal: 1 here, 4 below.
    if (!refused) {
        err << "pardavel: the can-join check had no answer in time\n";
        return 1;
    }
    out << "can join: not allowed\n";
    PrintPopup(TopMessage(*popups), out);
    return 4;
}

}  // namespace App
