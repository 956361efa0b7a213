/*
 * Fills a target's picture slots with sprites that load later, and makes used drag items ready
 * again. SetImg and HidePictures share the counter fillings_, which tells whether an arriving
 * picture still belongs to the current filling.
 */
#include "subgames/rubbish/shell/RPictureBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "subgames/rubbish/shell/RPictures.h"

namespace orvo::rubbish {

void RPictureBox::SetImg(const std::string& url, const engine::Ref<engine::ui::Image>& image) {
  // If this is 2 and HidePictures raises the counter to 3 during the load, the picture is dropped
  // on arrival and does not reappear in an emptied box.
  const int filling = fillings_;
  LoadPicture(this, Who(), url, [image, filling](RPictureBox& box, std::shared_ptr<engine::ui::Sprite> sprite) {
    if (filling != box.fillings_) return;
    ShowSprite(image, std::move(sprite));
    if (auto* i = image.get()) i->sceneObject()->SetActive(true);
  });
}

// The count starts at 1: 1 gives correctImg[0]. Zero, a negative count or one beyond the list
// gives an empty reference.
engine::Ref<engine::ui::Image> RPictureBox::SlotFor(int count) const {
  if (count < 1 || static_cast<size_t>(count) > correctImg.size()) return {};
  return correctImg[static_cast<size_t>(count - 1)];
}

void RPictureBox::HidePictures() {
  fillings_ += 1;
  for (const auto& image : correctImg) {
    if (auto* i = image.get()) i->sceneObject()->SetActive(false);
  }
}

// Undoes what a correct drop does to an item: dragging closed, alpha at 0 and, in some chapters,
// the object turned off. IsSucc is left as it is.
void ResetDragItem(RDragItem& item) {
  item.isDrag = true;
  if (auto* group = item.canvasGroup.get()) group->alpha = 1.0f;
  item.sceneObject()->SetActive(true);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RPictureBox, "RPictureBox") {
  t.Base<R::RResponseItem>();
  t.Field("correctImg", &R::RPictureBox::correctImg);
}
