#pragma once
// A sprite by name beside an image widget: writing the name loads that sprite from the built-in
// resources (not from a content package) and shows it on the object's image.
#include <string>

#include "engine/core/Component.h"

namespace OrvoFramework {

class KvSprite : public engine::Behaviour {
 public:
  const std::string& SpriteName() const { return m_SpriteName; }
  void SetSpriteName(const std::string& value);

  // The initial value, as template data sets it (nothing is loaded).
  std::string m_SpriteName;
};

}  // namespace OrvoFramework
