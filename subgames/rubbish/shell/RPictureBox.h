#pragma once
// A box that shows the pictures of what it receives in its picture slots, filled in order of arrival
// (chapters 13 and 20). A picture still loading when the box is emptied is dropped on arrival.
#include <string>
#include <vector>

#include "subgames/rubbish/shell/RDragItem.h"

namespace engine::ui {
class Image;
}

namespace orvo::rubbish {

class RPictureBox : public RResponseItem {
 public:
  std::vector<engine::Ref<engine::ui::Image>> correctImg;

  // Loads the picture at `url` onto `image`, at the picture's own size, and shows it.
  void SetImg(const std::string& url, const engine::Ref<engine::ui::Image>& image);
  // The slot of the `count`-th arrival, when the box has one.
  engine::Ref<engine::ui::Image> SlotFor(int count) const;

 protected:
  // Hides every slot; pictures on their way for the earlier filling are dropped.
  void HidePictures();
  virtual const char* Who() const { return "rubbish"; }
  int fillings() const { return fillings_; }

 private:
  int fillings_ = 0;
};

// A drag item that may go into any box of a list (the list replaces the single target of the other
// chapters).
template <class Box>
class RListDragItemOf : public RSiblingDragItemOf<Box> {
 public:
  bool isDragComplete = false;
  std::vector<engine::Ref<Box>> Posobj;

  // Back to the start, visible and draggable, for any box of `list`.
  void ResetDrag(const std::vector<engine::Ref<Box>>& list);
  RResponseItem* CheckEquals() const override {
    auto* touched = this->TriggrtObj.get();
    if (touched == nullptr) return nullptr;
    for (const auto& box : Posobj)
      if (box.get() == touched) return touched;
    return nullptr;
  }
};

void ResetDragItem(RDragItem& item);

template <class Box>
void RListDragItemOf<Box>::ResetDrag(const std::vector<engine::Ref<Box>>& list) {
  ResetDragItem(*this);
  isDragComplete = false;
  Posobj = list;
}

}  // namespace orvo::rubbish
