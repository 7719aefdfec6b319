#include "platform/object.hpp"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

class Base : public Object {};
class Derived : public Base {};

TEST(RefTest, AnEmptyRefReadsAbsent) {
    const Ref<Object> empty;
    const Ref<Object> null = nullptr;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(null);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(empty == null);

    Object object;
    Ref<Object> reset = &object;
    reset.Reset();
    EXPECT_FALSE(reset);
    EXPECT_TRUE(object.IsAlive()) << "resetting a ref leaves its target alone";
}

TEST(RefTest, ARefReadsItsTargetUntilTheTargetGoes) {
    auto target = std::make_unique<Derived>();
    const Ref<Derived> ref = target.get();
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

TEST(RefTest, ANewObjectInAReusedSlotIsNotTheOldTarget) {
    auto first = std::make_unique<Object>();
    const uint32_t slot = first->Slot();
    const Ref<Object> ref = first.get();
    first.reset();

    // Slots are reused oldest-freed first; keep making objects until this one comes round.
    std::vector<std::unique_ptr<Object>> made;
    while (made.size() < 100000 && (made.empty() || made.back()->Slot() != slot)) {
        made.push_back(std::make_unique<Object>());
    }
    ASSERT_EQ(made.back()->Slot(), slot);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(made.back()->IsAlive());
}

TEST(ObjectTest, ACopyIsANewObjectWithTheSameName) {
    Object original;
    original.name = "Crate";
    const Object copy(original);
    EXPECT_EQ(copy.name, "Crate");
    EXPECT_NE(copy.Slot(), original.Slot());
    EXPECT_TRUE(copy.IsAlive());
    EXPECT_TRUE(original.IsAlive());
}

}  // namespace
}  // namespace sw
