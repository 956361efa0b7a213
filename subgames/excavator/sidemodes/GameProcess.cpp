/*
 * Starts the racer's services and drives a race from the start tap to the result window.
 * GameProcess is a chain of flags polled in Update: the tap raises startNumber321, the end of the
 * countdown raises gameStart, and getEndLine leads to haveGetEndLine and the results. Each
 * one-shot flag is lowered as its step is taken, so the step does not repeat on the next frame.
 * Times come from TimeSvc, while the track, vehicle, arrows, cards and reward are reached through
 * their singletons and skipped when absent.
 */
#include "subgames/excavator/sidemodes/GameProcess.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/sidemodes/LoginWnd.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/RewardControl.h"
#include "subgames/excavator/sidemodes/field/RaceTrack.h"
#include "subgames/excavator/sidemodes/field/Vehicle.h"
#include "subgames/excavator/sidemodes/field/WordCards.h"

namespace orvo::excavator {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
void WithAudio(void (*play)(AudioSvc&)) {
  if (auto* audio = AudioSvc::Instance()) play(*audio);
}

}  // namespace

void GameRoot::Start() {
  engine::Log::Info("Game Start...");
  if (auto* res = sceneObject()->GetComponent<ResSvc>()) res->InitSvc();
  if (auto* audio = sceneObject()->GetComponent<AudioSvc>()) {
    audio->InitSrc();
    _audioSvc = audio;
  }
  if (auto* time = sceneObject()->GetComponent<TimeSvc>()) time->InitSrc();
  // Comes last because LoginSys::InitSys looks up the resource and audio services, which are
  // initialised above.
  if (auto* login = sceneObject()->GetComponent<LoginSys>()) login->InitSys();
}

// Without a root or a tip window the text goes to the log and the tip is dropped.
void GameRoot::AddTips(std::string text) {
  auto* root = Instance();
  auto* window = root != nullptr ? root->dynamicWnd.get() : nullptr;
  if (window == nullptr) {
    engine::Log::Warning("GameRoot: no tip window for \"" + text + "\"");
    return;
  }
  window->AddTips(std::move(text));
}

void GameProcess::Start() {
  timeSvc = TimeSvc::Instance();
  if (timeSvc.get() == nullptr) engine::Log::Error("GameProcess: there is no TimeSvc");
}

// Looks the service up again while the reference is empty, so a TimeSvc that appears after Start
// is still found.
TimeSvc* GameProcess::Clock() {
  if (timeSvc.get() == nullptr) timeSvc = TimeSvc::Instance();
  return timeSvc.get();
}

void GameProcess::DisableStartBtnAndStartGame() {
  Show(startBtn, false);
  // The ready time is stamped before the countdown flag goes up, since showStarNumberAni measures
  // from that stamp.
  if (auto* clock = Clock()) clock->SetGameReadyToStart();
  startNumber321 = true;
  // The word cards are drawn in the next frame.
  if (auto* cards = CardsControl::Instance()) {
    cards->toInit = true;
  } else {
    engine::Log::Error("CardsControl.Instance === null");
  }
  WithAudio([](AudioSvc& audio) { audio.PlayUIAudio(std::string(Constants::BGMGameReadyToStart)); });
}

// Only shows the button; the countdown and race flags stay as they are.
void GameProcess::EnableStartBtn() { Show(startBtn, true); }

// Runs every frame of the countdown and derives the digit from the elapsed time, not from a frame
// count. At 0.5 it shows 3, at 1.5 it shows 2, at 2.5 it shows 1, at 3.5 the text is blank, and
// past 4 the race starts.
void GameProcess::showStarNumberAni() {
  auto* clock = Clock();
  if (clock == nullptr) return;
  Show(number321, true);
  TimefromReady = static_cast<float>(TimeSvc::GetRealtimeSinceStartup() - clock->GetGameReadyToStart());
  engine::Log::Info("TimefromReady=" + std::to_string(TimefromReady));
  auto digit = [this](const char* text) {
    if (auto* t = textNumber.get()) t->text = text;
  };
  if (TimefromReady <= 1.0f) {
    digit("3");
  } else if (TimefromReady <= 2.0f) {
    digit("2");
  } else if (TimefromReady <= 3.0f) {
    digit("1");
  } else if (TimefromReady <= 4.0f) {
    digit("");
    engine::Log::Info("3TimefromReady=" + std::to_string(TimefromReady));
  } else {
    startNumber321 = false;
    DisableShowNumber = true;
    gameStartToSet = true;
    gameStart = true;
    clock->SetGameStart();
    Show(number321, false);
  }
}

