/*
 * Runs the start screen and the menu scenes behind it: screen reports, music, overlay buttons, the
 * entrance animation and the login step. On the start screen a tap asks ConnectMgr to judge the
 * login, a success travels through the EventDispatcher to LoginSuccess, and that requests the main
 * menu by way of RequestScene. InitScene and ExitScene of StartScene are a pair: the first
 * registers the login handlers and starts tweens, the second stops the tweens and removes the
 * handlers. The managers are singletons that may be absent, in which case their step is skipped.
 */
#include "subgames/excavator/sidemodes/MenuScenes.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/kit/widgets/WalkingText.h"

namespace orvo::excavator {

namespace tw = engine::tween;

namespace {

constexpr float kMusicVolume = 0.8f;

void PostScreen(std::string_view node) {
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode(std::string(node));
}

// The back button is shown after the hide call, so that hiding the public buttons cannot take it
// away again.
void HidePublicButtons(bool showBack) {
  auto* overlay = TotalMgr::Instance();
  if (overlay == nullptr) return;
  overlay->HidePublicButton();
  if (showBack) overlay->ShowBackButton();
}

void PlayMusic(const std::string& clip) {
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM(clip, kMusicVolume, true);
}

// The button's own picture, the one its fade works on.
engine::ui::Graphic* ButtonImage(engine::ui::Button& button) {
  // Prefers the Image on the button's own object and falls back to the target graphic, which may
  // be null; PlayEntrance checks for that.
  if (auto* image = button.sceneObject()->GetComponent<engine::ui::Image>()) return image;
  return button.targetGraphic.get();
}

}  // namespace

// The request is logged before the manager is looked up, so the log shows it even when there is no
// SceneMgr to carry it out.
void RequestScene(std::string_view handler, std::string_view scene) {
  engine::Log::Info("[excavator] " + std::string(handler) + " asks for " + std::string(scene));
  if (auto* scenes = SceneMgr::Instance()) scenes->ChangeScene(std::string(scene));
}

// Built anew on each call, once to register and once to unregister. The two handlers are separate
// objects that share the owner and the name string, so both must stay the same between the calls.
MyEventHandler StartScene::SuccessHandler() {
  return {this, "LoginSuccess", [this](const EventArgs& objs) { LoginSuccess(objs); }};
}

MyEventHandler StartScene::FailHandler() {
  return {this, "LoginFail", [this](const EventArgs& objs) { LoginFail(objs); }};
}

void StartScene::InitScene() {
  PostScreen(kScreenNode);
  EventDispatcher::Instance().Regist(EventNameDef::LOGIN_SUCCESS, SuccessHandler());
  EventDispatcher::Instance().Regist(EventNameDef::LOGIN_FAIL, FailHandler());
  // Tells ExitScene that there are handlers to remove; an exit without a prior InitScene skips
  // that part.
  registered_ = true;
  HidePublicButtons(false);
  for (const auto& item : _Items)
    if (auto* object = item.get()) object->SetActive(true);
  MakePlayer();
  if (auto* car = _carAni.get()) car->SetEnabled(true);
  PlayMusic(_bgmName);
  PlayEntrance();
}

void StartScene::MakePlayer() {
  // Nine figures are expected; with fewer the pick stays among those there (an index past the list would
  // make nothing at best).
  const int present = static_cast<int>(std::min<size_t>(_playerBaseTemplateList.size(), kPlayerFigures));
  if (present < kPlayerFigures)
    engine::Log::Warning("[excavator] StartScene: " + std::to_string(present) + " of " +
                         std::to_string(kPlayerFigures) + " player figures; picking among those");
  if (present == 0) return;
  // Relies on Range leaving out its upper bound: with three figures present the index is 0, 1 or
  // 2, and 3 would lie past the list.
  const int index = engine::Random::Range(0, present);
  const auto& figure = _playerBaseTemplateList[static_cast<size_t>(index)];
  // A slot in the list can be empty. The scene then goes on without a player figure instead of
  // drawing another index.
  if (!figure) {
    engine::Log::Warning("[excavator] StartScene: player figure " + std::to_string(index) + " is missing");
    return;
  }
  std::string error;
  engine::SceneObject* made = engine::Instantiate(*figure, sceneObject(), &error);
  if (made == nullptr) {
    engine::Log::Error("[excavator] StartScene: player figure " + std::to_string(index) + ": " + error);
    return;
  }
  // Counted from zero, so the figure becomes the third child of the scene object.
  made->transform().SetSiblingIndex(2);
  player_ = made;
  engine::Log::Info("[excavator] StartScene: player figure " + std::to_string(index));
}

void StartScene::PlayEntrance() {
  auto* button = _nextSceneBut.get();
  auto* title = _nameImage.get();
  engine::ui::Graphic* buttonImage = button != nullptr ? ButtonImage(*button) : nullptr;
  if (button != nullptr) button->interactable = false;
  // The start values are set before the sequence is built, so the picture is transparent from the
  // outset and the fade has something to raise.
  if (buttonImage != nullptr) buttonImage->color = engine::Color{1, 1, 1, 0};
  if (title != nullptr) {
    title->color.a = 0;
    title->transform().SetLocalPosition({0, 0, 0});
    title->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
  }
  // The callback runs seconds later, so it holds a reference it can test instead of a bare this,
  // and fetches the button again at that point.
  engine::Ref<StartScene> self(this);
  auto& entrance = tw::CreateSequence(this);
  if (title != nullptr) {
    entrance.Append(tw::Scale(title->transform(), 0.7f, 1.5)).Join(tw::FadeTo(*title, 1, 1.5));
    entrance.AppendInterval(0.5);
    entrance.Append(tw::LocalMoveY(title->transform(), kTitleY, 1)).Join(tw::Scale(title->transform(), 0.5f, 1));
  } else {
    // As long as the title's part (1.5 + 0.5 + 1), so a missing title does not bring the button
    // forward.
    entrance.AppendInterval(3);
  }
  if (buttonImage != nullptr) {
    entrance.Append(tw::FadeTo(*buttonImage, 1, 1.5));
  } else {
    // Stands in for the button's fade and keeps the callback at the same moment.
    entrance.AppendInterval(1.5);
  }
  entrance.AppendCallback([self] {
    auto* scene = self.get();
    auto* start = scene != nullptr ? scene->_nextSceneBut.get() : nullptr;
    if (start == nullptr) return;
    start->interactable = true;
    // Owned by the button: it pulses until the scene's exit stops every tween.
    auto& pulse = tw::CreateSequence(start);
    // One round takes 2 seconds, up to 0.7 and back to 0.5, and a loop count of -1 repeats it
    // without end.
    pulse.Append(tw::Scale(start->transform(), 0.7f, 1).SetEase(tw::Ease::OutQuad));
    pulse.Append(tw::Scale(start->transform(), 0.5f, 1).SetEase(tw::Ease::OutQuad));
    pulse.SetLoops(-1);
  });
}

// The button is locked for kReenableSeconds so that quick repeated taps do not ask for the login
// again. The delayed unlock holds a reference and does nothing if the button has gone by then.
void StartScene::EnterMainMenuScene(engine::ui::Button* button) {
  engine::Log::Info("[excavator] StartScene: start tapped");
  if (button != nullptr) {
    button->interactable = false;
    engine::Ref<engine::ui::Button> again(button);
    InvokeLater(kReenableSeconds, [again] {
      if (auto* b = again.get()) b->interactable = true;
    });
  }
  auto* connect = ConnectMgr::Instance();
  if (connect == nullptr) return;
  connect->JudgeLogin();
  // _isLogin has three states: unset, false and true. Only true sends the success event from here,
  // and it is read after JudgeLogin, which may have changed it.
  if (connect->Connect()._isLogin.has_value() && *connect->Connect()._isLogin)
    EventDispatcher::Instance().DispatchEvent(EventNameDef::LOGIN_SUCCESS);
}

void StartScene::LoginSuccess(const EventArgs&) { RequestScene("LoginSuccess", SideScenes::MainMenu); }

void StartScene::LoginFail(const EventArgs&) { engine::Log::Info(">>>>>>登陆失败"); }

void StartScene::ClickURL() {
  engine::Log::Info("[excavator] StartScene: opening " + _filingUrl);
  if (!engine::platform::Platform::OpenUrl(_filingUrl)) engine::Log::Warning("[excavator] StartScene: cannot open " + _filingUrl);
}

void StartScene::ExitScene() {
  // Comes before the registered_ test, so the endless button pulse is stopped on every exit.
  tw::KillAllTweens(false);
  if (!registered_) return;
  EventDispatcher::Instance().UnRegist(EventNameDef::LOGIN_SUCCESS, SuccessHandler());
  EventDispatcher::Instance().UnRegist(EventNameDef::LOGIN_FAIL, FailHandler());
  registered_ = false;
}

void MainMenuScene::InitScene() {
  PostScreen(kScreenNode);
  PlayMusic(kBgm);
  std::string banner;
  if (auto* connect = ConnectMgr::Instance()) {
    // The text is requested first and read straight after; an empty banner covers both no text and
    // no ConnectMgr.
    connect->GetWalkingText();
    banner = connect->WalkingText();
  }
  engine::Log::Info(std::string(" 内容存在：") + (banner.empty() ? "False" : "True"));
  auto* walking = _walkingText.get();
  if (walking == nullptr) return;
  auto* parent = walking->transform().parent();
  if (!banner.empty()) walking->SetText(banner);
  // The parent is switched, not the text itself, so whatever surrounds the banner disappears with
  // it when there is nothing to show.
  if (parent != nullptr) parent->sceneObject()->SetActive(!banner.empty());
}

void Excessivecene::InitScene() { HidePublicButtons(true); }

void OrvoTown::InitScene() {
  PostScreen(kScreenNode);
  HidePublicButtons(true);
}

}  // namespace orvo::excavator

