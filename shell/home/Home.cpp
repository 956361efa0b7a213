/*
 * Takes a tap on a hub entrance through to opening its project. Home registers the input
 * controller and the standby state, whose begin activates the controller. Init wires the buttons;
 * a tap then passes the cool-down and unlock checks, plays its effects and, after a delay, looks
 * the project up in Home's MergeConfig. That list is read only at this last step, so it may be set
 * after the buttons are wired.
 */
#include "shell/home/Home.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "foundation/runtime/Job.h"
#include "services/effects/EffectPlayers.h"
#include "shell/gamebox/HubActions.h"
#include "shell/home/HubServices.h"

namespace orvo::shell {

std::string ToString(HomeState state) {
  switch (state) {
    case HomeState::Null: return "Null";
    case HomeState::Standby: return "Standby";
    case HomeState::ShowLevel: return "ShowLevel";
    case HomeState::Idle: return "Idle";
  }
  // A value outside the enumerators prints as its number, so 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

// --- Home -------------------------------------------------------------------------------------------------

void Home::OnInit(std::any) {
  // A missing controller is logged but does not stop the set-up; HomeStandbyState::begin checks
  // for it again before activating.
  if (auto* input = GetComponent<HomeInputController>()) Controllers().Add(input);
  else engine::Log::Error("Home: its object has no HomeInputController");
  AddState<HomeStandbyState>(HomeState::Standby);
}

void Home::SetMergeConfig(std::shared_ptr<OrvolandMergeConfig> config) {
  MergeConfig = std::move(config);
  const size_t count = MergeConfig ? MergeConfig->SubLevelDatas.size() : 0;
  engine::Log::Info("子职业项目配置加载完成，项目数量：" + std::to_string(count) +
                    (MergeConfig ? " " + MergeConfig->GetNamesString() : std::string()));
}

void HomeStandbyState::begin() {
  if (_context->Controllers().Contains<HomeInputController>())
    _context->GetController<HomeInputController>()->Activate();
}

// --- HomeInputController ------------------------------------------------------------------------------------

void HomeInputController::Init() {
  engine::Ref<HomeInputController> self(this);
  for (const auto& ref : subLevelEntrance) {
    SubLevelEntrance* entrance = ref.get();
    // An empty slot or an entrance without a button is skipped, and the remaining ones are still
    // wired.
    if (!entrance) continue;
    auto* button = entrance->GetComponent<engine::ui::Button>();
    if (!button) {
      engine::Log::Warning("入口 " + entrance->objectName() + " 上未找到 Button 组件！");
      continue;
    }
    engine::Ref<SubLevelEntrance> target(entrance);
    button->onClick.AddListener(engine::Delegate<void()>([self, target] {
      if (self) self->OnClickEntrance(target.get());
    }));
  }
}

void HomeInputController::OnClickEntrance(SubLevelEntrance* entrance) {
  const float now = engine::Time::realtimeSinceStartup();
  // With the default 5 s, a tap at 20.0 blocks one at 24.9 and lets one at 25.0 through. A refused
  // tap leaves the stored time alone, so repeated tapping does not prolong the wait.
  if (now - lastClickedTime < intervalTime) {
    engine::Log::Info("点击过快，冷却中");
    return;
  }
  // Stored before the unlock check, so a tap on a locked entrance starts the cool-down too.
  lastClickedTime = now;
  if (!entrance || !entrance->IsUnlock()) {
    engine::Log::Info("入口未解锁或入口为空！");
    return;
  }
  engine::Log::Info("点击了入口按钮：" + entrance->objectName());
  HubServices::Current().playClickBubble();
  entrance->PlayDropAnim();
  engine::Ref<HomeInputController> self(this);
  // The name is copied because the entrance may be destroyed during the delay; only the controller
  // has to survive it.
  const std::string name = entrance->ProjetEnName;
  // The delay leaves time for the sound and drop animation. It is shorter than the default
  // cool-down, which keeps a second tap from being accepted before the first has opened its
  // project; keep intervalTime above kEnterDelay to preserve that.
  Dox44::Utils::JobUtils::Delay(kEnterDelay, [self, name] {
    if (!self) return;
    engine::Log::Info("Click entrance : " + name + " --frame: " + std::to_string(engine::Time::frameCount()));
    self->HandleEnterScene(name);
  });
}

void HomeInputController::HandleEnterScene(const std::string& projectEnName) {
  std::optional<OrvolandMergeSubLevelData> project;
  // Without a context, a list or a match, project stays empty and the tap ends in the warning
  // below.
  if (context() && context()->MergeConfig) project = context()->MergeConfig->GetSubByProjectEnName(projectEnName);
  if (!project) {
    engine::Log::Warning("未找到对应关卡配置！");
    return;
  }
  engine::Log::Info("进入子关卡 " + project->ProjectName + "... 路径: " + project->EntranceScenePath);
  // The opener first; the game box only when the opener took the project.
  OpenProject(*project);
}

void HomeInputController::OnEnable() {
  // A reference that is already set is kept. The anchors and zero offset then centre the panel in
  // its parent.
  if (!rectTrans) rectTrans = GetComponent<engine::ui::RectTransform>();
  if (!rectTrans) return;
  rectTrans->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rectTrans->SetAnchoredPosition({0, 0});
}

// --- SubLevelEntrance ---------------------------------------------------------------------------------------

void SubLevelEntrance::PlayDropAnim() {
  // Both parts are optional. Start fills anim, so a call before Start plays no scale effect.
  if (objDrop) objDrop->SetActive(true);
  if (anim) anim->PlayAnim(nullptr);
}

void SubLevelEntrance::Start() {
  anim = GetComponent<services::DX44F_Scale>();
  engine::Transform& self = object().transform();
  // Child order matters here: child 0 is shrunk to nothing and child 1 becomes the drop
  // decoration, replacing any objDrop from the scene. With a single child, objDrop keeps its scene
  // value and child 0 is still shrunk.
  if (self.childCount() > 1) {
    objDrop = self.GetChild(1)->sceneObject();
    objDrop->SetActive(false);
  }
  if (self.childCount() > 0) self.GetChild(0)->SetLocalScale({0, 0, 0});
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::Home, "Home") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("UIRoot", &orvo::shell::Home::UIRoot);
}
ENGINE_REGISTER_TYPE(orvo::shell::HomeInputController, "HomeInputController") {
  using orvo::shell::HomeInputController;
  t.Base<engine::Behaviour>();
  // Scene data can override the 5 s default; lastClickedTime is not registered and starts at 0.
  t.Field("intervalTime", &HomeInputController::intervalTime);
  t.Field("subLevelEntrance", &HomeInputController::subLevelEntrance);
}
ENGINE_REGISTER_TYPE(orvo::shell::HomeBeginStageAnim, "HomeBeginStageAnim") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::shell::SubLevelEntrance, "SubLevelEntrance") {
  using orvo::shell::SubLevelEntrance;
  t.Base<engine::Behaviour>();
  t.Field("ProjetEnName", &SubLevelEntrance::ProjetEnName);
  t.Field("isOpen", &SubLevelEntrance::isOpen);
  t.Field("objWait", &SubLevelEntrance::objWait);
  t.Field("objDrop", &SubLevelEntrance::objDrop);
}
ENGINE_REGISTER_TYPE(orvo::shell::SubLevelType, "SubLevelType") { t.Base<engine::Behaviour>(); }