void GameProcess::GameStartSet() {
  if (auto* track = BgSceneControl::Instance()) track->gameStart = true;
  if (auto* vehicle = VehicleMoveControl::Instance()) vehicle->SetGameStart();
  if (auto* arrows = ArrowControl::Instance()) {
    arrows->gameStart = true;
    arrows->ToPlayArrowAni = true;
  }
  WithAudio([](AudioSvc& audio) {
    audio.PlayBGMusic(std::string(Constants::BGMgame), true);
    audio.PlayDiggerMusic(std::string(Constants::voice_digger_running), true);
  });
}

void GameProcess::Update() {
  // Runs before the gameStart test, so the frame that ends the countdown also performs
  // GameStartSet.
  if (startNumber321) showStarNumberAni();
  if (!gameStart) return;
  if (gameStartToSet) {
    gameStartToSet = false;
    GameStartSet();
  }
  auto* clock = Clock();
  if (clock == nullptr) return;
  if (toShow1stWord && clock->GetTimeFromStart() > kFirstGroupAfter) {
    toShow1stWord = false;
    // The card groups, gems and mud pits are laid out in the next frame.
    if (auto* cards = CardsControl::Instance()) cards->toShowFirtGroup = true;
  }
  // The finish is handled here once, and haveGetEndLine then keeps the wait for the results going
  // over later frames.
  if (getEndLine) {
    getEndLine = false;
    haveGetEndLine = true;
    if (auto* track = BgSceneControl::Instance()) track->SetGameEnd();
    if (auto* vehicle = VehicleMoveControl::Instance()) vehicle->setGameEnd();
    WithAudio([](AudioSvc& audio) {
      audio.PlayUIAudio(std::string(Constants::BGMWin));
      audio.StopDiggerMusic(std::string(Constants::voice_digger_running), false);
    });
  }
  if (haveGetEndLine && clock->GetTimeFromEndLine() > kResultsAfter) {
    haveGetEndLine = false;
    WithAudio([](AudioSvc& audio) { audio.StopBGMusic(std::string(Constants::BGMgame), true); });
    Show(RewardWind, true);
    // RewardControl is looked up when the delay ends, half a second after the window is shown, so
    // no pointer is held meanwhile.
    InvokeLater(kRewardAfter, [] {
      if (auto* reward = RewardControl::Instance()) reward->SetToShowReward();
    });
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::GameRoot, "GameRoot") {
  using M = orvo::excavator::GameRoot;
  t.Base<engine::Behaviour>();
  t.Field("loadingWnd", &M::loadingWnd);
  t.Field("dynamicWnd", &M::dynamicWnd);
  t.Field("cardParent", &M::cardParent);
  t.Field("_audioSvc", &M::_audioSvc);
  t.Field("card", &M::card);
}

ENGINE_REGISTER_TYPE(orvo::excavator::GameProcess, "GameProcess") {
  using M = orvo::excavator::GameProcess;
  // The registered base is engine::Behaviour, although the class derives from
  // Singleton<GameProcess>.
  t.Base<engine::Behaviour>();
  t.Field("startBtn", &M::startBtn);
  t.Field("startNumber321", &M::startNumber321);
  t.Field("DisableShowNumber", &M::DisableShowNumber);
  t.Field("gameStartToSet", &M::gameStartToSet);
  t.Field("gameStart", &M::gameStart);
  t.Field("toShow1stWord", &M::toShow1stWord);
  t.Field("getEndLine", &M::getEndLine);
  t.Field("haveGetEndLine", &M::haveGetEndLine);
  t.Field("number321", &M::number321);
  t.Field("timeSvc", &M::timeSvc);
  t.Field("textNumber", &M::textNumber);
  t.Field("TimefromReady", &M::TimefromReady);
  t.Field("RewardWind", &M::RewardWind);
  t.Field("gemstoneNumber", &M::gemstoneNumber);
  t.Method("DisableStartBtnAndStartGame", &M::DisableStartBtnAndStartGame);
  t.Method("EnableStartBtn", &M::EnableStartBtn);
}