// player_ and registered_ are left out, being state that InitScene builds up at run time.
ENGINE_REGISTER_TYPE(orvo::excavator::StartScene, "StartScene") {
  using M = orvo::excavator::StartScene;
  t.Base<engine::Behaviour>();
  t.Field("_nextSceneBut", &M::_nextSceneBut);
  t.Field("_nameImage", &M::_nameImage);
  t.Field("_Items", &M::_Items);
  t.Field("_carAni", &M::_carAni);
  t.Field("_playerBaseTemplateList", &M::_playerBaseTemplateList);
  t.Field("_bgmName", &M::_bgmName);
  t.Field("_filingUrl", &M::_filingUrl);
  t.Method("EnterMainMenuScene", &M::EnterMainMenuScene);
  t.Method("ClickURL", &M::ClickURL);
}

ENGINE_REGISTER_TYPE(orvo::excavator::MainMenuScene, "MainMenuScene") {
  using M = orvo::excavator::MainMenuScene;
  t.Base<engine::Behaviour>();
  t.Field("_walkingText", &M::_walkingText);
  t.Method("EnterMainStory", &M::EnterMainStory);
  t.Method("EnterWordCard", &M::EnterWordCard);
  t.Method("EnterMyHome", &M::EnterMyHome);
  t.Method("EnterComic", &M::EnterComic);
}

ENGINE_REGISTER_TYPE(orvo::excavator::Excessivecene, "Excessivecene") {
  using M = orvo::excavator::Excessivecene;
  t.Base<engine::Behaviour>();
  t.Method("EnterGame", &M::EnterGame);
  t.Method("EnterWordCard", &M::EnterWordCard);
}

ENGINE_REGISTER_TYPE(orvo::excavator::OrvoTown, "OrvoTown") { t.Base<engine::Behaviour>(); }
// This type and the next are registered under dotted names, so the bare class name is not the one
// they are known by.
ENGINE_REGISTER_TYPE(orvo::excavator::Empty, "Excavator.Empty") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::excavator::PathDefine, "Excavator.PathDefine") { t.Base<engine::Behaviour>(); }
