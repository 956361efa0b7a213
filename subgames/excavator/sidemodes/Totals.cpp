/*
 * Keeps the racer's gem and star counts in step between three singletons: one that outlives the
 * scene, one that shows the counts, and one that stores them on disk. An increment goes to the
 * shown counts first, which are written to the file at once, and then to the lasting ones. Every
 * frame the shown counts are overwritten from the lasting ones, so a change made to only one side
 * does not hold. The file has to be loaded before the first save, and a save that comes too early
 * is refused when a readable file exists.
 */
#include "subgames/excavator/sidemodes/Totals.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileLayer.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/RaceServices.h"

namespace orvo::excavator {

namespace {

void ShowNumber(const engine::Ref<engine::ui::Text>& text, int value) {
  if (auto* t = text.get()) t->text = std::to_string(value);
}

std::string Describe(const DiggerRunSave& save) {
  return "gemstone " + std::to_string(save.gemstone) + ", star " + std::to_string(save.star);
}

}  // namespace

// The base class registers the instance first, because IsRegistered decides whether this object is
// kept across scene loads. A component that did not register is left to go with its scene.
void TotalAccount::Awake() {
  Singleton::Awake();
  if (IsRegistered()) engine::Object::DontDestroyOnLoad(sceneObject());
}

// The lasting counts are shown at once; the file is read 0.1 seconds later and replaces them.
void TotalAcctOnScene::Start() {
  TakeCrossSceneTotals();
  InvokeLater(0.1f, [this] { LoadTotalAcctFromDB(); });
  Show();
}

void TotalAcctOnScene::Update() {
  TakeCrossSceneTotals();
  Show();
}

// Without a TotalAccount the shown counts stay as they are, so the scene also works on its own
// numbers.
void TotalAcctOnScene::TakeCrossSceneTotals() {
  if (auto* account = TotalAccount::Instance()) {
    gemstone = account->GetTotalGemstone();
    star = account->GetTotoalStar();
  }
}

void TotalAcctOnScene::Show() {
  ShowNumber(textGemstone, gemstone);
  ShowNumber(textStar, star);
}

bool PlayInTurn(const std::vector<engine::Ref<engine::anim::Animation>>& players, int& next) {
  if (players.empty()) {
    // A turn taken modulo no players would divide by zero.
    engine::Log::Warning("there is no animation to play in turn");
    return false;
  }
  // The turn is reduced only when it is read: with three players and next at 4, player 1 plays and
  // next becomes 5. A player that no longer exists still uses up its turn.
  if (auto* player = players[static_cast<size_t>(next) % players.size()].get()) player->Play();
  ++next;
  return true;
}

void TotalAcctOnScene::PlayUIAudio(const std::string& name) {
  if (auto* audio = AudioSvc::Instance()) audio->PlayUIAudio(name);
}

// The save must follow the addition, since it reads the count from this object and not from n.
void TotalAcctOnScene::AddTotoalGemstone(int n) {
  PlayOverlapGemAniOnce();
  PlayUIAudio(std::string(Constants::voice_gemtone_count));
  gemstone += n;
  Show();
  if (auto* save = DiggerRunCreateSave::Instance()) save->CreateSaveSceneObjectNew();
}

void TotalAcctOnScene::AddTotoalStar(int n) {
  PlayOverlapStarAniOnce();
  PlayUIAudio(std::string(Constants::voice_star_count));
  star += n;
  Show();
  if (auto* save = DiggerRunCreateSave::Instance()) save->CreateSaveSceneObjectNew();
}

void TotalAcctOnScene::LoadTotalAcctFromDB() {
  if (auto* save = DiggerRunCreateSave::Instance()) save->LoadGameNew();
}

// Both sides need the same n. If the lasting count missed it, the next Update would put the old
// number back on screen; if the shown one missed it, nothing would be saved.
void AddGemsToTotals(int n) {
  if (auto* shown = TotalAcctOnScene::Instance()) shown->AddTotoalGemstone(n);
  if (auto* account = TotalAccount::Instance()) account->AddTotoalGemstone(n);
}

void AddStarsToTotals(int n) {
  if (auto* shown = TotalAcctOnScene::Instance()) shown->AddTotoalStar(n);
  if (auto* account = TotalAccount::Instance()) account->AddTotoalStar(n);
}

std::filesystem::path DiggerRunCreateSave::SavePath() {
  return engine::storage::DataFolders::PersistentData() / "DiggerRunSave.sav";
}

void DiggerRunCreateSave::Start() {
  engine::Log::Info("start main");
  InvokeLater(0.1f, [this] { LoadGameNew(); });
}

// Schedules a save only; no load follows it.
void DiggerRunCreateSave::saveAndLoadGame() {
  InvokeLater(0.1f, [this] { SaveGame(); });
}

// Empty both for a file that could not be read and for one that did not decode; only the second is
// set aside, with the decoder's reason.
std::optional<DiggerRunSave> DiggerRunCreateSave::ReadFile() {
  const std::optional<std::string> bytes = files_.Read(SavePath());
  if (!bytes) return std::nullopt;
  std::string why;
  std::optional<DiggerRunSave> save = DecodeDiggerRunSave(*bytes, &why);
  if (!save) files_.SetAside(SavePath(), why);
  return save;
}

void DiggerRunCreateSave::LoadGameNew() {
  const std::optional<DiggerRunSave> save = ReadFile();
  if (!save) return;
  engine::Log::Info("DiggerRunSave loaded: " + Describe(*save));
  if (auto* shown = TotalAcctOnScene::Instance()) {
    shown->gemstone = save->gemstone;
    shown->star = save->star;
  }
  // The cross-scene totals replace the shown ones every frame: they take the file too, or the next
  // increment would save their zeros over it.
  if (auto* account = TotalAccount::Instance()) {
    account->totalGemstone = save->gemstone;
    account->totoalStar = save->star;
  }
}

// Returns the record built from the shown counts whether or not it reached the disk, so the result
// does not tell a caller that the save succeeded.
DiggerRunSave DiggerRunCreateSave::CreateSaveSceneObjectNew() {
  DiggerRunSave save;
  if (auto* shown = TotalAcctOnScene::Instance()) save = {shown->gemstone, shown->star};
  // Totals that never met the file must not replace it: check it (and set a damaged one aside) first.
  if (files_.state(SavePath()) == SaveFiles::State::Unchecked && ReadFile()) {
    engine::Log::Error("DiggerRunSave: not saved before the saved totals were loaded");
    files_.Forget(SavePath());
    return save;
  }
  if (!files_.Write(SavePath(), EncodeDiggerRunSave(save))) return save;
  engine::Log::Info("DiggerRunSave saved: " + Describe(save));
  return save;
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::TotalAccount, "TotalAccount") {
  using M = orvo::excavator::TotalAccount;
  t.Base<engine::Behaviour>();
  t.Field("totalGemstone", &M::totalGemstone);
  t.Field("totoalStar", &M::totoalStar);
}

ENGINE_REGISTER_TYPE(orvo::excavator::TotalAcctOnScene, "TotalAcctOnScene") {
  using M = orvo::excavator::TotalAcctOnScene;
  t.Base<engine::Behaviour>();
  t.Field("textGemstone", &M::textGemstone);
  t.Field("textStar", &M::textStar);
  t.Field("gemstone", &M::gemstone);
  t.Field("star", &M::star);
  t.Field("ani", &M::ani);
  t.Field("AddtotalStar", &M::AddtotalStar);
}

ENGINE_REGISTER_TYPE(orvo::excavator::DiggerRunCreateSave, "DiggerRunCreateSave") {
  using M = orvo::excavator::DiggerRunCreateSave;
  t.Base<engine::Behaviour>();
  t.Field("saveText", &M::saveText);
  t.Field("loadText", &M::loadText);
  t.Field("shownull", &M::shownull);
  t.Method("SaveGame", &M::SaveGame);
  t.Method("saveAndLoadGame", &M::saveAndLoadGame);
  t.Method("LoadGameNew", &M::LoadGameNew);
}
