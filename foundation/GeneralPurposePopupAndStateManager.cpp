/*
 * Keeps open pages in a stack, last entry on top and one entry per page type, and routes opening,
 * raising, closing and the back key through it. Opening drops dead entries, raises or builds the
 * page, then calls Reset; closing unlinks the entry, calls PreClose and destroys the widget later.
 * Parent widgets own the pages, so each entry pairs a raw pointer with a life token that must be
 * checked before the pointer is used.
 */
#include "foundation/GeneralPurposePopupAndStateManager.h"

#include <algorithm>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"

namespace Foundation {

namespace {

// The action is taken by value so that it lives in the coroutine frame across the wait; a
// reference could dangle by the time the frames have passed.
Platform::Routine AfterFrames(int frames, std::function<void()> action) {
    co_await Platform::WaitFrames(frames);
    if (action) action();
}

}  // namespace

// ---- Page ----

Page::Page(std::string name) : Widget(std::move(name)) {}

// Wait and WaitFrame start routines owned by this page; stopping them here keeps their actions
// from running on a destroyed page.
Page::~Page() { Platform::StopAllRoutines(this); }

// The -1 selects preCloseDelay. Without a manager, as before the page is first opened, this does
// nothing.
void Page::Close() {
    if (manager_) manager_->ClosePopup(this, -1);
}

void Page::Wait(double seconds, std::function<void()> action) {
    RunAfterDelayFor(this, seconds, std::move(action));
}

void Page::WaitFrame(std::function<void()> action, int frames) {
    Platform::StartRoutine(this, AfterFrames(frames, std::move(action)));
}

// ---- manager ----

GeneralPurposePopupAndStateManager::GeneralPurposePopupAndStateManager(Platform::Ui::Widget* canvas) {
    if (!canvas) {
        canvas = &Platform::Ui::UiRoot::Create("Canvas");
        ownsCanvas_ = true;
    }
    canvas_ = canvas;
    canvasLife_ = canvas->LifeToken();
    // The listener captures this, so the handle is kept for the destructor to remove it.
    backKeyHandle_ = Platform::Input::AddBackKeyListener([this] { HandleBackKey(); });
}

GeneralPurposePopupAndStateManager::~GeneralPurposePopupAndStateManager() {
    Platform::Input::RemoveBackKeyListener(backKeyHandle_);
    Platform::StopAllRoutines(this);
    // Pages belong to their parent widgets and can outlive the manager. Clearing the back pointer
    // turns a later Close on a page still in the stack into a no-op; expired entries must not be
    // dereferenced.
    for (auto& e : stack_)
        if (!e.life.expired()) e.page->manager_ = nullptr;
    // Cleared only when it points here, so a manager that has since taken its place stays set.
    if (PrimitiveGameManager::PopupAndStateManagerInstance == this)
        PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
    if (ownsCanvas_ && !canvasLife_.expired()) Platform::Ui::UiRoot::Destroy(canvas_->Name());
}

Platform::Ui::Widget* GeneralPurposePopupAndStateManager::Canvas() const {
    return canvasLife_.expired() ? nullptr : canvas_;
}

std::string GeneralPurposePopupAndStateManager::ShortName(const std::type_info& type) {
    return AbstractSingleServiceInstaller::ShortTypeName(TypeName(type));
}

// A page destroyed along with its parent does not pass through ClosePopup, so its entry lingers
// until this removes it. The order of the rest is kept.
void GeneralPurposePopupAndStateManager::Prune() {
    stack_.erase(std::remove_if(stack_.begin(), stack_.end(), [](const Entry& e) { return e.life.expired(); }),
                 stack_.end());
}

// With A, B, C open, opening A leaves B, C, A and resets A. An already open page is raised even
// when parent is null, because parent matters only for building a new one.
Page* GeneralPurposePopupAndStateManager::Open(std::type_index type, Platform::Ui::Widget* parent, Template fallback) {
    Prune();
    for (auto it = stack_.begin(); it != stack_.end(); ++it) {
        if (it->type == type) {
            // Copied first, because erase invalidates both the iterator and the entry it points
            // to.
            Entry e = *it;
            stack_.erase(it);
            stack_.push_back(e);
            e.page->Reset();
            return e.page;
        }
    }
    if (!parent) {
        Platform::Debug::LogError("[PopupAndStateManager]: No canvas to open " + TypeName(type) + " in.");
        return nullptr;
    }
    // A registered template wins over the fallback. The overloads that take a type_index pass no
    // fallback, so for them a missing registration ends in the error below.
    auto found = templates_.find(type);
    Template make = found != templates_.end() ? found->second : fallback;
    std::unique_ptr<Page> page = make ? make() : nullptr;
    if (!page) {
        Platform::Debug::LogError("[PopupAndStateManager]: No template for popup " + TypeName(type) + ".");
        return nullptr;
    }
    Page& ref = static_cast<Page&>(parent->Adopt(std::move(page)));
    // The back pointer and the stack entry are set before Reset, so Reset may already call Close
    // or look the page up.
    ref.manager_ = this;
    stack_.push_back({&ref, type, ref.LifeToken()});
    ref.Reset();
    return &ref;
}

Page* GeneralPurposePopupAndStateManager::OpenPopup(std::type_index type) { return Open(type, Canvas(), nullptr); }

Page* GeneralPurposePopupAndStateManager::OpenPopup(std::type_index type, const GameEvent& gameEvent) {
    PropagateOpening(gameEvent);
    return OpenPopup(type);
}

void GeneralPurposePopupAndStateManager::PropagateOpening(const GameEvent& gameEvent) {
    if (!EventManager::PropagateIfRegistered(gameEvent, this))
        Platform::Debug::LogWarning("[PopupAndStateManager]: No event manager; " + std::string(gameEvent.TypeName()) +
                                    " was not propagated.");
}

Page* GeneralPurposePopupAndStateManager::GetPopup(std::type_index type) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (it->type == type && !it->life.expired()) return it->page;
    return nullptr;
}

