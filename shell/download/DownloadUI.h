#pragma once
// The page "download" that covers the hub while a sub-game's package is brought up to date and its
// entrance scene loads. It starts the download as soon as the updater has found files, turns every
// failure into a message box (OK retries the failed step, No goes back to the hub) and closes itself
// once the scene has loaded and the bar has been full for a second.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/ui/forms/UIFormLogic.h"
#include "shell/download/DownloadProgress.h"
#include "shell/patch/host/EventModule.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace orvo::shell {

class DownloadUI : public UI::Framework::UIFormLogic {
 public:
  static constexpr float INIT_START = DownloadProgress::INIT_START;
  static constexpr float INIT_END = DownloadProgress::INIT_END;
  static constexpr float CHECK_START = DownloadProgress::CHECK_START;
  static constexpr float CHECK_END = DownloadProgress::CHECK_END;
  static constexpr float DOWNLOAD_START = DownloadProgress::DOWNLOAD_START;
  static constexpr float DOWNLOAD_END = DownloadProgress::DOWNLOAD_END;
  static constexpr float LOAD_SCENE_START = DownloadProgress::LOAD_SCENE_START;
  static constexpr float LOAD_SCENE_END = DownloadProgress::LOAD_SCENE_END;

  class MessageBox {
   public:
    engine::Ref<engine::SceneObject> cloneObject;
    engine::Ref<engine::ui::Text> content;
    engine::Ref<engine::ui::Button> btnOK;
    engine::Ref<engine::ui::Button> btnNO;
    std::function<void()> clickOK;
    std::function<void()> clickNO;

    // Takes the object, shows it and connects its "btn_ok" and "btn_no" buttons.
    void Create(engine::SceneObject* object, const std::shared_ptr<MessageBox>& self);
    void Show(const std::string& text, std::function<void()> ok, std::function<void()> no);
    void Hide();
    void OnClickYes();
    void OnClickNo();
    bool ActiveSelf() const;
  };

  engine::Ref<DownloadProgress> downloadProgress;
  engine::Ref<engine::SceneObject> messageBoxObj;

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void OnStateAnimationComplete(DownloadProgress::LoadState state);
  void OnHandleEventMessage(const IEventMessage& message);
  void ShowMessageBox(const std::string& content, std::function<void()> ok, std::function<void()> no);

  const std::vector<std::shared_ptr<MessageBox>>& MessageBoxes() const { return msgBoxList; }

  // The hub's back action: inside a sub-game every open and loading page closes and the game box goes
  // home.
  static void BackHome();

 private:
  EventGroup eventGroup;
  std::vector<std::shared_ptr<MessageBox>> msgBoxList;
};

}  // namespace orvo::shell
