/*
 * Edits the text of one focused field at a time. Keyboard calls reach that field through a shared
 * slot, and typed or assigned text passes through Append, which decodes UTF-8 and keeps only
 * permitted characters. Focus and Blur move the slot, tell the input hook and refresh the child
 * labels; OnDestroy empties the slot without running onEndEdit.
 */
#include "engine/ui/input_field.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

InputField*& FocusedSlot() {
    static InputField* focused = nullptr;
    return focused;
}

std::function<void(bool)>& TextInputHook() {
    static std::function<void(bool)> hook;
    return hook;
}

// The code points of UTF-8 text with the bytes of each; a broken sequence counts as one
// character of its first byte (and is refused by every rule that looks at it).
template <typename F>
void ForEachCharacter(std::string_view utf8, F&& each) {
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the length: 0 means 1 byte, 110 means 2, 1110 means 3 and
        // 11110 means 4. A stray continuation byte matches none and yields 0.
        size_t n = b < 0x80           ? 1
                   : (b >> 5) == 0x6  ? 2
                   : (b >> 4) == 0xE  ? 3
                   : (b >> 3) == 0x1E ? 4
                                      : 0;
        char32_t c = 0xFFFD;
        if (n == 0 || i + n > utf8.size()) {
            n = 1;
        } else {
            // Masks off the length bits: for n = 3, 0xFF >> 4 keeps the low four, so E2 82 AC
            // starts as 2 and ends as 0x20AC.
            c = n == 1 ? b : b & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; ++k) {
                const auto cont = static_cast<unsigned char>(utf8[i + k]);
                if ((cont >> 6) != 0x2) {
                    // Only the lead byte is consumed, so the byte that broke the sequence is read
                    // again on its own: C3 followed by 'A' still delivers the 'A'.
                    c = 0xFFFD;
                    n = 1;
                    break;
                }
                c = (c << 6) | (cont & 0x3F);
            }
        }
        each(c, utf8.substr(i, n));
        i += n;
    }
}

int CharacterCount(std::string_view utf8) {
    int n = 0;
    ForEachCharacter(utf8, [&n](char32_t, std::string_view) { ++n; });
    return n;
}

}  // namespace

void InputField::SetTextInputHook(std::function<void(bool)> hook) {
    TextInputHook() = std::move(hook);
}

InputField* InputField::Focused() {
    return FocusedSlot();
}

bool InputField::Allowed(char32_t c) const {
    if (c == 0xFFFD || c < 0x20 || c == 0x7F) return false;
    if (contentType == ContentType::IntegerNumber) return c >= U'0' && c <= U'9';
    return true;
}

void InputField::SetText(std::string_view value) {
    text.clear();
    Append(value);
}

void InputField::Append(std::string_view utf8) {
    int count = CharacterCount(text);
    ForEachCharacter(utf8, [&](char32_t c, std::string_view bytes) {
        // This return leaves only the lambda, so the scan goes on past a refused character: "12a3"
        // in an integer field becomes "123". The limit counts code points, not bytes.
        if (!Allowed(c) || (characterLimit > 0 && count >= characterLimit)) return;
        text.append(bytes);
        ++count;
    });
    RefreshLabels();
}

void InputField::Backspace() {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) >> 6) == 0x2) --end;
    // The cut falls on a lead byte, so a whole code point goes and the text stays valid UTF-8. A
    // letter stored with a separate combining accent takes two calls.
    text.erase(end);
    RefreshLabels();
}

void InputField::Focus() {
    InputField*& focused = FocusedSlot();
    if (focused == this) return;
    // The old field ends its edit first, so the hook hears false and then true, and the old
    // onEndEdit runs before this field takes the slot.
    if (focused) focused->Blur();
    focused = this;
    if (TextInputHook()) TextInputHook()(true);
    RefreshLabels();
}

void InputField::Blur() {
    InputField*& focused = FocusedSlot();
    if (focused != this) return;
    // Emptied before the callbacks, so a Blur made from one of them returns at once instead of
    // ending the edit twice.
    focused = nullptr;
    if (TextInputHook()) TextInputHook()(false);
    RefreshLabels();
    if (onEndEdit) onEndEdit(text);
}

void InputField::TypeFocused(std::string_view utf8) {
    if (InputField* f = FocusedSlot()) f->Append(utf8);
}

void InputField::BackspaceFocused() {
    if (InputField* f = FocusedSlot()) f->Backspace();
}

void InputField::SubmitFocused() {
    if (InputField* f = FocusedSlot()) f->Blur();
}

bool InputField::AcceptsEvents() const {
    return interactable && IsActiveAndEnabled() &&
           CanvasGroup::IsInteractableInHierarchy(gameObject());
}

void InputField::OnPointerClick(glm::vec2) {
    if (AcceptsEvents()) Focus();
}

void InputField::OnDisable() {
    Blur();
}

void InputField::OnDestroy() {
    // Gone without an edit's end: nothing may call back into it.
    if (FocusedSlot() == this) {
        FocusedSlot() = nullptr;
        if (TextInputHook()) TextInputHook()(false);
    }
}

void InputField::RefreshLabels() {
    if (Transform* t = transform().Find("Text"))
        if (auto* label = t->gameObject().GetComponent<Text>())
            label->SetText(IsFocused() ? text + "|" : text);
    // A focused empty field shows the caret alone, without the hint.
    if (Transform* t = transform().Find("Placeholder"))
        t->gameObject().SetActive(text.empty() && !IsFocused());
}

}  // namespace engine
