/*
 * Both components act once, in Start, and disable renderers on their own object while the object
 * itself stays active.
 */
#include "foundation/widgets/SpriteRendererRuntionInvisibity.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SpriteRenderer.h"

namespace Dox44::Utils {

void SpriteRendererRuntionInvisibity::Start() {
  if (auto* r = object().GetComponent<engine::ui::SpriteRenderer>()) r->SetEnabled(false);
}

void TilemapRuntimeInvisiblity::Start() {
  // Asking for the Renderer base type gets the renderers of different kinds, where the class above
  // takes a single SpriteRenderer.
  for (auto* r : object().GetComponents<engine::ui::Renderer>()) r->SetEnabled(false);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::SpriteRendererRuntionInvisibity, "Dox44.Utils.SpriteRendererRuntionInvisibity") {
  t.Base<engine::Behaviour>();
}

ENGINE_REGISTER_TYPE(Dox44::Utils::TilemapRuntimeInvisiblity, "Dox44.Utils.TilemapRuntimeInvisiblity") {
  t.Base<engine::Behaviour>();
}
