/*
 * Checks that a Ref stays tied to the one object it was made for. It reads that object while it
 * lives and null once it is destroyed, even after another object has taken over the slot. The
 * fixture's registry hands out the slots, and a helper uses them up until a chosen one comes round
 * again, which sets up the reuse cases. The remaining tests cover comparing refs, copying an
 * object and keeping two registries apart.
 */
#include "platform/object.hpp"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

class Base : public Object {
public:
    using Object::Object;
};
class Derived : public Base {
public:
    using Base::Base;
};

// Objects outside any engine, in a registry of their own.
class RefTest : public ::testing::Test {
protected:
    // Slots are reused oldest-freed first: makes objects into made until one comes round to
    // slot, and returns it.
    template <typename T>
    T& MakeUntilSlot(uint32_t slot, std::vector<std::unique_ptr<T>>& made) {
        // Emptiness is tested before back() is called. The cap ends the search if the slot never
        // returns, so callers assert the slot themselves. The objects stay in made because
        // destroying them would put their slots back in the queue.
        while (made.size() < 100000 && (made.empty() || made.back()->Slot() != slot)) {
            made.push_back(std::make_unique<T>(registry));
        }
        return *made.back();
    }

    // Outlives the objects made from it: a test's locals go at the end of its body, the fixture's
    // members later.
    ObjectRegistry registry;
};
using ObjectTest = RefTest;

TEST_F(RefTest, AnEmptyRefReadsAbsent) {
    const Ref<Object> empty;
    const Ref<Object> null = nullptr;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(null);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(empty == null);

    Object object(registry);
    Ref<Object> reset = &object;
    reset.Reset();
    EXPECT_FALSE(reset);
    EXPECT_TRUE(object.IsAlive()) << "resetting a ref leaves its target alone";
}

TEST_F(RefTest, ARefReadsItsTargetUntilTheTargetGoes) {
    auto target = std::make_unique<Derived>(registry);
    const Ref<Derived> ref = target.get();
    // Widens step by step, Derived to Base to Object, each ref made from the one before and not
    // from the pointer.
    const Ref<Base> asBase = ref;
    const Ref<Object> copy = asBase;
    EXPECT_EQ(ref.Get(), target.get());
    EXPECT_EQ(asBase.Get(), target.get());
    EXPECT_TRUE(copy == target.get());

    target.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(copy);
}

TEST_F(RefTest, ANewObjectInAReusedSlotIsNotTheOldTarget) {
    auto first = std::make_unique<Object>(registry);
    const uint32_t slot = first->Slot();
    const Ref<Object> ref = first.get();
    first.reset();

    std::vector<std::unique_ptr<Object>> made;
    const Object& reused = MakeUntilSlot(slot, made);
    ASSERT_EQ(reused.Slot(), slot);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(reused.IsAlive());
}

TEST_F(RefTest, RefsNameTheSameObjectOnlyWhenMadeForIt) {
    auto first = std::make_unique<Derived>(registry);
    auto second = std::make_unique<Derived>(registry);
    auto gone = std::make_unique<Derived>(registry);
    // Slot and ref are taken while gone still owns its object; after reset() there is nothing to
    // ask.
    const uint32_t goneSlot = gone->Slot();
    const Ref<Derived> toGone = gone.get();
    gone.reset();
    // One made later in gone's slot: a ref to it must not name the old target.
    std::vector<std::unique_ptr<Derived>> made;
    Derived& reused = MakeUntilSlot(goneSlot, made);
    ASSERT_EQ(reused.Slot(), goneSlot);
    const Ref<Derived> toReused = &reused;
    struct Case {
        const char* what;
        Ref<Derived> a;
        Ref<Derived> b;
        bool same;
    };
    const Case cases[] = {
        {"one live object", first.get(), first.get(), true},
        {"two live objects", first.get(), second.get(), false},
        {"a live object and nothing", first.get(), nullptr, false},
        {"nothing twice", nullptr, nullptr, true},
        {"one gone object", toGone, toGone, true},
        {"a gone object and nothing", toGone, nullptr, false},
        {"a gone object and a live one", toGone, second.get(), false},
        {"a gone object and the one in its slot now", toGone, toReused, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.NamesSame(c.b), c.same) << c.what;
        EXPECT_EQ(c.b.NamesSame(c.a), c.same) << c.what;
        // Two refs that both read null can still name different things, as toGone and nullptr do,
        // so == is compared only where one side is live.
        if (c.a.Get() != nullptr || c.b.Get() != nullptr) {
            EXPECT_EQ(c.a == c.b, c.same) << c.what << ": with a live target, as ==";
        }
    }
}

TEST_F(ObjectTest, ACopyIsANewObjectWithTheSameName) {
    Object original(registry);
    original.name = "Crate";
    const Object copy(original);
    EXPECT_EQ(copy.name, "Crate");
    EXPECT_NE(copy.Slot(), original.Slot());
    EXPECT_TRUE(copy.IsAlive());
    EXPECT_TRUE(original.IsAlive());
}

TEST_F(RefTest, EachRegistryKeepsItsOwnSlots) {
    ObjectRegistry other;
    Object mine(registry);
    Object theirs(other);
    // Equal slot numbers make the lookups below meaningful: a slot alone cannot tell these two
    // objects apart.
    EXPECT_EQ(mine.Slot(), theirs.Slot()) << "each registry counts from its own start";
    const Ref<Object> toMine = &mine;
    const Ref<Object> toTheirs = &theirs;
    EXPECT_EQ(toMine.Get(), &mine);
    EXPECT_EQ(toTheirs.Get(), &theirs);
}

#ifndef NDEBUG
TEST_F(RefTest, ReachingThroughAnAbsentRefStopsADebugBuild) {
    auto target = std::make_unique<Derived>(registry);
    const Ref<Derived> ref = target.get();
    target.reset();
    // The expected text is that of an assert, which NDEBUG removes, hence the guard around this
    // test.
    EXPECT_DEATH(static_cast<void>(ref->name), "target != nullptr");
}
#endif

}  // namespace
}  // namespace sw
