#pragma once
// One garden item: taken from a strip, dragged over the picture, planted on the green area (a house on
// one of the four plots), picked up again by a long press and deleted in the bin. It keeps its perspective
// scale from its height on the picture and asks the background to scroll near the screen edges.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Gestures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/sidemodes/garden/ItemState.h"

namespace orvo::excavator {

class ItemMoveControl : public engine::Behaviour,
                        public engine::physics::ITriggerEnter2D,
                        public engine::physics::ITriggerExit2D {
 public:
  static constexpr std::string_view kTypeName = "ItemMoveControl";
  static constexpr int kPlots = 4;
  static constexpr std::string_view kGreenTag = "GreenArea";
  static constexpr std::string_view kPlotTagPrefix = "homePos";

  ItemState itemState = ItemState::None;
  bool changeParent = false;
  engine::Ref<engine::Transform> parentTemp;
  engine::Ref<engine::Transform> ItemGroup;
  engine::Ref<engine::Transform> UILeftLow;
  engine::Ref<engine::Transform> UIRightHigh;
  engine::Ref<engine::Transform> SceneLeftLow;
  engine::Ref<engine::Transform> SceneRightHigh;
  float delta = 0;
  bool startToCheckLow = false;
  bool toDisableScale = false;
  bool haveSetParentTemp = false;
  engine::Ref<engine::ui::FingerDragGesture> dragGesture;
  engine::Ref<engine::ui::PinchScaleGesture> pressureGesture;
  float scaleRation = 1;
  float scaleRationItem = 1.5f;
  engine::Ref<engine::ui::RawImage> rawImage;
  engine::Ref<engine::ui::Image> MainImage;
  engine::Ref<engine::ui::Image> smallImage;
  engine::Ref<engine::ui::Image> accept;
  engine::Ref<engine::ui::Image> reject;
  // Named "delete" in scene data (a keyword here).
  engine::Ref<engine::ui::Image> deleteMark;
  int enterGreenCnt = 0;
  int exitGreenCnt = 0;
  int enterHome1Cnt = 0, exitHome1Cnt = 0;
  int enterHome2Cnt = 0, exitHome2Cnt = 0;
  int enterHome3Cnt = 0, exitHome3Cnt = 0;
  int enterHome4Cnt = 0, exitHome4Cnt = 0;
  engine::Ref<engine::ui::Outline> outline;
  engine::Ref<engine::ui::Outline> oulineChild;
  engine::Vec3 lastPos{0, 0, 0};
  bool canBePlanted = false;
  bool home1CanBePlanted = false;
  bool home2CanBePlanted = false;
  bool home3CanBePlanted = false;
  bool home4CanBePlanted = false;
  engine::Ref<engine::Transform> home1Pos, home2Pos, home3Pos, home4Pos;
  engine::Ref<engine::ui::Image> home1Image, home2Image, home3Image, home4Image;
  engine::Ref<engine::Transform> Temptrans;
  engine::Ref<engine::Transform> BGtrans;
  engine::Ref<engine::Transform> ItemStartTrans;
  bool oncePlanted = false;
  engine::Ref<engine::Transform> Rubish;
  engine::Ref<engine::Transform> RubishUp, RubishDown, RubishLeft, RubishRigh;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  bool LoadFromDb = false;
  bool IsInRubishContainer = false;
  // Five diagnostic lines.
  std::vector<engine::Ref<engine::ui::Text>> shownull;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

  void SetisSelected();
  void SetNotisSelected();
  void HeldFor2Seconds();
  void SetPlantedDefaut();
  void DestroyItem();
  void ChangeParentBG();
  void ChangeParentTemp();
  void SetTransform();
  bool checkInRubishContainer() const { return IsInRubishContainer; }
  void DisableRubishObj();
  void shownullInit();

  // Houses carry the tags "home1" to "home6".
  bool IsHouse() const;
  // The item's kind (its tag), for the log.
  std::string Describe() const;
  // The plot flags 1 to 4 one by one.
  bool& PlotFlag(int plot);
  bool PlotFlag(int plot) const;
  // The first plot (1 to 4) whose flag is set; 0 for none.
  int FirstPlot() const;
  // An item made from its bare template (by the loader) has no scene references: it takes those of the
  // strip's item of its kind.
  void TakeSceneReferences(const ItemMoveControl& from);
  bool HasSceneReferences() const { return UILeftLow.WasSet(); }

 private:
  void WireFromStrip();
  void SetGestures(bool drag, bool pressure);
  void HideMarks();
  void PlotHighlightsOff();
  void AllowStripScrolling(bool on);
  // The picture's finger selection follows the item only once the item has left the strip.
  void PictureSelection(bool on);
  void ShowGardenPicture();
  void Count(engine::physics::Collider2D* other, bool enter);
  void Plant();
  // A drop where the item may not stand: true when the item goes (it never stood in the garden).
  bool Refuse();
  void PlaceOnPlot(int plot);
  void Diagnose(size_t line, const std::string& text);
  int& PlotEntries(int plot);
  int& PlotExits(int plot);
  engine::Ref<engine::Transform>& PlotPos(int plot);
  engine::Ref<engine::ui::Image>& PlotImage(int plot);
};

}  // namespace orvo::excavator
