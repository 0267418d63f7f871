/*
 * Checks the popups of the policy rounds: discarding and enacting cards, vetoes, party
 * announcements, the election and the chancellor prompt, plus reading their configs from JSON. The
 * fixture supplies the sprite tables and records what the popups send through their callbacks. A
 * choice popup has two moments that the tests keep apart: the tap, which stores or sends the
 * choice, and the close, which hands the result to the stop callback. Between two popups the tests
 * let the clock run or close everything, so that the first is gone when the next one opens.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "match/screen/popups/PolicyAnnouncementPopups.h"
#include "match/screen/popups/PolicyCardChoicePopup.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "tests/server/UiKitFixture.h"
#include "ui/ToastController.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::PolicyCardModel;
using BoardGame::Logic::PolicySelection;
using BoardGame::Logic::VetoState;

namespace {

// Holds the configs and the recorded calls for the tests below. The callbacks made in Open capture
// this and write into the members, so stops has to be cleared where a test counts calls case by
// case.
class PolicyPopups : public TestSupport::UiKitTest {
protected:
    // The base fixture is set up first. The toast controller is not passed to the popups, so it
    // has to be registered before a button press needs it.
    void SetUp() override {
        UiKitTest::SetUp();
        toasts = std::make_shared<ToastController>();
        Foundation::ServiceLocator::Register(toasts);
        cards.uiCardConfig = {{PartyType::Fascist, "fascist.png"}, {PartyType::Liberal, "liberal.png"}};
        parties.partyUIData = {{PartyType::Fascist, "f.png", "فاشیست"}, {PartyType::Liberal, "l.png", "لیبرال"}};
        election.data = {{ElectionCardType::yes, "yes.png"}, {ElectionCardType::no, "no.png"}};
    }
    // Opens a card choice popup whose clock stays at 30 s, so it does not run out while a test
    // advances time. Every stop call is kept with its selection and its stop-now flag.
    template <class P>
    P* Open(PolicySelection selection) {
        auto* popup = popups->OpenPopup<P>();
        popup->Setup(
            selection, cards, [this](const std::any& a, bool now) { stops.emplace_back(std::any_cast<PolicySelection>(a), now); },
            [this](const std::any&) { ++timeOutData; }, [] { return 30L; });
        return popup;
    }
    // Keeps the order of the cards, so comparing ids also checks the order of the list.
    static std::vector<int> Ids(const std::vector<PolicyCardModel>& list) {
        std::vector<int> ids;
        for (const auto& c : list) ids.push_back(c.Id);
        return ids;
    }
    // Ids 1 to 3 are fascist, liberal, fascist: the middle card is the one that differs, which
    // makes a mixed-up index visible. The other two constructor arguments are empty.
    static PolicySelection Three() {
        return PolicySelection({{1, PartyType::Fascist}, {2, PartyType::Liberal}, {3, PartyType::Fascist}}, {}, {});
    }

    std::shared_ptr<ToastController> toasts;
    PolicyCardUiConfig cards;
    PartyUIGroupConfig parties;
    ElectionCardUiConfig election;
    std::vector<std::pair<PolicySelection, bool>> stops;
    int timeOutData = 0;
};

// Without a tapped card there is nothing to confirm, so the press may only warn: the popup stays
// and the stop callback is not called.
TEST_F(PolicyPopups, ConfirmBeforeATapShowsTheToastAndStaysOpen) {
    auto* popup = Open<Popup_PresidentDiscardCard>(Three());
    EXPECT_EQ(popup->Cards()[1]->cardImage().spriteId, "liberal.png");
    popup->AcceptButton().Click();
    EXPECT_EQ(toasts->TopToast().GetText(), PopupsStaticTexts::PresidentDiscardCardToastMessage);
    EXPECT_EQ(popups->GetPopup<Popup_PresidentDiscardCard>(), popup);
    EXPECT_TRUE(stops.empty());
}

// A tap means the opposite for the two roles: the president's card is thrown away and the others
// are passed on, while the chancellor's card is enacted and the other is thrown away.
TEST_F(PolicyPopups, TapsSortTheCardsByIdAndConfirmLeavesWithoutStopNow) {
    struct Case {
        bool president;
        PolicySelection given;
        // A position in Cards(), not a card id.
        size_t tap;
        std::vector<int> selected, discarded;
    };
    // The president taps position 1, id 2, which is discarded and leaves 1 and 3. The chancellor
    // taps position 1, id 5, which is selected and leaves 4 to be discarded.
    const Case cases[] = {
        {true, Three(), 1, {1, 3}, {2}},
        {false, PolicySelection({{4, PartyType::Liberal}, {5, PartyType::Fascist}}, {}, {}), 1, {5}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.president ? "president" : "chancellor");
        stops.clear();
        // The two branches have different popup types, so one is cast to the common base to give
        // the conditional expression a single type.
        PolicyCardChoicePopup* popup = c.president
                                           ? static_cast<PolicyCardChoicePopup*>(Open<Popup_PresidentDiscardCard>(c.given))
                                           : Open<Popup_WaitForChancellorEnactPollicyCard>(c.given);
        // A first tap on another card, then the real one: the lists are rebuilt each time.
        popup->Cards()[0]->selectButton().Click();
        popup->Cards()[c.tap]->selectButton().Click();
        // The earlier tap on card 0 must leave no trace: had the lists been added to, its id would
        // still be on the wrong side.
        EXPECT_EQ(Ids(popup->Selection().selectedCards), c.selected);
        EXPECT_EQ(Ids(popup->Selection().discardedCards), c.discarded);
        EXPECT_TRUE(popup->Cards()[c.tap]->selectIndicatorImage().ActiveSelf());
        EXPECT_EQ(popup->Cards()[c.tap]->selectIndicatorImage().spriteId, c.president ? "discardLaw" : "approveLaw");
        EXPECT_TRUE(stops.empty());  // only stored until the confirm
        popup->AcceptButton().Click();
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_FALSE(stops[0].second);  // the host gets it when the step's time is over
        EXPECT_EQ(Ids(stops[0].first.discardedCards), c.discarded);
        popup->CloseByManager();  // a second close sends nothing more
        EXPECT_EQ(stops.size(), 1u);
        // Lets the closing finish before the next case opens its popup.
        Advance(1);
    }
}

// Follows the veto through both popups: the chancellor asks for it, then the president confirms or
// declines. None of these presses needs a tapped card.
TEST_F(PolicyPopups, VetoRequestAndTheAnswerToIt) {
    auto asked = Three();
    // Makes the request button appear. The state is left alone, so the chancellor sees no decline
    // button.
    asked.vetoInfo.isAbilityActive = true;
    auto* chancellor = Open<Popup_WaitForChancellorEnactPollicyCard>(asked);
    EXPECT_TRUE(chancellor->VetoRequestButton().ActiveSelf());
    EXPECT_FALSE(chancellor->DeclineButton().ActiveSelf());
    // The request ends the choice by itself: the stop callback is called at the press, without the
    // confirm button.
    chancellor->VetoRequestButton().Click();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].first.vetoInfo.state, VetoState::Requested);
    Advance(1);

    for (bool accept : {true, false}) {
        stops.clear();
        auto requested = Three();
        // This state turns the president's card popup into a yes-or-no question: the title
        // changes, the card background is hidden and a decline button appears.
        requested.vetoInfo.state = VetoState::Requested;
        auto* president = Open<Popup_PresidentDiscardCard>(requested);
        EXPECT_TRUE(president->DeclineButton().ActiveSelf());
        EXPECT_FALSE(president->VetoRequestButton().ActiveSelf());
        EXPECT_EQ(president->Title().GetText(), PolicyCardChoicePopup::VetoTitle);
        EXPECT_FALSE(president->CardBackground().ActiveSelf());
        (accept ? president->AcceptButton() : president->DeclineButton()).Click();
        ASSERT_EQ(stops.size(), 1u);
        // The accept button now answers the veto, so it goes through without the toast that an
        // untapped card choice would show.
        EXPECT_EQ(stops[0].first.vetoInfo.state, accept ? VetoState::Confirmed : VetoState::Declined);
        Advance(1);
    }
}

TEST_F(PolicyPopups, PartyAnnouncementsAndTheMissingParty) {
    auto* toPresident = popups->OpenPopup<Popup_AnnouncePlayerPartyGroupToPresident>();
    // The same popup is set up three times in a row, so each Setup has to undo the one before: the
    // image hidden for NoN must come back for a real party.
    toPresident->Setup(parties, 2, PartyType::NoN, nullptr);
    EXPECT_FALSE(toPresident->Image().ActiveSelf());
    toPresident->Setup(parties, 2, PartyType::Liberal, nullptr);
    EXPECT_TRUE(toPresident->Image().ActiveSelf());
    EXPECT_EQ(toPresident->Image().spriteId, "l.png");
    // Seat 2 is announced as number 3.
    EXPECT_EQ(toPresident->Text().GetText(), "شماره 3 در حزب لیبرال فعالیت می کند.");
    // A negative seat means the president picked nobody, which has its own text instead of one
    // with a number.
    toPresident->Setup(parties, -1, PartyType::NoN, nullptr);
    EXPECT_EQ(toPresident->Text().GetText(), PopupsStaticTexts::AnnouncePresidentDidNotSelectAnyPlayer);

    // The announcement to all shows the seat number as given.
    auto* all = popups->OpenPopup<Popup_AnnouncePlayerPartyGroup>();
    all->Setup(parties, 3, PartyType::Fascist);
    EXPECT_EQ(all->Text().GetText(), " رییس جمهور حزب شماره ی 3 را فاشیست اعلام  کرد.");
    // With no party the sentence changes to say that nothing was announced; the seat number stays
    // in it.
    all->Setup(parties, 3, PartyType::NoN);
    EXPECT_EQ(all->Text().GetText(), " رییس جمهور حزب شماره ی 3 را اعلام  نکرد.");
}

TEST_F(PolicyPopups, ElectionResultImageAndTextFollowTheFailedFlag) {
    BoardGame::Logic::PopupDynamicTextsConfig texts;
    // The vote count replaces {0}, so 4 gives the text expected below.
    texts.AnnounceElectionResult = "رای {0}";
    texts.electionWasSuccessful = "موفق";
    texts.electionWasFailed = "ناموفق";
    for (bool failed : {false, true}) {
        auto* popup = popups->OpenPopup<Popup_AnnounceElectionResult>();
        // The flag says failed, not successful: false must give the yes image and the success
        // text.
        popup->Setup(nullptr, nullptr, texts, failed, 4, election);
        EXPECT_EQ(popup->Text().GetText(), "رای 4");
        EXPECT_EQ(popup->Image().spriteId, failed ? "no.png" : "yes.png");
        EXPECT_EQ(popup->ResultText().GetText(), failed ? "ناموفق" : "موفق");
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

// The vote has two ways out: sent gets a value at the click on a button, stopped gets one when the
// popup closes. A player who does nothing counts as yes at the close, but no click is reported.
TEST_F(PolicyPopups, ElectionVoteIsYesUntilChosenAndSentAtTheClick) {
    std::vector<bool> sent, stopped;
    auto open = [&] {
        auto* popup = popups->OpenPopup<Popup_WaitForElection>();
        popup->Setup(election, [&](bool v) { sent.push_back(v); }, nullptr,
                     [&](const std::any& a, bool now) {
                         // The close must not ask for the step to stop now, whether or not a vote
                         // was cast.
                         EXPECT_FALSE(now);
                         stopped.push_back(std::any_cast<bool>(a));
                     });
        return popup;
    };
    auto* popup = open();
    EXPECT_EQ(popup->YesButton().Find<Platform::Ui::Image>("Image")->spriteId, "yes.png");
    // Closed without a click, so the default of yes reaches the stop callback while sent stays
    // empty.
    popup->CloseByManager();
    EXPECT_EQ(stopped, std::vector<bool>{true});
    EXPECT_TRUE(sent.empty());
    Advance(1);

    popup = open();
    // The click sends false at once and marks the button but leaves the popup open; the later
    // close repeats the same vote.
    popup->NoButton().Click();
    EXPECT_EQ(sent, std::vector<bool>{false});
    EXPECT_TRUE(popup->NoButton().Find("Indicator")->ActiveSelf());
    popup->CloseByManager();
    EXPECT_EQ(stopped, (std::vector<bool>{true, false}));
}

TEST_F(PolicyPopups, PartyChoiceAndChancellorPrompt) {
    std::vector<PartyType> stored;
    auto* choice = popups->OpenPopup<Popup_PresidentSelectPlayerPartyGroup>();
    // Starts as the party that is not tapped, so the check after the close fails if the callback
    // was not called.
    PartyType stoppedWith = PartyType::Liberal;
    choice->Setup(parties, [&](const std::any& a, bool) { stoppedWith = std::any_cast<PartyType>(a); },
                  [&](const std::any& a) { stored.push_back(std::any_cast<PartyType>(a)); }, [] { return 9L; });
    ASSERT_EQ(choice->Parties().size(), 2u);
    // Rows follow the order of partyUIData, which puts the fascist party first. The tap stores the
    // choice right away; PopupClose then passes the same party to the stop callback.
    choice->Parties()[0]->button().Click();
    EXPECT_TRUE(choice->Parties()[0]->indicator().ActiveSelf());
    EXPECT_FALSE(choice->Parties()[1]->indicator().ActiveSelf());
    EXPECT_EQ(stored, std::vector<PartyType>{PartyType::Fascist});
    choice->PopupClose();
    EXPECT_EQ(stoppedWith, PartyType::Fascist);

    int chosen = -1;
    auto* prompt = popups->OpenPopup<Popup_ChancellorCandidate>();
    // The popup asks this function again at each press, so changing chosen is enough: -1 brings
    // the toast and keeps it open, 4 lets it close.
    prompt->Setup([&] { return chosen; });
    prompt->Button().Click();
    EXPECT_EQ(toasts->TopToast().GetText(), PopupsStaticTexts::ChancellerCandidateToastMessage);
    EXPECT_EQ(popups->GetPopup<Popup_ChancellorCandidate>(), prompt);
    chosen = 4;
    prompt->Button().Click();
    EXPECT_EQ(popups->GetPopup<Popup_ChancellorCandidate>(), nullptr);
}

// One bad entry must not cost the whole config: the type "x" is a string instead of a number and
// is dropped, leaving two of the three entries.
TEST_F(PolicyPopups, ConfigsReadFromJsonAndSkipBadEntries) {
    auto j = Foundation::Json::parse(R"({"uiCardConfig":[{"type":0,"cardTexture":"f"},{"type":"x"},{"type":1,"cardTexture":"l"}],
                                        "backTexture":"back"})");
    auto config = PolicyCardUiConfig::FromJson(j);
    ASSERT_EQ(config.uiCardConfig.size(), 2u);
    EXPECT_EQ(config.backTexture, "back");
    // The list form keeps one result per card, with an empty string for a party that has no
    // texture, so positions still match the cards. The single form returns an empty optional
    // instead.
    EXPECT_EQ(config.GetLawCardUiStruct({{1, PartyType::Liberal}, {2, PartyType::NoN}}),
              (std::vector<std::string>{"l", ""}));
    EXPECT_FALSE(config.GetLawCardUiStruct(PartyType::NoN).has_value());
    // An array instead of the expected object yields an empty config rather than an exception.
    EXPECT_TRUE(PartyUIGroupConfig::FromJson(Foundation::Json::array()).partyUIData.empty());
}

}  // namespace
