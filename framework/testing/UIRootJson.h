#pragma once
// The "UIRoot" child of a framework scene as scene JSON: an overlay canvas with the six layer nodes
// ("RootUINode" ... "GmUINode"), each stretched over the canvas. For tests that build framework scenes.
#include <string>

namespace OrvoFramework::Testing {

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

}  // namespace OrvoFramework::Testing
