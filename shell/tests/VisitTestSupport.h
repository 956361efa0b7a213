#pragma once
// Fixtures of the sub-game visit tests: a small "download" page template (the bar, its two texts and the
// message box with "txt_content", "btn_ok" and "btn_no"), the form manager with a page table naming it,
// and a recorder of the updater's requests.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/download/DownloadUI.h"
#include "shell/patch/PatchEvents.h"
#include "shell/patch/host/EventModule.h"

namespace orvo::shell::testing {

inline constexpr const char* kDownloadPage = "Assets/Test/UI/download.template";

inline std::string DownloadPageJson() {
  const auto text = [](const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
  };
  const auto button = [](const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
  };
  return std::string(R"({"name": "download", "components": [{"type": "RectTransform"},
      {"type": "DownloadUI", "downloadProgress": {"ref": "Bar", "component": "DownloadProgress"},
       "messageBoxObj": {"ref": "MessageBox"}}],
    "children": [
      {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"},
        {"type": "DownloadProgress", "progressSlider": {"ref": "Bar", "component": "Slider"},
         "progressText": {"ref": "Bar/Percent", "component": "Text"},
         "stateText": {"ref": "Bar/State", "component": "Text"}}],
       "children": [)") +
         text("Percent") + ", " + text("State") + R"(]},
      {"name": "MessageBox", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
        {"name": "Panel", "children": [)" +
         text("txt_content") + ", " + button("btn_ok") + ", " + button("btn_no") + "]}]}]}";
}

// The page table with only the download page.
inline std::shared_ptr<services::AppUIConfigAsset> DownloadPageTable() {
  auto table = std::make_shared<services::AppUIConfigAsset>();
  table->download = {std::make_shared<engine::TemplateAsset>(), kDownloadPage,
                     services::AppUIConfigAsset::Group::Popup};
  return table;
}

// The open download page, or null.
inline DownloadUI* OpenDownloadPage() {
  auto* manager = UI::Framework::UIManager::Instance();
  auto* form = manager ? dynamic_cast<UI::Framework::UIForm*>(manager->GetUIForm(kDownloadPage)) : nullptr;
  return form ? dynamic_cast<DownloadUI*>(form->Logic()) : nullptr;
}

// Records the names of the page's requests to the updater, in order.
class RequestRecorder {
 public:
  RequestRecorder() {
    Listen<UserEventDefine::UserTryInitialize>("UserTryInitialize");
    Listen<UserEventDefine::UserBeginDownloadWebFiles>("UserBeginDownloadWebFiles");
    Listen<UserEventDefine::UserTryUpdatePackageVersion>("UserTryUpdatePackageVersion");
    Listen<UserEventDefine::UserTryUpdatePatchManifest>("UserTryUpdatePatchManifest");
    Listen<UserEventDefine::UserTryDownloadWebFiles>("UserTryDownloadWebFiles");
  }
  std::vector<std::string> requests;

 private:
  template <class T>
  void Listen(const char* name) {
    group_.AddListener<T>([this, name](const IEventMessage&) { requests.push_back(name); });
  }
  EventGroup group_;
};

}  // namespace orvo::shell::testing