Page* GeneralPurposePopupAndStateManager::Top() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (!it->life.expired()) return it->page;
    return nullptr;
}

std::vector<Page*> GeneralPurposePopupAndStateManager::OpenPages() const {
    std::vector<Page*> pages;
    for (const auto& e : stack_)
        if (!e.life.expired()) pages.push_back(e.page);
    return pages;
}

bool GeneralPurposePopupAndStateManager::ClosePopup(Page* popup, double delay) {
    if (!popup) return false;
    Prune();
    // The pointer is only compared until it is found on the stack, so closing a page twice returns
    // false.
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const Entry& e) { return e.page == popup; });
    if (it == stack_.end()) return false;
    Entry e = *it;
    stack_.erase(it);
    // Read before PreClose runs. With preCloseDelay 0.5, a delay of -1 waits 0.5 seconds, while 0
    // destroys at the end of the frame.
    if (delay < 0) delay = popup->preCloseDelay;
    // The entry is already gone, so a throw is only logged; otherwise the page would stay on
    // screen with nothing left to destroy it.
    try {
        popup->PreClose();
    } catch (const std::exception& ex) {
        Platform::Debug::LogError(std::string("[PopupAndStateManager]: PreClose failed: ") + ex.what());
    }
    DestroyLater(popup, e.life, delay);
    return true;
}

void GeneralPurposePopupAndStateManager::DestroyLater(Page* page, std::weak_ptr<void> life, double delay) {
    auto destroy = [page, life] {
        if (life.expired()) return;  // its parent went first
        if (auto* parent = page->Parent()) parent->DestroyChild(*page);
    };
    // Never at once: the page may be running the code that closed it.
    if (delay > 0) RunAfterDelayFor(this, delay, destroy);
    else Platform::Loop::Main().AtEndOfFrame(destroy);
}

void GeneralPurposePopupAndStateManager::CloseAllPopups(double delay) {
    // OpenPages returns a copy, which is needed because ClosePopup erases from stack_ during the
    // loop.
    for (Page* p : OpenPages()) ClosePopup(p, delay);
}

void GeneralPurposePopupAndStateManager::CloseAllClosablePopup(double delay) {
    for (Page* p : OpenPages())
        if (p->canForceClose) ClosePopup(p, delay);
}

// Only the top page is asked. If its back button is off, the key is dropped and not passed to the
// page below.
void GeneralPurposePopupAndStateManager::HandleBackKey() {
    Page* top = Top();
    if (top && top->backButtonWorks) top->Back();
}

}  // namespace Foundation
