/*
 * Collects reasons and free text about a player and hands them over as one report. Tapping a
 * reason flips its mark and adds or removes its id in approved_. OnSendButton checks the input,
 * takes a role-exposure report through the guess popup first, and leads to Decide, which saves,
 * sends and closes after a short wait. Messages open as separate popups on the shared stack.
 * ReportReasonsFromJson builds a reason list of the kind Setup takes.
 */
#include "match/screen/popups/Popup_Report.h"

#include <algorithm>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/popups/Popup_GuessRole.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace BoardGame::Kovra::Screen {

namespace {
// Can be null; the callers check it and open nothing in that case.
Foundation::GeneralPurposePopupAndStateManager* Stack() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }
}  // namespace

Popup_Report::Popup_Report(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    reasons_ = &c.Add("Reasons");
    input_ = &c.Add<Platform::Ui::InputField>("Input");
    c.Add<Platform::Ui::Button>("Send").onClick.AddListener([this] { OnSendButton(); });
}

void Popup_Report::Setup(const PublicRole& roleData, const std::vector<ReportReasonDataModel>& reasons, Send send,
                         std::function<void(const ReportDataModel&)> save) {
    SetMaxScale();
    roleData_ = roleData;
    send_ = std::move(send);
    save_ = std::move(save);
    approved_.clear();
    unproven_.clear();
    thanksPopup = false;
    SetActive(true);
    input_->SetText("");
    for (size_t i = 0; i < reasons.size(); ++i) {
        const auto& r = reasons[i];
        auto& row = reasons_->Add<Platform::Ui::Button>("Reason_" + std::to_string(i));
        row.Add<Platform::Ui::Text>("Title", r.title);
        row.Add<Platform::Ui::Text>("Description", r.description);
        auto& mark = row.Add("Mark");
        mark.SetActive(false);
        optionMarks_.push_back(&mark);
        // A reason that cannot be selected is still listed but takes no taps.
        row.interactable = r.canSelect;
        const int index = static_cast<int>(i);
        // This is the reason's id, the value kept in approved_ and reported. r.code serves only to
        // find the role-exposure reason.
        const int code = r.id;
        if (r.code == ReportCode::RoleExpose) roleExposeId_ = r.id;
        row.onClick.AddListener([this, index, code] {
            // The mark flips first and approved_ then follows its new state, so a second tap takes
            // the id out again.
            OnSelectCheckBox(index);
            auto it = std::find(approved_.begin(), approved_.end(), code);
            if (optionMarks_[static_cast<size_t>(index)]->ActiveSelf()) {
                if (it == approved_.end()) approved_.push_back(code);
            } else if (it != approved_.end()) {
                approved_.erase(it);
            }
        });
    }
}

void Popup_Report::OnSelectCheckBox(int index) {
    if (index < 0 || index >= static_cast<int>(optionMarks_.size())) return;
    auto* mark = optionMarks_[static_cast<size_t>(index)];
    mark->SetActive(!mark->ActiveSelf());
}

void Popup_Report::Message(const std::string& text) {
    auto* stack = Stack();
    if (!stack) return;
    auto* popup = stack->OpenPopup<Popup_Message>();
    popup->Setup("", text, "!#", "!#", [stack, popup] { stack->ClosePopup(popup, 0.1); });
}

std::vector<ReportReasonDataModel> ReportReasonsFromJson(const Foundation::Json& list) {
    std::vector<ReportReasonDataModel> reasons;
    if (!list.is_array()) return reasons;
    for (const auto& e : list) {
        // Each entry has its own try, so a bad one costs only itself. at() throws on a missing
        // key, which makes id, punishmentlevel, title, description and code required; value()
        // falls back to a default when relatedPunishment or canSelect is missing.
        try {
            ReportReasonDataModel r;
            r.id = e.at("id").get<int>();
            r.punishmentlevel = e.at("punishmentlevel").get<int>();
            r.title = e.at("title").get<std::string>();
            r.description = e.at("description").get<std::string>();
            r.relatedPunishment = e.value("relatedPunishment", std::string());
            r.code = static_cast<ReportCode>(e.at("code").get<int>());
            r.canSelect = e.value("canSelect", true);
            reasons.push_back(std::move(r));
        } catch (const std::exception& ex) {
            Platform::Debug::LogError(std::string("[Popup_Report] skipped a report reason: ") + ex.what());
        }
    }
    return reasons;
}

void Popup_Report::ActiveLog() {
    if (auto console = Foundation::ServiceLocator::TryFind<Foundation::IDevelopmentConsole>()) console->TogglePanel();
}

void Popup_Report::OnSendButton() {
    // Text or a mark opens this gate, but text alone still ends in ChooseReasonText, since
    // approved_ is empty. deciding_ blocks further taps while a report waits to close.
    canSend = !input_->GetText().empty() ||
              std::any_of(optionMarks_.begin(), optionMarks_.end(), [](auto* m) { return m->ActiveSelf(); });
    if (!canSend || deciding_) return;
    if (roleData_.Role() == Logic::RoleList::None) {
        Message(NotStartedText);
        return;
    }
    // Role exposure has to be backed by naming the role. The right role keeps the id in approved_;
    // a wrong one moves it to unproven_. Decide runs from the callback, so this path returns
    // without calling it.
    if (roleExposeId_ >= 0 && std::find(approved_.begin(), approved_.end(), roleExposeId_) != approved_.end()) {
        auto* stack = Stack();
        if (!stack) return;
        auto* guess = stack->OpenPopup<Popup_GuessRole>();
        guess->SetupReport(
            roleData_,
            [this, life = LifeToken()](Logic::RoleList chosen) {
                if (life.expired()) return;  // the report was closed under the guess
                if (chosen != roleData_.Role()) {
                    approved_.erase(std::remove(approved_.begin(), approved_.end(), roleExposeId_), approved_.end());
                    unproven_.push_back(roleExposeId_);
                }
                thanksPopup = true;
                Decide();
            },
            nullptr);
        return;
    }
    if (!approved_.empty()) {
        Decide();
        return;
    }
    Message(ChooseReasonText);
}

void Popup_Report::Decide() {
    deciding_ = true;
    auto overlay = LoadingOverlay::Find();
    // The holder is passed back to the overlay in the close callback to end this request; without
    // an overlay it is 0 and unused.
    auto holder = overlay ? overlay->StartShowingLoadingOverlay() : 0;
    ReportDataModel report{input_->GetText(), approved_, unproven_};
    if (save_) save_(report);
    // A wrong role-exposure guess leaves reason 6 unproven; it is still reported.
    if (!approved_.empty() || !unproven_.empty()) {
        // The "or" keeps the thanks already set by the guess even when send_ reports failure.
        if (send_) send_(report, [this](bool ok) { thanksPopup = thanksPopup || ok; });
        Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::ReportButtonPressed{});
    }
    // Holds the popup open for CloseSeconds. thanksPopup is read only in the close callback, so a
    // reply in the meantime counts.
    Wait(CloseSeconds, [this, overlay, holder] {
        Close(
            [this, overlay, holder] {
                if (thanksPopup) Message(ThanksText);
                if (overlay) overlay->StopShowingLoadingOverlay(holder);
            },
            0);
    });
}

}  // namespace BoardGame::Kovra::Screen
