#pragma once
// Shader parameters of a drawn thing: float parameters and keywords. Graphics and renderers hold a
// shared material; every holder of one shared material sees its changes. A renderer's own `material()`
// copies the shared one on first use. A ".mat" address loads JSON
//   {"shader": "UI/Default", "floats": {"_Progress": 0.5}, "keywords": ["GRAY_ON"]}.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine::ui {

class Material : public Asset {
 public:
  std::string shader = "UI/Default";
  std::map<std::string, float> floats;
  std::vector<std::string> keywords;

  static std::shared_ptr<Material> Create(std::string shader = "UI/Default");
  std::shared_ptr<Material> Clone() const;

  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  // 0 when the parameter was never set.
  float GetFloat(const std::string& name) const;
  bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;
};

}  // namespace engine::ui
