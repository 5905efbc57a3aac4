// The one-line input: a tap focuses it, typed text goes to the focused field only, an integer
// field takes digits alone, the limit holds whatever brings the text, and Enter ends the edit.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Drives input fields through the static calls that a keyboard would use and checks the stored
// text, the shown label and the focus. Typing, backspace and submit name no field: they act on
// whichever one holds the focus, and at most one does. Focus comes from a tap or a direct call and
// ends by submit, by another field taking it, or by hiding the object.
class InputFieldTest : public UiTest {
protected:
    InputField* MakeField(const char* name, glm::vec2 anchor) {
        GameObject* go = Node(name, &root->transform(), anchor, {400, 100});
        go->AddComponent<UiImage>();
        // The field is never handed its label or hint, and it is added before they exist, so it
        // has to find them among its children later.
        auto* field = go->AddComponent<InputField>();
        label = Node("Text", &go->transform(), {0.5f, 0.5f}, {380, 80})->AddComponent<Text>();
        hint = Node("Placeholder", &go->transform(), {0.5f, 0.5f}, {380, 80});
        hint->AddComponent<Text>()->SetText("Level");
        return field;
    }
    // The focus and the keyboard hook are static, so without this reset they would carry over into
    // the next test.
    void TearDown() override {
        if (InputField* f = InputField::Focused()) f->Blur();
        InputField::SetTextInputHook(nullptr);
        UiTest::TearDown();
    }
    // These point at the children of the field made last.
    Text* label = nullptr;
    GameObject* hint = nullptr;
};

TEST_F(InputFieldTest, ATapFocusesAndTheKeyboardTypesIntoTheFocusedFieldOnly) {
    std::vector<bool> keyboard;
    InputField::SetTextInputHook([&keyboard](bool on) { keyboard.push_back(on); });
    InputField* field = MakeField("level", {0.5f, 0.5f});
    InputField::TypeFocused("12");
    EXPECT_EQ(field->GetText(), "") << "nothing has the focus yet";
    // The tap is matched by screen position, so the rect must be laid out first. 540, 960 is the
    // centre of the screen.
    UiSystem::Get().ForceLayout();
    UiSystem::Get().Tap({540.f, 960.f});
    ASSERT_TRUE(field->IsFocused());
    // The hint goes away on focus, while the text is still empty.
    EXPECT_FALSE(hint->ActiveSelf());
    InputField::TypeFocused("4");
    InputField::TypeFocused("2");
    EXPECT_EQ(field->GetText(), "42");
    EXPECT_EQ(label->GetText(), "42|") << "the caret follows the text while focused";
    // Leaves "4" of "42", which is what the end of the edit must report, without the caret.
    InputField::BackspaceFocused();
    std::string ended;
    field->onEndEdit = [&ended](const std::string& t) { ended = t; };
    InputField::SubmitFocused();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "4");
    EXPECT_EQ(label->GetText(), "4");
    // One call for gaining the focus and one for losing it; typing in between makes none.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

// Dropped characters neither stop the input nor use up the limit: "12a-3.4" keeps four digits
// under a limit of 5. The limit counts characters, not bytes, so two Thai letters of three bytes
// each plus "x" fill a limit of 3. A limit of 0 means none.
TEST_F(InputFieldTest, WhatMayBeTypedIsCheckedCharacterByCharacter) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {InputField::ContentType::IntegerNumber, 5, "12a-3.4", "1234"},
        {InputField::ContentType::IntegerNumber, 5, "1234567", "12345"},
        {InputField::ContentType::IntegerNumber, 0, "\xd9\xa3", ""},  // an Arabic-Indic digit
        {InputField::ContentType::Standard, 3, "\xe0\xb8\x81\xe0\xb8\xb2xyz",
         "\xe0\xb8\x81\xe0\xb8\xb2x"},
        {InputField::ContentType::Standard, 0, "a\nb\x80", "ab"},  // control and broken bytes
    };
    for (const Case& c : cases) {
        InputField* field = MakeField("f", {0.5f, 0.5f});
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // The type and limit are set first because SetText filters by them as well.
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
        field->gameObject().SetActive(false);
    }
}

TEST_F(InputFieldTest, ANewFocusEndsTheOtherEditAndAHiddenFieldLetsGo) {
    InputField* a = MakeField("a", {0.5f, 0.3f});
    InputField* b = MakeField("b", {0.5f, 0.7f});
    int endedA = 0;
    a->onEndEdit = [&endedA](const std::string&) { ++endedA; };
    a->Focus();
    b->Focus();
    EXPECT_EQ(endedA, 1);
    EXPECT_EQ(InputField::Focused(), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    // With no field focused, typed text is dropped.
    InputField::TypeFocused("9");
    EXPECT_EQ(b->GetText(), "");
}

}  // namespace
}  // namespace engine::testing
