#pragma once
// A scroll view nested in another one: it keeps drags along its own axis and hands every other drag,
// from its start to its end, to the outer scroll view.
#include "engine/core/Delegate.h"
#include "engine/ui/ScrollRect.h"

namespace Dox44::Utils {

class SayChildScrollRect : public engine::ui::ScrollRect {
 public:
  bool IsVertical = false;
  engine::MulticastDelegate<void()> OnDragEnd;

  void Start() override;
  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

  bool isSelf() const { return _isSelf; }
  engine::ui::ScrollRect* parentScroll() const { return _parentScroll.get(); }

 private:
  bool _isSelf = false;
  engine::Ref<engine::ui::ScrollRect> _parentScroll;
};

}  // namespace Dox44::Utils
