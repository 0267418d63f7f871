/*
 * Turns the live meta screen into text and finds the widget that a path or label names. Printing
 * and searching both start from VisibleRoots, an ordered list of trees from front to back, so a
 * popup is printed and matched before the page under it. Nothing is cached: each call reads the
 * current scene, navigator, popup and overlay state again. The pointers handed out belong to those
 * screens and should be used before the screen changes.
 */
#include "app/ScreenPrinter.h"

#include <algorithm>
#include <sstream>

#include "app/AppBootstrap.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "meta/matchmaking/State_Main.h"
#include "meta/startup/SignupSigninFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/LoadingOverlay.h"
#include "ui/PagesHolderAndNavigator.h"

namespace App {

namespace {

using Platform::Ui::Widget;

// Indexed by currentPageIndex, so the order must follow the navigator's pages and there must be an
// entry for each index below PageCount.
const char* PageNames[] = {"SHOP", "SOCIAL", "HOME", "ACHIEVMENTS", "LEADERBOARD", "MATCHMAKINGINDEX"};

std::vector<Foundation::Page*> PopupsTopFirst() {
    std::vector<Foundation::Page*> pages;
    // Without a manager the list stays empty and the screen counts as having no popups. The
    // reversal puts the last page of OpenPages in front.
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) pages = popups->OpenPages();
    std::reverse(pages.begin(), pages.end());
    return pages;
}

Widget* ScenePage() {
    const auto& meta = CurrentMetaScene();
    // With a navigator the page index decides. An index without a case here gives null, and
    // VisibleRoots then lists no page tree. Without a navigator the sign-in flow's root is used,
    // if its object exists.
    if (meta.navigator) {
        const int i = PagesHolderAndNavigator::currentPageIndex;
        if (i == int(GamePages::HOME)) return meta.home;
        if (i == int(GamePages::MATCHMAKINGINDEX)) return meta.matchmaking;
        if (i == int(GamePages::LEADERBOARD)) return meta.leaderboard;
        return nullptr;
    }
    auto* go = Platform::GameObject::Find("MobileSignupAndSigninFlowHandler");
    auto* flow = go ? go->GetComponent<Features::LayerThree::SignupAndSigninFlow::MobileSignupAndSigninFlowHandler>() : nullptr;
    return flow ? &flow->Root() : nullptr;
}

// The text a button shows: its first visible text below it.
std::string Label(const Widget& w) {
    for (size_t i = 0; i < w.ChildCount(); ++i) {
        const Widget& c = w.Child(i);
        if (!c.ActiveSelf()) continue;
        if (auto* t = dynamic_cast<const Platform::Ui::Text*>(&c); t && !t->GetText().empty()) return t->GetText();
        // A nested button keeps its text to itself: a card holding a "Buy" button does not get
        // "Buy" as its own label.
        if (dynamic_cast<const Platform::Ui::Button*>(&c)) continue;
        if (auto s = Label(c); !s.empty()) return s;
    }
    return "";
}

template <class F>
void Walk(Widget& w, const F& visit) {
    // Parents are visited before their children, and an inactive widget ends its branch.
    // FindButton relies on this order for its first match.
    if (!w.ActiveSelf()) return;
    visit(w);
    for (size_t i = 0; i < w.ChildCount(); ++i) Walk(w.Child(i), visit);
}

void DescribeTree(Widget& root, std::ostream& out) {
    Walk(root, [&out](Widget& w) {
        // The walk goes on into a button's children, so its text shows in the brackets and again
        // on a text line of its own. Empty texts get no line, while an empty input field prints as
        // "".
        if (auto* b = dynamic_cast<Platform::Ui::Button*>(&w)) {
            out << "  button " << w.Path();
            if (auto label = Label(w); !label.empty()) out << " [" << label << "]";
            if (!b->CanReceiveClick()) out << " (disabled)";
            out << "\n";
        } else if (auto* f = dynamic_cast<Platform::Ui::InputField*>(&w)) {
            out << "  input " << w.Path() << " \"" << f->GetText() << "\"";
            if (!f->CanReceiveClick()) out << " (disabled)";
            out << "\n";
        } else if (auto* t = dynamic_cast<Platform::Ui::Text*>(&w); t && !t->GetText().empty()) {
            out << "  text " << w.Path() << " \"" << t->GetText() << "\"\n";
        }
    });
}

// A service or currency that cannot be found prints as a dash, so with neither service there the
// line reads "status: - | coins - | gems -".
std::string Status() {
    std::ostringstream s;
    std::string name;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        name = data->GetFieldOfType<Foundation::DataFields::ProfileName>().value;
    s << "status: " << (name.empty() ? "-" : name);
    auto wallet = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>();
    for (const char* currency : {"coin", "gem"}) {
        auto c = wallet ? wallet->RetrieveCurrencyWithReadAccess(currency) : std::nullopt;
        s << " | " << currency << "s " << (c ? std::to_string(c->amount) : std::string("-"));
    }
    return s.str();
}

// For a root at "a/shop", the path "a/shop" gives the root itself, "a/shop/buy" looks up "buy"
// below it, and plain "buy" is looked up as given. The slash in the prefix keeps "a/shop2/buy"
// from being cut as if it lay under "a/shop".
Widget* FindIn(Widget& root, const std::string& path) {
    if (path == root.Path()) return &root;
    const std::string prefix = root.Path() + "/";
    if (path.rfind(prefix, 0) == 0) return root.Find(path.substr(prefix.size()));
    return root.Find(path);
}

}  // namespace

