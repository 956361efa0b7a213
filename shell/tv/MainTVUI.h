#pragma once
// The television corner: one video player shown through a windowed view (channels, previous and next,
// play and pause, a progress slider with its time label, full screen) and a full-screen view. The videos
// are the rows of the TV data table, one channel per video type.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "shell/config/tables/TableRows.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
namespace engine::video {
class VideoPlayer;
}

namespace orvo::shell {

class VideoNormalModelUI;
class VideoFulllModelUI;

enum class VideoType { none = 0, type1 = 1, type2 = 2, type3 = 3, type4 = 4 };

class MainTVUI : public engine::Behaviour {
 public:
  static constexpr float kPackageWaitSeconds = 0.1f;

  engine::Ref<VideoNormalModelUI> mainWindow;
  engine::Ref<VideoFulllModelUI> fullWindow;
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::video::VideoPlayer> player;

  int CurState = 0;  // 0 playing, 1 paused
  bool IsFull = false;
  shell::VideoType VideoType = shell::VideoType::type1;
  std::map<shell::VideoType, std::vector<cfg::TvData>> dic;

  // Where the rows come from: a routine that fills the list. By default the data tables, with the
  // package and the tables started first when they are not yet.
  using RowSource = std::function<engine::Routine(std::vector<cfg::TvData>* rows)>;
  static void SetRowSource(RowSource source);  // null restores the default
  static engine::Routine RowsFromTables(std::vector<cfg::TvData>* rows);

  void Awake() override;

  void SetFullWindow(bool isFull);
  void SetVideoUrl(const std::string& url);
  void RefreshSlider(engine::ui::Slider* slider);
  void SetSliderTime(engine::ui::Text* text);
  static std::string FormatTime(double seconds);
  static void Shuffle(std::vector<cfg::TvData>& list);
  // A clip path of the table is taken below the built-in content folder; absolute paths and addresses
  // with a scheme stay as they are.
  static std::string ResolveVideoUrl(const std::string& url);

  bool SetUpDone() const { return setUpDone_; }

 private:
  engine::Routine SetUp();
  bool setUpDone_ = false;
};

}  // namespace orvo::shell
