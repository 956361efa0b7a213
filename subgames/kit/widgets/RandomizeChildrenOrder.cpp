/*
 * Shuffles a local list of the children by Fisher-Yates, then writes the result back as sibling
 * indices.
 */
#include "subgames/kit/widgets/RandomizeChildrenOrder.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

void RandomizeChildrenOrder::Awake() {
  auto children = object().children();
  int n = static_cast<int>(children.size());
  while (n > 1) {
    // The last open place may be drawn too, leaving its child there; three children thus get 3 * 2
    // = 6 equally likely orders.
    const int k = engine::Random::Range(0, n);
    --n;
    std::swap(children[static_cast<size_t>(n)], children[static_cast<size_t>(k)]);
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::RandomizeChildrenOrder, "RandomizeChildrenOrder") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
}