std::string ScreenPrinter::PageName() {
    if (!CurrentMetaScene().navigator) return "";
    const int i = PagesHolderAndNavigator::currentPageIndex;
    // An index outside the table gives an empty name, the same as having no navigator, and
    // Describe then leaves out the page line.
    return i >= 0 && i < PagesHolderAndNavigator::PageCount ? PageNames[i] : "";
}

std::vector<Widget*> ScreenPrinter::VisibleRoots() {
    std::vector<Widget*> roots;
    // This order is the search order of FindButton and FindInput, so moving a line changes which
    // of two equal matches wins.
    for (auto* p : PopupsTopFirst()) roots.push_back(p);
    if (auto overlay = LoadingOverlay::Find(); overlay && overlay->IsShown()) roots.push_back(&overlay->Root());
    if (auto* page = ScenePage()) roots.push_back(page);
    if (auto* hud = CurrentMetaScene().hud; hud && hud->ActiveSelf()) roots.push_back(hud);
    return roots;
}

std::string ScreenPrinter::Signature() {
    // Made of names alone, such as "Main|HOME|Gift", so a text or a balance that changes inside a
    // page leaves it the same.
    std::string s = Platform::SceneManager::ActiveSceneName() + "|" + PageName();
    for (auto* p : PopupsTopFirst()) s += "|" + p->Name();
    return s;
}

std::string ScreenPrinter::Describe() {
    std::ostringstream out;
    out << "scene: " << Platform::SceneManager::ActiveSceneName() << "\n";
    if (auto page = PageName(); !page.empty()) out << "page: " << page << "\n";
    out << "popups:";
    const auto popups = PopupsTopFirst();
    if (popups.empty()) out << " none";
    for (auto* p : popups) out << " " << p->Name();
    out << "\n" << Status() << "\n";
    for (auto* root : VisibleRoots()) DescribeTree(*root, out);
    return out.str();
}

std::vector<std::string> ScreenPrinter::VisibleTexts() {
    std::vector<std::string> texts;
    for (auto* root : VisibleRoots())
        Walk(*root, [&texts](Widget& w) {
            // Empty texts are kept here, unlike in Describe.
            if (auto* t = dynamic_cast<Platform::Ui::Text*>(&w)) texts.push_back(t->GetText());
            if (auto* f = dynamic_cast<Platform::Ui::InputField*>(&w)) texts.push_back(f->GetText());
        });
    return texts;
}

Platform::Ui::Button* ScreenPrinter::FindButton(const std::string& pathOrText) {
    // A path is tried in all trees before any label, so a path match at the back wins over a label
    // match in front. Neither pass asks whether the button can be clicked, so a disabled one can
    // come back.
    const auto roots = VisibleRoots();
    for (auto* root : roots)
        if (auto* b = dynamic_cast<Platform::Ui::Button*>(FindIn(*root, pathOrText)); b && b->ActiveInHierarchy()) return b;
    for (auto* root : roots) {
        Platform::Ui::Button* found = nullptr;
        Walk(*root, [&](Widget& w) {
            auto* b = dynamic_cast<Platform::Ui::Button*>(&w);
            // Walk cannot be stopped early, so the test on found keeps the first match.
            if (!found && b && (Label(w) == pathOrText || w.Name() == pathOrText)) found = b;
        });
        if (found) return found;
    }
    return nullptr;
}

Platform::Ui::InputField* ScreenPrinter::FindInput(const std::string& path) {
    // A path that leads to some other kind of widget fails the cast, and the next tree is tried.
    for (auto* root : VisibleRoots())
        if (auto* f = dynamic_cast<Platform::Ui::InputField*>(FindIn(*root, path)); f && f->ActiveInHierarchy()) return f;
    return nullptr;
}

}  // namespace App
