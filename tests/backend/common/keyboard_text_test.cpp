#include "backend/common/keyboard_text.hpp"

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/input_field.hpp"

namespace sw {
namespace {

TEST(KeyboardTextTest, TypesIntoTheFirstOpenFieldAndBackspacesFirst) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    InputField& hidden = engine.CreateGameObject("Hidden").AddComponent<InputField>();
    hidden.gameObject().SetActive(false);
    InputField& field = engine.CreateGameObject("Name").AddComponent<InputField>();
    field.text = "Adx";
    KeyboardText keyboard;
    keyboard.Backspace();
    for (unsigned int c : {0x61u, 0xEBu, 0x20ACu, 0x1F600u, 0x0Du}) {
        keyboard.Character(c);
    }
    keyboard.Apply(engine);
    EXPECT_EQ(field.text, "Ada\xc3\xab\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(hidden.text, "");
    // Nothing is kept for later fields once delivered.
    keyboard.Apply(engine);
    EXPECT_EQ(field.text, "Ada\xc3\xab\xe2\x82\xac\xf0\x9f\x98\x80");
}

// The page's text box hands over its whole text at each change: the field then holds that
// text, cleaned and cut by the field, whatever it held before; an emptied box empties it.
TEST(KeyboardTextTest, ReplaceTakesThePlaceOfTheFieldsText) {
    MemoryPrefsStorage storage;
    Engine engine(1, storage);
    InputField& field = engine.CreateGameObject("Name").AddComponent<InputField>();
    field.characterLimit = 4;
    field.text = "Adx";
    KeyboardText keyboard;
    keyboard.Backspace();
    keyboard.Replace("Bo\tbbyTables");
    keyboard.Apply(engine);
    EXPECT_EQ(field.text, "Bobb");
    keyboard.Replace("");
    keyboard.Apply(engine);
    EXPECT_EQ(field.text, "");
}

}  // namespace
}  // namespace sw
