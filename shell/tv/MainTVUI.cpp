/*
 * Runs the television: one video player that a windowed and a full-screen view share. Awake starts
 * SetUp, which waits for the row source, groups the rows by type in dic and starts a random clip.
 * The views then call back in: SetVideoUrl changes the clip, while RefreshSlider and SetSliderTime
 * copy the player's clock to their controls. CurState and dic are the shared state, so both views
 * agree on what is playing.
 */
#include "shell/tv/MainTVUI.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <utility>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/runtime/Yielders.h"
#include "framework/utility/StringExtension.h"
#include "services/packages/BundleAssetInitializer.h"
#include "shell/config/tables/TableConfigManager.h"
#include "shell/middleware/OrvolandMiddleWare.h"
#include "shell/tv/VideoModelUI.h"

namespace orvo::shell {
namespace {

MainTVUI::RowSource& Source() {
  static MainTVUI::RowSource source = MainTVUI::RowsFromTables;
  return source;
}

}  // namespace

// The source is shared by all televisions and read when SetUp runs, so a replacement must be set
// before that to have an effect.
void MainTVUI::SetRowSource(RowSource source) { Source() = source ? std::move(source) : RowSource(RowsFromTables); }

engine::Routine MainTVUI::RowsFromTables(std::vector<cfg::TvData>* rows) {
  using services::BundleResourcesHelper;
  if (!BundleResourcesHelper::HasInitialized()) {
    co_await BundleResourcesHelper::Initialize();
    if (!BundleResourcesHelper::IsBundleAssetsDefaultPackageInitCompleted())
      co_await Dox44::Utils::Yielders::Get(kPackageWaitSeconds);
  }
  auto& tables = TableConfigManager::Instance();
  if (!tables.HasInit()) co_await tables.Init();
  // Init can end without tables. The list then stays empty, and SetUp finishes without starting a
  // clip.
  if (!tables.Tables()) {
    engine::Log::Error("[tv] 数据表未加载，电视没有节目");
    co_return;
  }
  for (const auto& row : tables.Tables()->TvDataConfig().DataList())
    if (row) rows->push_back(*row);
}

void MainTVUI::Awake() {
  CurState = 0;
  IsFull = false;
  if (auto* close = closeBtn.get()) close->onClick.AddListener([] { Dox44::PMiddleWare::OrvolandMiddleWare::ExitSubLevel(); });
  StartRoutine(SetUp());
  SetFullWindow(false);
}

engine::Routine MainTVUI::SetUp() {
  std::vector<cfg::TvData> rows;
  // A copy, so the callable outlives the wait below even if SetRowSource replaces the shared one
  // meanwhile.
  RowSource source = Source();
  co_await source(&rows);
  for (const auto& row : rows) dic[static_cast<shell::VideoType>(row.Type)].push_back(row);
  const auto type = static_cast<shell::VideoType>(engine::Random::Range(1, 5));
  if (auto it = dic.find(type); it != dic.end() && !it->second.empty())
    SetVideoUrl(it->second[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(it->second.size())))].Url);
  setUpDone_ = true;
}

// The view being shown redraws its play and pause buttons, since CurState may have changed while
// it was hidden.
void MainTVUI::SetFullWindow(bool isFull) {
  IsFull = isFull;
  if (auto* view = mainWindow.get()) {
    view->object().SetActive(!isFull);
    if (!isFull) view->SetPlayBtnShow();
  }
  if (auto* view = fullWindow.get()) {
    view->object().SetActive(isFull);
    if (isFull) view->SetPlayBtnShow();
  }
}

std::string MainTVUI::ResolveVideoUrl(const std::string& url) {
  if (url.empty() || url.find("://") != std::string::npos || std::filesystem::path(url).is_absolute()) return url;
  return (engine::assets::AssetSystem::Current().contentRoot() / "builtin" / url).string();
}

// The old clip stops before the address is checked, so an empty address leaves the player stopped.
void MainTVUI::SetVideoUrl(const std::string& url) {
  auto* video = player.get();
  if (video) video->Stop();
  if (!video) {
    engine::Log::Error("播放器组件为空");
  } else if (url.empty()) {
    engine::Log::Error("尝试调用OpenMedia时路径为空，已忽略");
  } else {
    engine::Log::Info("[tv] 播放 " + url);
    video->SetPlayOnAwake(false);
    video->SetUrl(ResolveVideoUrl(url));
    video->Play();
  }
  CurState = 0;
}

// Maps the clock onto the bar: 30 s into a 120 s clip with maxValue 1 gives 0.25. Steps of 0.01 or
// less are skipped, so that bar moves about every 1.2 s.
void MainTVUI::RefreshSlider(engine::ui::Slider* slider) {
  auto* video = player.get();
  if (!video || !slider || !video->isPlaying()) return;
  const double duration = video->length();
  // Written as a negation so that a NaN length is turned away too, along with zero.
  if (!(duration > 0)) return;
  const float target = static_cast<float>(video->time() / duration * slider->maxValue);
  if (std::fabs(target - slider->value()) > 0.01f) slider->SetValue(target);
}

void MainTVUI::SetSliderTime(engine::ui::Text* text) {
  auto* video = player.get();
  if (!text || !video) return;
  text->text = FormatTime(video->time()) + "/" + FormatTime(video->length());
}

std::string MainTVUI::FormatTime(double seconds) {
  // Whole seconds; a clock that reads nonsense shows 00:00.
  int64_t whole = 0;
  // NaN fails both comparisons, and the upper bound keeps the cast within range.
  if (seconds >= 1 && seconds < static_cast<double>(std::numeric_limits<int32_t>::max()))
    whole = static_cast<int64_t>(seconds);
  // Minutes are not carried into hours: 125.9 s gives 02:05 and 3600 s gives 60:00.
  return OrvoFramework::StringExtension::Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

// Fisher-Yates from the back: with four rows, one of slots 0 to 3 is swapped into slot 3, then one
// of 0 to 2 into slot 2. Lists of zero or one row are left alone.
void MainTVUI::Shuffle(std::vector<cfg::TvData>& list) {
  std::mt19937 generator = engine::Random::MakeGenerator();
  for (size_t n = list.size(); n >= 2; --n) {
    std::uniform_int_distribution<size_t> pick(0, n - 1);
    std::swap(list[pick(generator)], list[n - 1]);
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::MainTVUI, "MainTVUI") {
  using orvo::shell::MainTVUI;
  t.Base<engine::Behaviour>();
  t.Field("mainWindow", &MainTVUI::mainWindow);
  t.Field("fullWindow", &MainTVUI::fullWindow);
  t.Field("closeBtn", &MainTVUI::closeBtn);
  t.Field("player", &MainTVUI::player);
}
