/*
 * Exercises a process-wide registry that hands out shared services by concrete type, by interface
 * or by agent id. The registry is static, so the fixture empties it before and after each test;
 * the exact counts checked here rely on starting from zero entries. The small local types cover
 * the lookup cases: a second base class, an agent id held as a field or given by a method, and a
 * type with no base at all.
 */
#include "foundation/ServiceLocator.h"

#include <gtest/gtest.h>

using namespace Foundation;

namespace {

class IVoiceTurns {
public:
    virtual ~IVoiceTurns() = default;
    virtual int Turn() const = 0;
};

// IVoiceTurns is the second base and has no tie to IService, so finding this object by that
// interface has to go across the class, not up one chain.
class VoiceTurns : public IService, public IVoiceTurns {
public:
    explicit VoiceTurns(std::string id) : AgentId(std::move(id)) {}
    int Turn() const override { return 1; }
    std::string AgentId;
};

class Plain {
public:
    int value = 0;
};

// Gives its agent id through a method and as an int, where VoiceTurns has a string field;
// FindByAgentId must accept both forms.
class WithAgentMethod : public IService {
public:
    explicit WithAgentMethod(int id) : id_(id) {}
    int AgentId() const { return id_; }

private:
    int id_;
};

class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceLocator::Clear(); }
    void TearDown() override { ServiceLocator::Clear(); }
};

}  // namespace

TEST_F(LocatorTest, FindsByInterfaceInRegistrationOrderAndPicksByAgent) {
    auto host = std::make_shared<VoiceTurns>("host");
    auto bot = std::make_shared<VoiceTurns>("bot-1");
    ServiceLocator::Register(host);
    ServiceLocator::Register(bot);

    EXPECT_EQ(ServiceLocator::Find<VoiceTurns>(), host);
    // The host was registered before the bot, so it wins. The cast moves the pointer to the
    // IVoiceTurns part, whose address can differ from that of the whole object.
    EXPECT_EQ(ServiceLocator::Find<IVoiceTurns>().get(), static_cast<IVoiceTurns*>(host.get()));
    ASSERT_EQ(ServiceLocator::FindAll<IVoiceTurns>().size(), 2u);
    EXPECT_EQ(ServiceLocator::FindByAgentId<VoiceTurns>(std::string("bot-1")), bot);
    EXPECT_EQ(ServiceLocator::FindByAgentId<VoiceTurns>(std::string("nobody")), nullptr);

    auto a = std::make_shared<WithAgentMethod>(7);
    ServiceLocator::Register(a);
    EXPECT_EQ(ServiceLocator::FindByAgentId<WithAgentMethod>(7), a);
}

TEST_F(LocatorTest, MissingServiceThrowsNamedErrorAndTryFindGivesNull) {
    EXPECT_EQ(ServiceLocator::TryFind<Plain>(), nullptr);
    try {
        ServiceLocator::Find<Plain>();
        FAIL() << "expected an exception";
    } catch (const ServiceNotFoundException& e) {
        // The whole text is compared, so renaming Plain or moving it to another namespace changes
        // the expected message.
        EXPECT_STREQ(e.what(), "Service of type '(anonymous namespace)::Plain' could not be found.");
    }
}

TEST_F(LocatorTest, DuplicatesAreKeptAndUnRegisterRemovesThemAll) {
    auto turns = std::make_shared<VoiceTurns>("host");
    // Watches the object without owning it, so the check after the reset shows whether the locator
    // still holds a reference.
    std::weak_ptr<VoiceTurns> watch = turns;
    ServiceLocator::Register(turns);
    ServiceLocator::Register(turns);
    auto plain = std::make_shared<Plain>();
    ServiceLocator::Register(plain);
    EXPECT_EQ(ServiceLocator::FindAll<VoiceTurns>().size(), 2u);

    // Through the interface: both copies go, the unrelated entry stays.
    EXPECT_EQ(ServiceLocator::UnRegister<IVoiceTurns>(), 2u);
    EXPECT_EQ(ServiceLocator::TryFind<VoiceTurns>(), nullptr);
    EXPECT_EQ(ServiceLocator::Find<Plain>(), plain);
    turns.reset();
    EXPECT_TRUE(watch.expired()) << "the locator must not keep an unregistered service alive";

    EXPECT_EQ(ServiceLocator::UnRegister(std::type_index(typeid(Plain))), 1u);
    EXPECT_EQ(ServiceLocator::Count(), 0u);
}

TEST_F(LocatorTest, UnownedAndByInstanceAndNonGenericFind) {
    Plain local;
    ServiceLocator::RegisterUnowned(&local);
    EXPECT_EQ(ServiceLocator::Find<Plain>().get(), &local);
    EXPECT_EQ(ServiceLocator::Find(std::type_index(typeid(Plain))).get(), &local);
    // Removed while the local is still alive, since the locator does not own it.
    EXPECT_EQ(ServiceLocator::UnRegisterInstance(&local), 1u);

    auto turns = std::make_shared<VoiceTurns>("x");
    ServiceLocator::Register(turns);
    // An interface pointer may hold another address than the registered one, yet it must still
    // match that single entry.
    const IVoiceTurns* asInterface = turns.get();
    EXPECT_EQ(ServiceLocator::UnRegisterInstance(asInterface), 1u);
    EXPECT_EQ(ServiceLocator::Count(), 0u);
}
