#pragma once
// A one-line text entry. Pointer click or ActivateInputField focuses it; typed text (SDL text
// input) goes in at the caret, Backspace removes the character before it, Return submits and
// ends editing. The caret stays at the end of the text unless moved. A character limit (0: none)
// counts characters, not bytes.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace eng {

class Text;

class InputField : public Selectable {
 public:
  Handle<Text> textComponent;  // shows the text; empty: a Text on this object or a child
  Handle<Text> placeholder;    // shown while the text is empty and the field not focused
  int characterLimit = 0;

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onSubmit;   // Return
  std::function<void(const std::string&)> onEndEdit;  // focus lost or Return

  const std::string& text() const { return text_; }
  void SetText(std::string t);  // cut to the limit; caret to the end
  bool isFocused() const { return focused_; }

  // Caret and selection as character indices; the selection runs between the anchor and the
  // caret (equal: nothing selected).
  int caretPosition() const { return caret_; }
  int selectionAnchor() const { return anchor_; }
  void SetCaret(int position, bool extendSelection = false);
  void MoveTextEnd(bool extendSelection);
  void MoveTextStart(bool extendSelection);

  virtual void ActivateInputField();
  virtual void DeactivateInputField();

  void OnPointerClick(Vec2 p) override;
  void OnSelect() override;
  void OnDeselect() override;
  bool OnKeys(const std::string& typed, const Input& input) override;
  void LateUpdate() override;  // keeps the label, placeholder and caret in step
  void OnDisable() override;

  // Inserts text at the caret (replacing a selection), within the limit; false when nothing fit.
  bool Insert(const std::string& utf8);
  void Backspace();

 private:
  Text* Label() const;
  void Refresh() const;
  int Length() const;
  std::string text_;
  int caret_ = 0, anchor_ = 0;
  bool focused_ = false;
};

}  // namespace eng
