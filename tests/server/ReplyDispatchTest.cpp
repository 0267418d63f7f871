/*
 * Drives RunReplyDispatch with byte strings that stand for a series of server answers and checks
 * the result it hands back. An input is one flag byte followed by answers in the layout Answer
 * writes. One test builds series with known outcomes and compares the counts of successes,
 * failures and sends. The other takes seed files, mutates them at random and asks only that no
 * violation is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "servers/mainserver/MainServer.h"
#include "tests/server/ReplyDispatchHarness.h"

using TestSupport::RunReplyDispatch;

namespace {

using Bytes = std::vector<uint8_t>;

// Bits that are OR-ed into the first byte of an input, so the values must stay distinct powers of
// two: HandleError | WithRefresher | Renews gives 1 + 2 + 4 = 7.
enum Flag : uint8_t { HandleError = 1, WithRefresher = 2, Renews = 4, WithToken = 8, Throws = 16 };
enum Kind : uint8_t { Ok = 0, Status = 1, Connect = 2, Timeout = 3 };

// Appends one answer: the kind, the status in two bytes with the high byte first, the body length
// in two bytes likewise, then the body. Status 401 is 0x0191 and goes out as 0x01, 0x91. The
// length field holds at most 65535, so a body must not be longer than that.
void Answer(Bytes& b, uint8_t kind, int status, const std::string& body) {
    b.push_back(kind);
    b.push_back(uint8_t(status >> 8));
    b.push_back(uint8_t(status));
    b.push_back(uint8_t(body.size() >> 8));
    b.push_back(uint8_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

class ReplyDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("pv-reply-dispatch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Platform::SetDataFolder(dir_);
        Platform::ResetDefaultStores();
    }
    void TearDown() override {
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

}  // namespace

// The harness's own verdicts on inputs whose outcome is known, so that a harness that accepted
// everything would show here.
TEST_F(ReplyDispatch, KnownSeriesEndAsTheDispatchDefines) {
    // Taken from the server's own function, so the table follows its wording without a copy here.
    const std::string access = Servers::MainServer::MainServer::TokenNotValidBody("access");
    struct Case {
        std::string name;
        uint8_t flags;
        std::vector<std::tuple<uint8_t, int, std::string>> answers;
        int succeeded, failed, sends;
    };
    // A second send is expected only where both WithRefresher and Renews are set. A second refusal
    // after renewal ends the series at two sends, so renewal is not repeated. A success callback
    // that throws still counts as a success.
    const Case cases[] = {
        {"success", HandleError, {{Ok, 200, "{\"a\":1}"}}, 1, 0, 1},
        {"no content", HandleError, {{Ok, 204, ""}}, 1, 0, 1},
        {"access expired, renewed, sent again", HandleError | WithRefresher | Renews,
         {{Status, 401, access}, {Ok, 200, "{}"}}, 1, 0, 2},
        {"access expired, refresh fails", HandleError | WithRefresher, {{Status, 401, access}}, 0, 1, 1},
        {"access expired, no refresher", HandleError, {{Status, 401, access}}, 0, 1, 1},
        {"refused again after renewal", WithRefresher | Renews, {{Status, 401, access}, {Status, 401, access}}, 0, 1, 2},
        {"malformed success", HandleError, {{Ok, 200, "{\"a\":"}}, 0, 1, 1},
        {"throwing success callback", HandleError | Throws, {{Ok, 200, "{}"}}, 1, 0, 1},
        {"unreachable", HandleError, {{Connect, 0, ""}}, 0, 1, 1},
        {"no answers at all: time-out", HandleError, {}, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces matter: they make a vector holding the one flag byte, while parentheses would
        // make that many zero bytes.
        Bytes input{c.flags};
        for (const auto& [kind, status, body] : c.answers) Answer(input, kind, status, body);
        auto r = RunReplyDispatch(input.data(), input.size());
        EXPECT_EQ(r.violation, "");
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_EQ(r.sends, c.sends);
    }
}

TEST_F(ReplyDispatch, SeedsAndRandomSeriesKeepTheContract) {
    Platform::Debug::SetStderrSink(false);
    std::vector<Bytes> inputs;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PARDAVEL_SOURCE_DIR) / "tests/fuzz/seeds/main_server_reply")) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_GE(inputs.size(), 5u);
    // Random mutations of the seeds: flipped, cut and spliced bytes.
    std::mt19937 rng(20261231);
    // Fixed before the loop appends to the list, so each mutation starts from a seed and not from
    // an earlier mutation.
    const size_t seedCount = inputs.size();
    for (int i = 0; i < 1500; ++i) {
        Bytes b = inputs[rng() % seedCount];
        int edits = 1 + int(rng() % 4);
        // A cut can leave nothing, and the modulo by b.size() below needs at least one byte, hence
        // the check before each edit.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            switch (rng() % 3) {
                case 0: b[rng() % b.size()] = uint8_t(rng()); break;
                // The new size is always smaller than the old: 10 bytes become 0 to 9.
                case 1: b.resize(rng() % b.size()); break;
                default: {
                    const Bytes& other = inputs[rng() % seedCount];
                    // Adds the tail of a seed from a random offset. The offset stays below the
                    // size, so at least one byte is added.
                    if (!other.empty()) b.insert(b.end(), other.begin() + long(rng() % other.size()), other.end());
                }
            }
        }
        inputs.push_back(std::move(b));
    }
    // The seeds stand at the front of the list, so they run unchanged before their mutations.
    for (const auto& input : inputs) {
        auto r = RunReplyDispatch(input.data(), input.size());
        // The outcome of random bytes is not known beforehand, so the counts are not compared
        // here.
        ASSERT_EQ(r.violation, "") << "input of " << input.size() << " bytes";
    }
    Platform::Debug::SetStderrSink(true);
}
