#pragma once
// The cab themes: one of six drawn when the scene's data models get ready, held for the visit. Every cab
// a page places (CreatCab) and every themed picture of a template (the four image components) uses it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/GlobalControlBase.h"
#include "subgames/kit/cockpit/Cockpit.h"

namespace orvo::tractor {

struct CabData {
  std::shared_ptr<engine::TemplateAsset> Template;
  std::string YouCaoSpritePath;
  std::string MeiCaoSpritePath;
  std::string BSpritePath;
  std::string DaoSpritePath;
};

class TractorCabCreateDataModel : public OrvoFramework::GlobalControlBase {
 public:
  static constexpr std::array<const char*, 6> kThemes = {"CabDefault", "CabDinosaur", "CabGem",
                                                         "CabPanda",   "CabTiger",    "CabUFO"};
  static constexpr const char* kCabs = "Assets/ProjectSpace/Tractor/BundlePacks/Cabs/";
  // The address of a theme's picture ("youcao.png", "meicao.png", "b.png", "dao.png").
  static std::string PictureOf(const std::string& theme, const std::string& picture) {
    return kCabs + theme + "/Texture/" + picture;
  }

  int32_t CabIndex = 0;
  std::vector<CabData> CabTemplates;

  void OnReady() override;

  // The drawn theme's cab under `parent`, at local z `zNum`, last among its siblings for layer -1 and at
  // sibling index `layer` otherwise; null (logged) when the theme has no template.
  engine::SceneObject* CreatCab(engine::SceneObject* parent, int layer, float zNum);
  std::string ThemeName() const;

  using SpriteCallback = std::function<void(std::shared_ptr<engine::ui::Sprite>)>;
  engine::Routine GetYouCaoSprite(SpriteCallback callback) const;
  engine::Routine GetMeiCaoSprite(SpriteCallback callback) const;
  engine::Routine GetBSprite(SpriteCallback callback) const;
  engine::Routine GetDaoSprite(SpriteCallback callback) const;

 private:
  const CabData* Drawn() const;
  static engine::Routine LoadSprite(std::string address, SpriteCallback callback);
};

// Builds the drawn theme's cab under its own object on its first frame, starts the cab's cockpit when
// AutoPlay is set, then calls StartLab, where derived pages' cabs place their own controls.
class CreatCab : public engine::Behaviour {
 public:
  int32_t Layer = -1;
  float ZMun = 0;
  engine::Ref<engine::SceneObject> CabObj;
  engine::Ref<kit::Cockpit> Cockpit;
  bool AutoPlay = true;

  void Start() override;
  virtual void StartLab() {}
};

// An image that shows the drawn theme's picture of one kind; B and MeiCao also turn opaque white.
class ThemeImage : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _image;
  void Start() override;

 protected:
  using Getter = engine::Routine (TractorCabCreateDataModel::*)(TractorCabCreateDataModel::SpriteCallback) const;
  ThemeImage(Getter getter, bool whiten) : getter_(getter), whiten_(whiten) {}

 private:
  Getter getter_;
  bool whiten_;
};

class ChangeYouCaoImage : public ThemeImage {
 public:
  ChangeYouCaoImage() : ThemeImage(&TractorCabCreateDataModel::GetYouCaoSprite, false) {}
};
class ChangeMeiCaoImage : public ThemeImage {
 public:
  ChangeMeiCaoImage() : ThemeImage(&TractorCabCreateDataModel::GetMeiCaoSprite, true) {}
};
class ChangeBImage : public ThemeImage {
 public:
  ChangeBImage() : ThemeImage(&TractorCabCreateDataModel::GetBSprite, true) {}
};
class ChangeDaoImage : public ThemeImage {
 public:
  ChangeDaoImage() : ThemeImage(&TractorCabCreateDataModel::GetDaoSprite, false) {}
};

}  // namespace orvo::tractor
