#pragma once
// A choice among options: the caption shows the chosen option; a tap opens the list (Show), choosing
// an option (Choose) sets the value and closes it. The list itself is drawn by the content's template.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ListenerEvent.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Text;
class Image;

struct DropdownOption {
  std::string text;
  std::shared_ptr<Sprite> image;
  static void Describe(StructSchema<DropdownOption>& s) {
    s.Field("text", &DropdownOption::text);
    s.Field("image", &DropdownOption::image);
  }
};

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<DropdownOption> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  Ref<SceneObject> listTemplate;  // shown while open
  ListenerEvent<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  bool isExpanded() const { return expanded_; }
  void Show();
  void Hide();
  // Picks option `index` from the open list.
  void Choose(int index);

  void Start() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace engine::ui
