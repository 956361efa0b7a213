#pragma once
// Scene and template JSON for tests that build framework scenes.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

namespace OrvoFramework::Testing {

// The "UIRoot" child of a framework scene: an overlay canvas with the six layer nodes ("RootUINode" ...
// "GmUINode"), each stretched over the canvas.
inline std::string UIRootJson() {
  std::string layers;
  for (const char* name : {"RootUINode", "PopupUINode", "WatchUINode", "TopUINode", "FatalErrorUINode", "GmUINode"}) {
    if (!layers.empty()) layers += ",";
    layers += std::string(R"({"name": ")") + name +
              R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]})";
  }
  return R"([{"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" + layers +
         "]}]";
}

// A template asset made from JSON text, as the asset system would give it for `address`.
inline std::shared_ptr<engine::TemplateAsset> TemplateFrom(const std::string& address, const std::string& json) {
  auto asset = std::make_shared<engine::TemplateAsset>();
  asset->root = nlohmann::json::parse(json);
  asset->file = address;
  asset->address = address;
  return asset;
}

}  // namespace OrvoFramework::Testing
