#pragma once
// Pictures a chapter loads by address at run time and puts on its images.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::rubbish {

// Loads a picture and hands it to `apply` with its owner, when the owner is still there; a picture that
// cannot be loaded is logged ("[rubbish] <who>: no picture at <address>") and changes nothing.
template <class Owner, class Apply>
void LoadPicture(Owner* owner, const std::string& who, const std::string& address, Apply apply) {
  engine::Ref<Owner> self(owner);
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(
      address, [self, who, address, apply](std::shared_ptr<engine::ui::Sprite> sprite) {
        if (!self) return;
        if (!sprite) {
          OrvoFramework::Log::Error("[rubbish] " + who + ": no picture at " + address);
          return;
        }
        apply(*self, std::move(sprite));
      });
}

// Puts the picture on the image at the picture's own size.
inline void ShowSprite(const engine::Ref<engine::ui::Image>& image, std::shared_ptr<engine::ui::Sprite> sprite) {
  if (auto* i = image.get()) {
    i->sprite = std::move(sprite);
    i->SetNativeSize();
  }
}

}  // namespace orvo::rubbish
