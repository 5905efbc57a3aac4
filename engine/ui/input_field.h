#pragma once
// A one-line text input. A tap focuses it, and the keyboard's text goes to the focused field until
// Enter (or a tap on another field) ends the edit. Its text shows in a child label ("Text"), a
// hint in another ("Placeholder") while it is empty; while focused a caret follows the text.
//
// What may be typed is checked character by character, whatever brings it (keys, a paste, the
// game setting the text): an integer field takes the digits 0-9 only, and no field takes more
// than its character limit. The platform window feeds the keyboard in (TypeFocused, ...) and is
// told when a field wants the keyboard (the text-input hook), so a phone shows its keyboard.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/pointer_target.h"

namespace engine {

class Text;

class InputField : public PointerTarget {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1 };

    ContentType contentType = ContentType::Standard;
    // Characters at most (0: no limit).
    int characterLimit = 0;
    bool interactable = true;
    // Runs when an edit ends (Enter, or the focus moves away), with the text.
    std::function<void(const std::string&)> onEndEdit;

    const std::string& GetText() const { return text; }
    // Takes what the rules allow of `value` (the rest is dropped).
    void SetText(std::string_view value);
    // Adds typed text at the end (the allowed part of it).
    void Append(std::string_view utf8);
    // Removes the last character.
    void Backspace();

    void Focus();
    // Ends the edit (onEndEdit runs when the field had the focus).
    void Blur();
    bool IsFocused() const { return Focused() == this; }
    static InputField* Focused();

    // The keyboard, for the focused field (nothing when no field has the focus).
    static void TypeFocused(std::string_view utf8);
    static void BackspaceFocused();
    static void SubmitFocused();
    // Told true when a field takes the focus and false when none has it any more.
    static void SetTextInputHook(std::function<void(bool)> hook);

    bool HandlesPress() const override { return true; }
    bool AcceptsEvents() const override;
    void OnPointerClick(glm::vec2 screen) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Allowed(char32_t c) const;
    void RefreshLabels();
    std::string text;
};

}  // namespace engine
