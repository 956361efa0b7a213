/*
 * Draws one cab theme at random and serves both the cab and its pictures from that draw. OnReady
 * fills CabTemplates in the order of kThemes and sets CabIndex; ThemeName and Drawn both read that
 * index, so the two lists must stay in step. CreatCab::Start and ThemeImage::Start find the model
 * through GlobalControl and need it filled before they run. The first places its cab at once,
 * while the second starts a sprite load and fills its image from a callback.
 */
#include "subgames/tractor/cabs/TractorCabs.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GlobalControl.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/tractor/shell/DataStore.h"

namespace orvo::tractor {

void TractorCabCreateDataModel::OnReady() {
  GlobalControlBase::OnReady();
  // Emptied first so that a repeated OnReady does not append a second set of themes.
  CabTemplates.clear();
  DataStore* store = DataStore::Instance();
  for (const char* theme : kThemes) {
    CabData data;
    data.Template = store->GetTemplate(theme);
    // A theme without a template is logged but still pushed, because skipping it would shift the
    // later entries away from their names in kThemes. Its picture addresses stay usable, while
    // CreatCab returns null for it.
    if (!data.Template) engine::Log::Error(std::string("[tractor] no cab template named ") + theme);
    data.YouCaoSpritePath = PictureOf(theme, "youcao.png");
    data.MeiCaoSpritePath = PictureOf(theme, "meicao.png");
    data.BSpritePath = PictureOf(theme, "b.png");
    data.DaoSpritePath = PictureOf(theme, "dao.png");
    CabTemplates.push_back(std::move(data));
  }
  CabIndex = engine::Random::Range(0, static_cast<int>(CabTemplates.size()));
  engine::Log::Info("[tractor] cab theme " + ThemeName());
}

std::string TractorCabCreateDataModel::ThemeName() const {
  return CabIndex >= 0 && CabIndex < static_cast<int>(kThemes.size()) ? kThemes[static_cast<size_t>(CabIndex)] : "";
}

// The pointer refers into CabTemplates, so it must not be kept across another OnReady, which
// clears the vector. It is null before the first fill and whenever CabIndex is out of range.
const CabData* TractorCabCreateDataModel::Drawn() const {
  if (CabIndex < 0 || CabIndex >= static_cast<int>(CabTemplates.size())) return nullptr;
  return &CabTemplates[static_cast<size_t>(CabIndex)];
}

engine::SceneObject* TractorCabCreateDataModel::CreatCab(engine::SceneObject* parent, int layer, float zNum) {
  const CabData* data = Drawn();
  if (data == nullptr || !data->Template) {
    engine::Log::Error("[tractor] the cab of theme '" + ThemeName() + "' cannot be created: no template");
    return nullptr;
  }
  engine::SceneObject* cab = engine::Instantiate(*data->Template, parent);
  if (cab == nullptr) return nullptr;
  auto& transform = cab->transform();
  // The position is read back and just its z replaced, so x and y stay as they were after
  // instantiation.
  auto position = transform.localPosition();
  position.z = zNum;
  transform.SetLocalPosition(position);
  if (layer == -1) {
    transform.SetAsLastSibling();
  } else {
    transform.SetSiblingIndex(layer);
  }
  return cab;
}

engine::Routine TractorCabCreateDataModel::LoadSprite(std::string address, SpriteCallback callback) {
  return kit::OrvolandMiddleWare::IELoadAsync<engine::ui::Sprite>(
      std::move(address), [callback = std::move(callback)](std::shared_ptr<engine::ui::Sprite> sprite) {
        // Calling an empty std::function throws, so a load started without a callback has to be
        // tested here.
        if (callback) callback(std::move(sprite));
      });
}

engine::Routine TractorCabCreateDataModel::GetYouCaoSprite(SpriteCallback callback) const {
  return LoadSprite(Drawn() ? Drawn()->YouCaoSpritePath : "", std::move(callback));
}
engine::Routine TractorCabCreateDataModel::GetMeiCaoSprite(SpriteCallback callback) const {
  return LoadSprite(Drawn() ? Drawn()->MeiCaoSpritePath : "", std::move(callback));
}
engine::Routine TractorCabCreateDataModel::GetBSprite(SpriteCallback callback) const {
  return LoadSprite(Drawn() ? Drawn()->BSpritePath : "", std::move(callback));
}
engine::Routine TractorCabCreateDataModel::GetDaoSprite(SpriteCallback callback) const {
  return LoadSprite(Drawn() ? Drawn()->DaoSpritePath : "", std::move(callback));
}

void CreatCab::Start() {
  auto* model = OrvoFramework::GlobalControl::GetGlobalControl<TractorCabCreateDataModel>();
  if (model == nullptr) {
    engine::Log::Error("[tractor] '" + objectName() + "': no cab themes in this scene");
    return;
  }
  engine::SceneObject* cab = model->CreatCab(sceneObject(), Layer, ZMun);
  if (cab == nullptr) return;
  // Set before the cockpit is looked for: a cab without a cockpit at "Ops" stays in place and
  // reachable through CabObj, but StartLab is not called for it.
  CabObj = engine::Ref<engine::SceneObject>(cab);
  engine::Transform* ops = cab->transform().Find("Ops");
  auto* cockpit = ops == nullptr ? nullptr : ops->object().GetComponent<kit::Cockpit>();
  if (cockpit == nullptr) {
    engine::Log::Error("[tractor] the cab '" + cab->name() + "' has no cockpit at 'Ops'");
    return;
  }
  Cockpit = engine::Ref<kit::Cockpit>(cockpit);
  if (AutoPlay) cockpit->PlayAni();
  // Comes last so that an override of StartLab can use both CabObj and Cockpit.
  StartLab();
}

void ThemeImage::Start() {
  _image = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
  auto* model = OrvoFramework::GlobalControl::GetGlobalControl<TractorCabCreateDataModel>();
  if (model == nullptr || !_image) return;
  // The sprite may arrive after this component is gone, so the callback captures a Ref and a copy
  // of the flag instead of a raw this.
  engine::Ref<ThemeImage> self(this);
  const bool whiten = whiten_;
  StartRoutine((model->*getter_)([self, whiten](std::shared_ptr<engine::ui::Sprite> sprite) {
    auto* me = self.get();
    // A null sprite leaves the image's current picture and colour as they are.
    if (me == nullptr || !me->_image || !sprite) return;
    me->_image->sprite = std::move(sprite);
    if (whiten) me->_image->color = engine::Color(1, 1, 1, 1);
  }));
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::TractorCabCreateDataModel, "TractorCabCreateDataModel") {
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(T::CreatCab, "Tractor.CreatCab") {
  t.Base<engine::Behaviour>();
  t.Field("Layer", &T::CreatCab::Layer);
  t.Field("ZMun", &T::CreatCab::ZMun);
  t.Field("AutoPlay", &T::CreatCab::AutoPlay);
}
ENGINE_REGISTER_TYPE(T::ThemeImage, "Tractor.ThemeImage") {
  t.Base<engine::Behaviour>();
  // ThemeImage has no default constructor; the four types below supply its getter and whiten flag.
  t.Abstract();
}
ENGINE_REGISTER_TYPE(T::ChangeYouCaoImage, "Tractor.ChangeYouCaoImage") { t.Base<T::ThemeImage>(); }
ENGINE_REGISTER_TYPE(T::ChangeMeiCaoImage, "Tractor.ChangeMeiCaoImage") { t.Base<T::ThemeImage>(); }
ENGINE_REGISTER_TYPE(T::ChangeBImage, "Tractor.ChangeBImage") { t.Base<T::ThemeImage>(); }
ENGINE_REGISTER_TYPE(T::ChangeDaoImage, "Tractor.ChangeDaoImage") { t.Base<T::ThemeImage>(); }
