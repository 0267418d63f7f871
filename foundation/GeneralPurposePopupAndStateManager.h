#pragma once
// The popup and page stack of the meta screens. Pages are widgets under the manager's canvas
// (or a given parent); opening a page type that is already open brings it to the top,
// otherwise the page is made from its registered template (or constructed from its name).
// Closing removes a page from the stack at once and destroys it after a delay, so its
// closing animation can play and a page may close itself from its own handlers.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Widget.h"

namespace Foundation {

class GeneralPurposePopupAndStateManager;

class Page : public Platform::Ui::Widget {
public:
    explicit Page(std::string name);
    ~Page() override;

    // Closed by CloseAllClosablePopup.
    bool canForceClose = true;
    // The device back key calls Back.
    bool backButtonWorks = true;
    // Seconds between PreClose and destruction, for a close with a negative delay.
    float preCloseDelay = 0;

    // Called when the page leaves the stack, before it is destroyed.
    virtual void PreClose() {}
    // The device back key; closes the page.
    virtual void Back() { Close(); }
    // Hands the page back to its manager.
    virtual void Close();
    // Called each time the page is opened (first time included).
    virtual void Reset() {}

    void Wait(double seconds, std::function<void()> action);
    void WaitFrame(std::function<void()> action, int frames = 1);
    void DisableBackButton() { backButtonWorks = false; }

    GeneralPurposePopupAndStateManager* Manager() const { return manager_; }

private:
    friend class GeneralPurposePopupAndStateManager;
    GeneralPurposePopupAndStateManager* manager_ = nullptr;
};

class GeneralPurposePopupAndStateManager : public IService {
public:
    using Template = std::function<std::unique_ptr<Page>()>;

    // Pages go under `canvas`; null creates a screen root named "Canvas".
    explicit GeneralPurposePopupAndStateManager(Platform::Ui::Widget* canvas = nullptr);
    ~GeneralPurposePopupAndStateManager() override;
    GeneralPurposePopupAndStateManager(const GeneralPurposePopupAndStateManager&) = delete;
    GeneralPurposePopupAndStateManager& operator=(const GeneralPurposePopupAndStateManager&) = delete;

    Platform::Ui::Widget* Canvas() const;

    template <typename T>
    void RegisterTemplate(std::function<std::unique_ptr<T>()> make) {
        templates_[std::type_index(typeid(T))] = [make = std::move(make)]() -> std::unique_ptr<Page> { return make(); };
    }

    template <typename T>
    T* OpenPopup() {
        return static_cast<T*>(Open(std::type_index(typeid(T)), Canvas(), DefaultTemplate<T>()));
    }
    // Propagates the event on the event manager first, then opens.
    template <typename T>
    T* OpenPopup(const GameEvent& gameEvent) {
        PropagateOpening(gameEvent);
        return OpenPopup<T>();
    }
    template <typename T>
    T* OpenPopupInParent(Platform::Ui::Widget& parent) {
        return static_cast<T*>(Open(std::type_index(typeid(T)), &parent, DefaultTemplate<T>()));
    }
    // By type, for registered templates (or an open page of that type).
    Page* OpenPopup(std::type_index type);
    Page* OpenPopup(std::type_index type, const GameEvent& gameEvent);

    template <typename T>
    T* GetPopup() const {
        return static_cast<T*>(GetPopup(std::type_index(typeid(T))));
    }
    // The open page of that type nearest the top, or null.
    Page* GetPopup(std::type_index type) const;
    Page* Top() const;
    std::vector<Page*> OpenPages() const;

    // Removes the page from the stack and destroys it after `delay` seconds (a negative delay
    // means its preCloseDelay). False when it is not on the stack.
    bool ClosePopup(Page* popup, double delay = -1);
    void CloseAllPopups(double delay = -1);
    // Closes the pages whose canForceClose is set.
    void CloseAllClosablePopup(double delay = -1);

    // The device back key: the top page's Back when its back button works.
    void HandleBackKey();

private:
    struct Entry {
        Page* page;
        std::type_index type;
        std::weak_ptr<void> life;
    };
    template <typename T>
    Template DefaultTemplate() {
        if constexpr (std::is_constructible_v<T, std::string>) {
            return [] { return std::unique_ptr<Page>(new T(ShortName(typeid(T)))); };
        } else {
            return nullptr;
        }
    }
    static std::string ShortName(const std::type_info& type);
    Page* Open(std::type_index type, Platform::Ui::Widget* parent, Template fallback);
    void PropagateOpening(const GameEvent& gameEvent);
    void Prune();
    void DestroyLater(Page* page, std::weak_ptr<void> life, double delay);

    std::vector<Entry> stack_;
    std::unordered_map<std::type_index, Template> templates_;
    Platform::Ui::Widget* canvas_ = nullptr;
    std::weak_ptr<void> canvasLife_;
    bool ownsCanvas_ = false;
    int backKeyHandle_ = 0;
};

}  // namespace Foundation
