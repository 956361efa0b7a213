/*
 * Keeps an image's sprite in step with a name: a changed name is stored, its sprite loaded and
 * then assigned. The name stays stored even when nothing loads or the object has no image.
 */
#include "framework/pages/KvSprite.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {

void KvSprite::SetSpriteName(const std::string& value) {
  if (value == m_SpriteName) {
    Log::Info("赋值相同图片:{0}", m_SpriteName);
    return;
  }
  m_SpriteName = value;
  std::shared_ptr<engine::ui::Sprite> sprite;
  if (!value.empty()) sprite = engine::assets::AssetSystem::Current().LoadBuiltin<engine::ui::Sprite>(value);
  if (sprite) Log::Info("加载Sprite:{0}", sprite->name);
  if (auto* image = GetComponent<engine::ui::Image>()) {
    // Assigned even when null, so an empty name or a failed load clears the picture.
    image->sprite = sprite;
    if (sprite) Log::Info("最终赋值Sprite:{0}", sprite->name);
  }
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::KvSprite, "OrvoFramework.KvSprite") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<engine::Behaviour>();
  t.Field("SpriteName", &OrvoFramework::KvSprite::m_SpriteName);
}
