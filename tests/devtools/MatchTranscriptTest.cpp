/*
 * Feeds MatchTranscript the JSON text of match steps and compares the English it produces.
 * Describe() is tested alone, one text to one line, while Add() is tested on sequences, where a
 * line can depend on earlier steps. Lines() then gives the day-stamped lines, and WinPath() names
 * how a finished match was won, judged from the recorded steps together with the final one. Player
 * ids in the texts count from 0 and seats in the lines from 1, so id 2 reads as seat 3.
 */
#include <gtest/gtest.h>

#include "devtools/MatchTranscript.h"

using Devtools::MatchTranscript;

// One row per kind of step, then rows with silent, mistyped and broken input. Describe() keeps no
// state between the rows.
TEST(MatchTranscript, DescribesStepsFromTheirCommandTexts)
{
    struct Case {
        const char* text;
        // The expected line without the day, which Add() puts in front. Empty means that the step
        // leaves no line.
        const char* line;
    };
    // An id of -1, or one that cannot be read as a number, becomes "nobody", while the string "2"
    // is accepted as a number. The two vote counts differ in form. In opCode 6 the list holds a
    // flag per voter, so [0,1,1] means ids 1 and 2 voted: seats 2 and 3. In opCode 9 it holds the
    // voters' ids, so [0,3] means seats 1 and 4. For the mayor, abilityUsed is looked at first:
    // with false the vote stands, with true and -1 it is cancelled.
    const Case cases[] = {
        {R"({"commandNumber":3,"opCode":50,"dayNumber":0,"presidentId":2})", "president: seat 3"},
        {R"({"opCode":13,"dayNumber":0,"candidateChancellorId":0,
             "votes":[{"PlayerId":1,"IsYes":true},{"PlayerId":2,"IsYes":false},{"PlayerId":3,"IsYes":true}]})",
         "vote on seat 1: yes seat 2, seat 4; no seat 3"},
        {R"({"opCode":38,"cards":{"allCards":[{"Id":4,"LawType":1},{"Id":5,"LawType":0}],
             "selectedCards":[{"Id":4,"LawType":1}],"discardedCards":[{"Id":5,"LawType":0}]}})",
         "enacted: 1 liberal policy"},
        {R"({"opCode":63,"playerId":"2"})", "seat 3 reserves a speaking turn"},
        {R"({"opCode":79,"selectedChancellor":-1,"presidentId":0})", "the candidate stays"},
        {R"({"opCode":53,"presidentId":0,"policySelection":{"discardedCards":[{"Id":1,"LawType":0}]}})",
         "the president seat 1 discards 1 fascist"},
        {R"({"opCode":72,"presidentId":1,"chancellorId":-1})", "the election failed"},
        {R"({"opCode":6,"playersAndVotes":{"2":[0,1,1],"4":[0,0,0]},"inDefencePlayerIds":[2]})",
         "first vote: seat 3 2 (seat 2, seat 3); seat 5 0; defending: seat 3"},
        {R"({"opCode":9,"canIShowTheResults":false,"finalVotes":{"1":[0,3],"4":[2]},"exitPlayers":[1]})",
         "final vote: seat 2 2 (seat 1, seat 4); seat 5 1 (seat 3); leaving: seat 2"},
        {R"({"opCode":7,"voteData":{"Item1":3,"Item2":-1}})", "seat 4 votes to send out nobody"},
        {R"({"opCode":23,"mayorAction":{"abilityUsed":true,"selectedId":2}})", "the mayor sends out seat 3"},
        {R"({"opCode":23,"mayorAction":{"abilityUsed":true,"selectedId":-1}})", "the mayor cancels the vote"},
        {R"({"opCode":23,"mayorAction":{"abilityUsed":false,"selectedId":-1}})", "the mayor lets the vote stand"},
        {R"({"opCode":24,"dayNumber":2,"dayAnnouncementData":{"lastNightKilledIds":[4],"silencedId":-1}})",
         "day 2 begins; killed last night: seat 5"},
        // Waits and syncs add nothing; damaged or odd texts add nothing and do not throw.
        {R"({"opCode":51,"presidentId":1})", ""},
        {R"({"opCode":50,"presidentId":"two"})", "president: nobody"},
        {R"({"opCode":13,"votes":7})", "vote on nobody: yes nobody; no nobody"},
        {"not json", ""},
        {"[1,2]", ""},
    };
    // The step's text is printed on a mismatch, since the rows have no names.
    for (const auto& c : cases) EXPECT_EQ(MatchTranscript::Describe(c.text), c.line) << c.text;
}

// Three steps give two lines, as opCode 31 is silent. The day comes from each step's own
// dayNumber, so the prefix changes from 1 to 2 without a separate step to announce it.
TEST(MatchTranscript, LinesCarryTheDayAndSkipSilentSteps)
{
    MatchTranscript t;
    t.Add(R"({"opCode":29,"dayNumber":1,"inGamePlayerIds":[0,1,2]})");
    t.Add(R"({"opCode":31,"dayNumber":1})");
    t.Add(R"({"opCode":2,"dayNumber":2,"currentSpeakerId":0})");
    ASSERT_EQ(t.Lines().size(), 2u);
    EXPECT_EQ(t.Lines()[0], "[day 1] night falls on seat 1, seat 2, seat 3");
    EXPECT_EQ(t.Lines()[1], "[day 2] seat 1 speaks");
}

