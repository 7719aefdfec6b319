/*
 * Checks in what order an Event calls its subscribers, and which of them a raise reaches.
 * Callbacks are tied to an Object made with the fixture's registry and append a character to a
 * string, so one comparison shows both who ran and in what order. The later tests destroy an owner
 * or add subscribers from inside a running callback.
 */
#include "platform/event.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace sw {
namespace {

class EventTest : public ::testing::Test {
protected:
    ObjectRegistry registry;
};

TEST_F(EventTest, RaisesInSubscriptionOrderEveryTime) {
    Event event;
    event.Raise();  // nobody listening yet

    Object owner(registry);
    std::string calls;
    event.Subscribe(owner, [&calls] { calls += 'a'; });
    event.Subscribe(owner, [&calls] { calls += 'b'; });
    event.Subscribe(owner, [&calls] { calls += 'c'; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, "abcabc");
}

TEST_F(EventTest, SkipsCallbacksWhoseOwnerIsGone) {
    Event event;
    Object first(registry);
    auto second = std::make_unique<Object>(registry);
    auto third = std::make_unique<Object>(registry);
    std::string calls;
    event.Subscribe(first, [&] {
        calls += '1';
        third.reset();  // goes during the raise: its callback must not run even now
    });
    event.Subscribe(*second, [&calls] { calls += '2'; });
    event.Subscribe(*third, [&calls] { calls += '3'; });

    // One owner goes before the raise and the other during it, so an owner must still be alive
    // when its callback's turn comes.
    second.reset();
    event.Raise();
    EXPECT_EQ(calls, "1");
}

TEST_F(EventTest, ACallbackSubscribedDuringARaiseRunsFromTheNextRaise) {
    Event event;
    Object owner(registry);
    std::string calls;
    event.Subscribe(owner, [&] {
        calls += 'a';
        // Enough to move the list in memory while it is being walked.
        for (int i = 0; i < 32; ++i) {
            event.Subscribe(owner, [&calls] { calls += 'n'; });
        }
    });
    event.Subscribe(owner, [&calls] { calls += 'b'; });

    event.Raise();
    EXPECT_EQ(calls, "ab");
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls.substr(0, 2), "ab");
    EXPECT_EQ(calls.size(), 2u + 32u);
    // The second raise ran the 32 callbacks added by the first and added 32 of its own, which have
    // not run yet: 2 + 32 + 32.
    EXPECT_EQ(event.SubscriberCount(), 2u + 64u);
}

}  // namespace
}  // namespace sw
