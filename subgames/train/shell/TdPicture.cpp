/*
 * Loads a sprite asynchronously and puts it into an image, then reports the outcome to the
 * caller's callback.
 */
#include "subgames/train/shell/TdPicture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::train {

void LoadPicture(const std::string& address, engine::Ref<engine::ui::Image> image, std::string who,
                 std::function<void(bool loaded)> then) {
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(
      address, [address, image, who = std::move(who), then = std::move(then)](std::shared_ptr<engine::ui::Sprite> sprite) {
        auto* target = image.get();
        // The image may be destroyed while the load runs; then nothing is logged either.
        if (target == nullptr) return;
        // Noted before the sprite is moved into the image, because the move leaves `sprite` null.
        const bool loaded = sprite != nullptr;
        if (!loaded) {
          OrvoFramework::Log::Error(who + ": no picture at " + address);
        } else {
          target->sprite = std::move(sprite);
          target->SetNativeSize();
        }
        if (then) then(loaded);
      });
}

}  // namespace orvo::train
