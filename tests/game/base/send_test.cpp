/*
 * Checks the message hub that passes a SendType and its arguments to registered handlers. Handlers
 * append to a shared list of names, so comparing that list shows who ran, how often and in what
 * order. The hub's registrations outlive a test, which is why the fixture resets them on both
 * sides. Several tests change the registrations or send again from inside a handler, pinning down
 * what a delivery in progress does then.
 */
#include "game/base/send.h"
#include "game/base/game_enums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

// Records its name on each message. It borrows the list from the fixture, so calls must be set
// before the first delivery.
struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnMsg(const MsgArgs&) { calls->push_back(name); }
};

class SendTest : public ::testing::Test {
protected:
    void SetUp() override { Send::ResetForTests(); }
    // Handlers registered with pointers to a test's local objects would dangle in the next test if
    // they stayed.
    void TearDown() override { Send::ResetForTests(); }
    std::vector<std::string> calls;
};

TEST_F(SendTest, RegisteringTwiceCallsOnce) {
    Listener a{&calls, "a"};
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    // The same object with the same method counts as one registration, so the second call adds
    // nothing.
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 1u);
}

TEST_F(SendTest, UnregisteringAnUnknownHandlerDoesNothing) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    Send::UnregisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);  // no list at all
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::UnregisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);  // a list without it
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(SendTest, AHandlerThatUnregistersTheOneBehindItStillLetsItRunThisTime) {
    Listener b{&calls, "b"};
    struct Remover {
        std::vector<std::string>* calls;
        Listener* victim;
        void OnMsg(const MsgArgs&) {
            calls->push_back("remover");
            // The removal takes effect for later sends only; the delivery under way still reaches
            // the victim.
            Send::UnregisterMsg(SendType::LangChange, victim, &Listener::OnMsg);
        }
    } remover{&calls, &b};
    Send::RegisterMsg(SendType::LangChange, &remover, &Remover::OnMsg);
    Send::RegisterMsg(SendType::LangChange, &b, &Listener::OnMsg);
    Send::SendMsg(SendType::LangChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "b"}));
    calls.clear();
    Send::SendMsg(SendType::LangChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

TEST_F(SendTest, AHandlerRegisteredDuringDeliveryRunsFromTheNextOne) {
    Listener late{&calls, "late"};
    Send::RegisterMsg(SendType::RefreshDaily, BroadcastCallBack(this, 1, [&](const MsgArgs&) {
                          calls.push_back("first");
                          // The second send registers late again while it is already listed, and
                          // the repeat is ignored.
                          Send::RegisterMsg(SendType::RefreshDaily, &late, &Listener::OnMsg);
                      }));
    Send::SendMsg(SendType::RefreshDaily);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    Send::SendMsg(SendType::RefreshDaily);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(SendTest, NestedSendsRunDepthFirst) {
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, 1, [&](const MsgArgs&) {
                          calls.push_back("outer");
                          // SendMsg runs the inner handler before it returns, so "outer end" comes
                          // last; nothing is queued.
                          Send::SendMsg(SendType::HammerNumChange);
                          calls.push_back("outer end");
                      }));
    Send::RegisterMsg(SendType::HammerNumChange, BroadcastCallBack(this, 2, [&](const MsgArgs&) {
                          calls.push_back("inner");
                      }));
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer end"}));
}

TEST_F(SendTest, NoHandlerAndAllUnregisteredAreSilent) {
    engine::LogCapture log;
    Send::SendMsg(SendType::TimeUpdate);
    Listener a{&calls, "a"};
    Send::RegisterMsg(SendType::TimeUpdate, &a, &Listener::OnMsg);
    Send::UnregisterMsg(SendType::TimeUpdate, &a, &Listener::OnMsg);
    Send::SendMsg(SendType::TimeUpdate);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Send::HandlerCount(SendType::TimeUpdate), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SendTest, PayloadsBoxEnumerationsAndTexts) {
    // The enumerator is read back as its number, the literal as a string and the double as a
    // float.
    MsgArgs args = Args(PropTypeEnum::Refesh, "VIP", 2.5);
    EXPECT_EQ(MsgArg<int>(args, 0), 3);
    EXPECT_EQ(MsgArg<std::string>(args, 1), "VIP");
    EXPECT_FLOAT_EQ(MsgArg<float>(args, 2), 2.5f);
    engine::LogCapture log;
    // Index 7 is past the three arguments: the result is a default value and one error is logged.
    EXPECT_EQ(MsgArg<int>(args, 7), 0);
    EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace kerbside
