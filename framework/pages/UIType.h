#pragma once
// The layer a page class declares, and the template address and layer of each page class: the page
// system's metadata, registered beside the class's catalogue entry.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/TypeCatalogue.h"

namespace OrvoFramework {

enum class UIType : int32_t {
  RootUILayer = 1,
  PopupUILayer = 2,
  WatchUILayer = 3,
  TopUILayer = 4,
  FatalErrorUILayer = 5,
  GMUILayer = 6,
};

// The layer node's name under "UIRoot"; empty for a value outside 1 to 6.
std::string_view LayerNodeName(UIType type);

struct UIResourceAttribute {
  std::string ResourcePath;
  UIType uiType = UIType::RootUILayer;
};

class UIResource {
 public:
  // Called from a page class's registration block: t.info() and its template address and layer.
  static void Register(const engine::TypeInfo& type, std::string resourcePath, UIType uiType);
  // Null for a class without metadata (it cannot be opened).
  static const UIResourceAttribute* Find(const engine::TypeInfo& type);
};

}  // namespace OrvoFramework