// The result step, opCode 72, has a valid chancellorId on both days, so the transcript must
// remember the vote before it. On day 1 one yes against one no is a tie and fails; on day 2 two
// against one elects id 3, seat 4.
TEST(MatchTranscript, ElectionsAndTheDieHardReadAsWhatHappened)
{
    MatchTranscript t;
    // The cabinet result names the candidate whether or not the votes elected him.
    t.Add(R"({"opCode":13,"dayNumber":1,"candidateChancellorId":2,
              "votes":[{"PlayerId":0,"IsYes":true},{"PlayerId":1,"IsYes":false}]})");
    t.Add(R"({"opCode":72,"dayNumber":1,"presidentId":0,"chancellorId":2})");
    t.Add(R"({"opCode":13,"dayNumber":2,"candidateChancellorId":3,
              "votes":[{"PlayerId":0,"IsYes":true},{"PlayerId":1,"IsYes":true},{"PlayerId":2,"IsYes":false}]})");
    t.Add(R"({"opCode":72,"dayNumber":2,"presidentId":1,"chancellorId":3})");
    // For this role selectedId is a yes or no and not a player: 1 asks for the roles, 0 asks
    // nothing.
    t.Add(R"({"opCode":28,"dayNumber":2,"roleActionsData":{"selectorId":4,"role":2,"selectedId":1}})");
    t.Add(R"({"opCode":28,"dayNumber":3,"roleActionsData":{"selectorId":4,"role":2,"selectedId":0}})");
    ASSERT_EQ(t.Lines().size(), 6u);
    EXPECT_EQ(t.Lines()[1], "[day 1] the election failed");
    EXPECT_EQ(t.Lines()[3], "[day 2] government elected: president seat 2, chancellor seat 4");
    EXPECT_EQ(t.Lines()[4], "[day 2] night: die-hard seat 5 asks for the roles out of the game");
    EXPECT_EQ(t.Lines()[5], "[day 3] night: die-hard seat 5 asks nothing");
}

TEST(MatchTranscript, TheEndNamesHowTheMatchWasWon)
{
    // The position in playerRoles is the player's id. In the cases below id 2 is the leader and id
    // 1 the radical, which is why the same execution step gives two different paths.
    const std::string policyRoles = R"({"opCode":1,"playerRoles":[14,15,16,14,17]})";
    // Id 5 is the last killer here: voting him out or shooting him lets the town win.
    const std::string nightRoles = R"({"opCode":1,"playerRoles":[3,4,5,4,7,1]})";
    // A single yes with no vote against is enough to elect, and no result step has to follow.
    const std::string electedLeader = R"({"opCode":13,"candidateChancellorId":2,"votes":[{"PlayerId":0,"IsYes":true}]})";
    struct Case {
        std::vector<std::string> texts;
        std::string path;
    };
    // The same closing steps can lead to different paths. A morning that reports id 2 killed,
    // followed by isKovraWon 1, is a "night kill"; if a player was sent out first and then took a
    // shot at id 2, it is the "final shot". A filled board counts for either winner. The last case
    // has no opCode 41, so the match is not over and the path stays empty, although the leader was
    // elected.
    const std::vector<Case> cases = {
        {{policyRoles, electedLeader, R"({"opCode":41,"isKovraWon":1})"}, "leader elected in the zone"},
        {{policyRoles, R"({"opCode":38})", R"({"opCode":75})", R"({"opCode":41,"isKovraWon":1})"}, "board full"},
        {{policyRoles, R"({"opCode":38})", R"({"opCode":41,"isKovraWon":0})"}, "board full"},
        {{policyRoles, R"({"opCode":55,"executedPlayerId":2})", R"({"opCode":41,"isKovraWon":0})"}, "leader executed"},
        {{policyRoles, R"({"opCode":55,"executedPlayerId":1})", R"({"opCode":41,"isKovraWon":2})"}, "radical executed"},
        {{nightRoles, R"({"opCode":14,"exitPlayerId":5})", R"({"opCode":41,"isKovraWon":0})"}, "day vote"},
        // The last killer voted out shoots once more; the town still won by the vote.
        {{nightRoles, R"({"opCode":14,"exitPlayerId":5})", R"({"opCode":26,"exitPlayerId":5})",
          R"({"opCode":28,"roleActionsData":{"role":12,"selectedId":2}})",
          R"({"opCode":24,"dayAnnouncementData":{"lastNightKilledIds":[2]}})", R"({"opCode":41,"isKovraWon":0})"},
         "day vote"},
        {{nightRoles, R"({"opCode":24,"dayAnnouncementData":{"lastNightKilledIds":[2]}})", R"({"opCode":41,"isKovraWon":1})"},
         "night kill"},
        {{nightRoles, R"({"opCode":26,"exitPlayerId":0})", R"({"opCode":28,"roleActionsData":{"role":12,"selectedId":2}})",
          R"({"opCode":24,"dayAnnouncementData":{"lastNightKilledIds":[2]}})", R"({"opCode":41,"isKovraWon":1})"},
         "final shot"},
        // The same night the professional shot the last killer: the town won by that shot.
        {{nightRoles, R"({"opCode":28,"roleActionsData":{"role":12,"selectedId":4}})",
          R"({"opCode":24,"dayAnnouncementData":{"lastNightKilledIds":[4,5]}})", R"({"opCode":41,"isKovraWon":0})"},
         "night kill"},
        {{nightRoles, R"({"opCode":37,"alonePlayer":2})", R"({"opCode":41,"isKovraWon":1})"}, "handshake"},
        {{policyRoles, electedLeader}, ""},
    };
    for (const auto& c : cases) {
        // A fresh transcript for each case, as the path depends on all the steps added so far.
        MatchTranscript t;
        for (const auto& text : c.texts) t.Add(text);
        // The second text labels a failure, because the first is one of two shared role lists.
        // Each case has at least two texts.
        EXPECT_EQ(t.WinPath(), c.path) << c.texts[1];
    }
}
