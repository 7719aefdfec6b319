/*
 * Checks typed text from the script line to the input field. The parser joins the words of a
 * "type" line, TypeIntoField adds text to a field that accepts it, and CleanText drops what is not
 * printable, valid UTF-8 and limits the length.
 */
#include <string>

#include <gtest/gtest.h>

#include "backend/headless/headless_runner.hpp"
#include "backend/headless/input_script.hpp"
#include "platform/engine.hpp"
#include "platform/input_field.hpp"
#include "platform/text_filter.hpp"

namespace sw {
namespace {

TEST(TypeLineTest, TakesTheWordsToTheCommentOneSpaceApart) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript("1 type Ada\n1.5 type  Ada \t Lovelace # her name\n", "s.txt",
                                 script, error))
        << error;
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].kind, ScriptEvent::Kind::Type);
    EXPECT_EQ(script.events[0].text, "Ada");
    EXPECT_EQ(script.events[1].text, "Ada Lovelace");

    // The comment is taken off first, which leaves the action without words.
    EXPECT_FALSE(ParseInputScript("0 tap 1 1\n2 type   # nothing\n", "s.txt", script, error));
    EXPECT_EQ(error, "s.txt:2: 'type' needs text");
}

TEST(TypeLineTest, GoesToTheFirstFieldThatTakesInput) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    EXPECT_FALSE(TypeIntoField(engine, "Ada"));
    InputField& locked = engine.CreateGameObject("Locked").AddComponent<InputField>();
    locked.interactable = false;
    InputField& field = engine.CreateGameObject("Name").AddComponent<InputField>();
    field.characterLimit = 5;
    EXPECT_TRUE(TypeIntoField(engine, "Ad"));
    // Typing adds to the text already there: "Ad" and "a Lovelace" make "Ada Lovelace", and the
    // limit of 5 leaves "Ada L". Cutting the text still counts as success.
    EXPECT_TRUE(TypeIntoField(engine, "a Lovelace"));
    EXPECT_EQ(locked.text, "");
    EXPECT_EQ(field.text, "Ada L");
    field.Erase();
    EXPECT_EQ(field.text, "Ada ");
    field.gameObject().SetActive(false);
    // Only the locked field is still active, and it takes no input.
    EXPECT_FALSE(TypeIntoField(engine, "x"));
}

TEST(TextFilterTest, DropsControlsAndBrokenBytesAndCutsWholeCharacters) {
    struct Case {
        const char* text;
        size_t limit;
        const char* clean;
    };
    // The limit counts characters, not bytes. Some literals are split in two because a hex escape
    // takes in any hex digit that follows, such as the "A" after \xfe.
    const Case cases[] = {
        {"Ada", 10, "Ada"},
        {"A\td\na\x7f", 10, "Ada"},
        {"\xc2\x85Zo\xc3\xab", 10, "Zo\xc3\xab"},  // C1 control, then an e with diaeresis
        {"Zo\xc3\xab", 3, "Zo\xc3\xab"},           // three characters, four bytes
        {"Zo\xc3\xab!", 3, "Zo\xc3\xab"},
        {"\xff\xfe"
         "A\xc3",
         10, "A"},  // stray and cut-off bytes
        {"\xe2\x82\xac"
         "5",
         1, "\xe2\x82\xac"},         // the euro sign
        {"\xed\xa0\x80x", 10, "x"},  // a surrogate is not UTF-8
        {"\xc0\xafx", 10, "x"},      // nor an overlong slash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CleanText(c.text, c.limit), c.clean);
    }
}

}  // namespace
}  // namespace sw
