#include "foundation/widgets/ContentSizeFitterUpdater.h"

#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

void ContentSizeFitterUpdater::Update() {
  auto* fitter = _fitter.Get(*this);
  if (!fitter) return;
  // The engine fitter lays out both axes at once: leave the other axis unconstrained for this call.
  using Mode = engine::ui::ContentSizeFitter::FitMode;
  Mode& other = IsVertical ? fitter->horizontalFit : fitter->verticalFit;
  const Mode kept = other;
  other = Mode::Unconstrained;
  fitter->SetLayout();
  other = kept;
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::ContentSizeFitterUpdater, "Dox44.Utils.ContentSizeFitterUpdater") {
  t.Base<engine::Behaviour>();
  t.Field("IsVertical", &Dox44::Utils::ContentSizeFitterUpdater::IsVertical);
}
