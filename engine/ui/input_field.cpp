/*
 * Edits one line of UTF-8 text whose caret and anchor are character indices, turned into byte
 * offsets only where the string is cut or shown. SetText and Insert filter input through NextChar,
 * so the stored text holds whole printable characters. Edits end in Refresh, which pushes text and
 * caret to the label, and then report a change. Focus is separate from selection: keys are used
 * only while focused, and losing the selection ends editing.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

int CountChars(const std::string& s) {
  int n = 0;
  for (unsigned char b : s)
    if (!IsContinuation(b)) ++n;
  return n;
}

// Byte offset of a character index (clamped to the end).
size_t ByteOffset(const std::string& s, int index) {
  // Steps over whole characters, so the result never falls inside one. In "é" followed by "a",
  // index 1 gives byte 2.
  size_t i = 0;
  int n = 0;
  while (i < s.size() && n < index) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    ++n;
  }
  return i;
}

// The next well-formed, printable UTF-8 character of `in` at `pos` (advanced past it), or an
// empty string for a byte that is skipped (control characters, broken sequences).
std::string NextChar(const std::string& in, size_t& pos) {
  unsigned char b = static_cast<unsigned char>(in[pos]);
  // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray
  // continuation byte gives 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || pos + len > in.size()) {
    ++pos;
    return {};
  }
  for (size_t k = 1; k < len; ++k)
    if (!IsContinuation(static_cast<unsigned char>(in[pos + k]))) {
      // Skips just the lead byte, because the byte that broke the sequence may start a valid
      // character.
      ++pos;
      return {};
    }
  std::string c = in.substr(pos, len);
  pos += len;
  if (len == 1 && (b < 0x20 || b == 0x7F)) return {};  // one line: no tabs, breaks or controls
  return c;
}

}  // namespace

// The assigned component wins, then a Text on this object, then one below it. The placeholder is
// passed over, or typed text would overwrite it.
Text* InputField::Label() const {
  if (Text* t = textComponent.get()) return t;
  if (!gameObject()) return nullptr;
  if (Text* t = gameObject()->GetScript<Text>(); t && t != placeholder.get()) return t;
  for (Text* t : gameObject()->GetScriptsInChildren<Text>(true))
    if (t != placeholder.get()) return t;
  return nullptr;
}

int InputField::Length() const { return CountChars(text_); }

void InputField::Refresh() const {
  if (Text* label = Label()) {
    label->text = text_;
    // The label expects a byte offset, and -1 hides the caret.
    label->caretIndex = focused_ ? static_cast<int>(ByteOffset(text_, caret_)) : -1;
  }
  if (Text* ph = placeholder.get()) ph->SetEnabled(text_.empty() && !focused_);
}

void InputField::SetText(std::string t) {
  std::string clean;
  size_t pos = 0;
  int n = 0;
  while (pos < t.size() && (characterLimit <= 0 || n < characterLimit)) {
    std::string c = NextChar(t, pos);
    if (c.empty()) continue;
    clean += c;
    ++n;
  }
  bool changed = clean != text_;
  text_ = std::move(clean);
  // The old indices may lie past the end of the new text, so both are reset before Refresh uses
  // them.
  caret_ = anchor_ = Length();
  Refresh();
  if (changed && onValueChanged) onValueChanged(text_);
}

void InputField::SetCaret(int position, bool extendSelection) {
  caret_ = std::clamp(position, 0, Length());
  if (!extendSelection) anchor_ = caret_;
  Refresh();
}

void InputField::MoveTextEnd(bool extendSelection) { SetCaret(Length(), extendSelection); }
void InputField::MoveTextStart(bool extendSelection) { SetCaret(0, extendSelection); }

bool InputField::Insert(const std::string& utf8) {
  int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  std::string before = text_;
  if (from != to) {
    size_t b0 = ByteOffset(text_, from), b1 = ByteOffset(text_, to);
    text_.erase(b0, b1 - b0);
    caret_ = anchor_ = from;
  }
  // Counted after the selection is removed, so replaced characters make room. With a limit of 5
  // and "ell" selected in "hello", three characters fit.
  int count = Length();
  size_t pos = 0;
  bool any = false;
  while (pos < utf8.size()) {
    std::string c = NextChar(utf8, pos);
    if (c.empty()) continue;
    if (characterLimit > 0 && count >= characterLimit) break;
    text_.insert(ByteOffset(text_, caret_), c);
    ++caret_;
    ++count;
    any = true;
  }
  anchor_ = caret_;
  Refresh();
  if (text_ != before && onValueChanged) onValueChanged(text_);
  // False can still come with a change: a selection is erased, and reported, even if nothing was
  // inserted.
  return any;
}

void InputField::Backspace() {
  int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  if (from == to) {
    if (caret_ == 0) return;
    // With no selection, the character before the caret is treated as one, so both cases share the
    // erase below.
    from = caret_ - 1;
  }
  size_t b0 = ByteOffset(text_, from), b1 = ByteOffset(text_, to);
  text_.erase(b0, b1 - b0);
  caret_ = anchor_ = from;
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  caret_ = anchor_ = Length();
  Select();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callback, so a handler that deactivates the field again does not trigger a
  // second onEndEdit.
  focused_ = false;
  Refresh();
  if (onEndEdit) onEndEdit(text_);
}

void InputField::OnPointerClick(Vec2) {
  // Clicking a field already being edited leaves its caret and selection alone.
  if (!focused_) ActivateInputField();
}

void InputField::OnSelect() {}

void InputField::OnDeselect() { DeactivateInputField(); }

bool InputField::OnKeys(const std::string& typed, const Input& in) {
  if (!focused_) return false;
  if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter)) {
    // Text typed in the same frame as Return belongs to the submitted value.
    if (!typed.empty()) Insert(typed);
    // A copy, so a handler that clears the field does not change the string it was given.
    std::string value = text_;
    if (onSubmit) onSubmit(value);
    DeactivateInputField();
    return true;
  }
  if (in.GetKeyDown(KeyCode::Escape)) {
    DeactivateInputField();
    return true;
  }
  bool shift = in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift);
  // Backspace and caret moves apply before this frame's typed text, which goes in at the resulting
  // caret.
  if (in.GetKeyDown(KeyCode::Backspace)) Backspace();
  if (in.GetKeyDown(KeyCode::LeftArrow)) SetCaret(caret_ - 1, shift);
  if (in.GetKeyDown(KeyCode::RightArrow)) SetCaret(caret_ + 1, shift);
  if (in.GetKeyDown(KeyCode::Home)) MoveTextStart(shift);
  if (in.GetKeyDown(KeyCode::End)) MoveTextEnd(shift);
  if (!typed.empty()) Insert(typed);
  return true;  // Space and the rest are typing here, never a submit
}

void InputField::LateUpdate() { Refresh(); }

// Disabling the field in mid-edit still reports onEndEdit.
void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace eng
