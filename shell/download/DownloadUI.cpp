/*
 * Follows a sub-game's update through two streams of calls: the progress bar reports when a
 * state's animation has ended, and the updater's messages all reach one handler. The bar goes from
 * Initializing through Checking to Downloading and waits there; FoundUpdateFilesOver moves it to
 * LoadingScene, and the end of Completed closes the page. Failures become message boxes cloned
 * from a template, whose buttons send a retry event or leave for the hub. OnOpen connects both
 * streams, and OnClose cuts off the messages.
 */
#include "shell/download/DownloadUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/kernel/UtilityText.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/download/DownloadLanguage.h"
#include "shell/gamebox/GameBox.h"
#include "shell/patch/PatchEvents.h"

namespace orvo::shell {
namespace {

using P = PatchEventDefine;
using U = UserEventDefine;
using State = DownloadProgress::LoadState;
using Text = OrvoFramework::Utility::Text;

// The first object of that name below `root`, depth first.
engine::SceneObject* FindBelow(engine::SceneObject& root, const std::string& name) {
  for (engine::SceneObject* child : root.children()) {
    engine::SceneObject& object = *child;
    if (object.name() == name) return &object;
    // A child's whole subtree is searched before its next sibling: with a child A that holds an
    // "x", followed by a child "x", the one inside A is returned.
    if (engine::SceneObject* found = FindBelow(object, name)) return found;
  }
  return nullptr;
}

std::string ZhEn(const char* zh, const char* en) { return DownloadTextIsChinese() ? zh : en; }

}  // namespace

// ---- message box ----

void DownloadUI::MessageBox::Create(engine::SceneObject* object, const std::shared_ptr<MessageBox>& self) {
  cloneObject = object;
  if (!object) return;
  object->SetActive(true);
  engine::SceneObject* text = FindBelow(*object, "txt_content");
  engine::SceneObject* ok = FindBelow(*object, "btn_ok");
  engine::SceneObject* no = FindBelow(*object, "btn_no");
  // A missing part leaves its reference null and is only logged below; the box still works with
  // the parts it has, since later uses test for null.
  content = text ? text->GetComponent<engine::ui::Text>() : nullptr;
  btnOK = ok ? ok->GetComponent<engine::ui::Button>() : nullptr;
  btnNO = no ? no->GetComponent<engine::ui::Button>() : nullptr;
  if (!content || !btnOK || !btnNO)
    engine::Log::Error("The download page's message box lacks \"txt_content\", \"btn_ok\" or \"btn_no\"");
  // The buttons hold the box weakly: the page's list owns it, and a click that comes after the box
  // has been freed does nothing. `self` must own this very object, or the listeners would act on
  // another box.
  std::weak_ptr<MessageBox> weak = self;
  if (engine::ui::Button* button = btnOK.get())
    button->onClick.AddListener([weak] {
      if (auto box = weak.lock()) box->OnClickYes();
    });
  if (engine::ui::Button* button = btnNO.get())
    button->onClick.AddListener([weak] {
      if (auto box = weak.lock()) box->OnClickNo();
    });
}

void DownloadUI::MessageBox::Show(const std::string& text, std::function<void()> ok, std::function<void()> no) {
  engine::Log::Info("[page] download box: " + text);
  if (engine::ui::Text* label = content.get()) label->text = text;
  clickOK = std::move(ok);
  clickNO = std::move(no);
  if (engine::SceneObject* object = cloneObject.get()) {
    object->SetActive(true);
    object->transform().SetAsLastSibling();
  }
}

void DownloadUI::MessageBox::Hide() {
  if (engine::ui::Text* label = content.get()) label->text.clear();
  // Dropping the actions also frees what they captured, and a later click on this box finds
  // nothing to run.
  clickOK = nullptr;
  clickNO = nullptr;
  if (engine::SceneObject* object = cloneObject.get()) object->SetActive(false);
}

// The box hides after its action, so that the action's own messages may show a new one first; being
// shown, this box is not the one they reuse.
void DownloadUI::MessageBox::OnClickYes() {
  // The action is copied first because something it sets off may call Hide on this box, which
  // clears the member; the copy keeps the callable alive until it returns.
  if (auto action = clickOK) action();
  Hide();
}

void DownloadUI::MessageBox::OnClickNo() {
  if (auto action = clickNO) action();
  Hide();
}

bool DownloadUI::MessageBox::ActiveSelf() const {
  const engine::SceneObject* object = cloneObject.get();
  return object && object->activeSelf();
}

// ---- page ----

void DownloadUI::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  if (engine::SceneObject* box = messageBoxObj.get()) box->SetActive(false);
  // A reused page starts without the boxes of its last visit.
  for (const auto& box : msgBoxList) box->Hide();
  engine::Ref<DownloadUI> self(this);
  if (DownloadProgress* progress = downloadProgress.get())
    progress->Initialize([self](State state) {
      if (DownloadUI* page = self.get()) page->OnStateAnimationComplete(state);
    });
  // Dropping old subscriptions first keeps a reused page at one per event type; with leftovers
  // from an earlier visit, a single failure would be handled twice and raise two boxes.
  eventGroup.RemoveAllListener();
  auto handler = [self](const IEventMessage& message) {
    if (DownloadUI* page = self.get()) page->OnHandleEventMessage(message);
  };
  eventGroup.AddListener<P::InitializeFailed>(handler);
  eventGroup.AddListener<P::PatchStatesChange>(handler);
  eventGroup.AddListener<P::FoundUpdateFiles>(handler);
  eventGroup.AddListener<P::DownloadProgressUpdate>(handler);
  eventGroup.AddListener<P::PackageVersionUpdateFailed>(handler);
  eventGroup.AddListener<P::PatchManifestUpdateFailed>(handler);
  eventGroup.AddListener<P::WebFileDownloadFailed>(handler);
  eventGroup.AddListener<P::FoundUpdateFilesOver>(handler);
  eventGroup.AddListener<P::OpenSceneProgressUpdate>(handler);
}

void DownloadUI::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  eventGroup.RemoveAllListener();
}

void DownloadUI::OnStateAnimationComplete(State state) {
  DownloadProgress* progress = downloadProgress.get();
  switch (state) {
    case State::Initializing:
      if (progress) progress->SetState(State::Checking);
      break;
    case State::Checking:
      if (progress) progress->SetState(State::Downloading);
      break;
    case State::LoadingScene:
      if (progress) progress->SetState(State::Completed);
      break;
    case State::Completed: {
      UI::Framework::UIManager* manager = UI::Framework::UIManager::Instance();
      UI::Framework::UIForm* form = GetUIForm();
      // The manager is asked whether the form is still valid because the page may have been
      // closed, by BackHome for instance, before this animation ended.
      if (manager && form && manager->IsValidUIForm(form)) manager->CloseUIForm(form, std::any{});
      break;
    }
    // The end of this animation moves nothing on: FoundUpdateFilesOver leads to LoadingScene, so a
    // bar that fills early still waits for the updater.
    case State::Downloading:
      break;
  }
}

void DownloadUI::OnHandleEventMessage(const IEventMessage& message) {
  DownloadProgress* progress = downloadProgress.get();
  // The chain tests the message's concrete type, and a type without a branch is ignored. A new
  // event needs both a branch here and an AddListener in OnOpen to have an effect.
  if (dynamic_cast<const P::InitializeFailed*>(&message)) {
    engine::Log::Info("DownloadProgress Initialize called");
    ShowMessageBox(
        "Failed to initialize package !", [] { U::UserTryInitialize::SendEventMessage(); },
        [] {
          engine::Log::Error("初始化包失败！ back home!");
          BackHome();
        });
  } else if (dynamic_cast<const P::PatchStatesChange*>(&message)) {
    // The bar's bands show the steps; the tips only reach the log.
  } else if (const auto* found = dynamic_cast<const P::FoundUpdateFiles*>(&message)) {
    U::UserBeginDownloadWebFiles::SendEventMessage();
    // Bytes are divided by 1024 * 1024 with a floor of 0.1, so a small patch is not logged as 0.0:
    // 20000 bytes give about 0.019 and are logged as 0.1, while 5242880 bytes give 5.0.
    const double megabytes = std::max(0.1, static_cast<double>(found->TotalSizeBytes) / 1048576.0);
    engine::Log::Info(Text::Format("Found update patch files, Total count {0} Total szie {1}MB", found->TotalCount,
                                   Text::Format("{0:F1}", megabytes)));
    if (progress) progress->SetState(State::Downloading);
  } else if (const auto* update = dynamic_cast<const P::DownloadProgressUpdate*>(&message)) {
    if (progress)
      progress->UpdateDownloadProgress(update->CurrentDownloadCount, update->TotalDownloadCount,
                                       update->CurrentDownloadSizeBytes, update->TotalDownloadSizeBytes);
  } else if (dynamic_cast<const P::PackageVersionUpdateFailed*>(&message)) {
    ShowMessageBox(
        ZhEn("无法更新静态版本，请检查网络状态。", "Failed to update static version, please check the network status."),
        [] { U::UserTryUpdatePackageVersion::SendEventMessage(); },
        [] {
          engine::Log::Error("无法更新静态版本，请检查网络状态。!back Home");
          BackHome();
        });
  } else if (dynamic_cast<const P::PatchManifestUpdateFailed*>(&message)) {
    ShowMessageBox(
        ZhEn("无法更新补丁清单，请检查网络状态。", "Failed to update patch manifest, please check the network status."),
        [] { U::UserTryUpdatePatchManifest::SendEventMessage(); },
        [] {
          engine::Log::Error("无法更新补丁清单，请检查网络状态。!back Home");
          BackHome();
        });
  } else if (const auto* failed = dynamic_cast<const P::WebFileDownloadFailed*>(&message)) {
    ShowMessageBox(
        ZhEn("下载文件失败 : ", "Failed to download file : ") + failed->FileName,
        [] { U::UserTryDownloadWebFiles::SendEventMessage(); },
        [] {
          engine::Log::Error("下载文件失败 :!back Home");
          BackHome();
        });
  } else if (const auto* over = dynamic_cast<const P::FoundUpdateFilesOver*>(&message)) {
    engine::Log::Info("FoundUpdateFilesOver:" + over->Tips);
    if (progress) progress->SetState(State::LoadingScene);
  } else if (const auto* scene = dynamic_cast<const P::OpenSceneProgressUpdate*>(&message)) {
    if (progress) progress->UpdateLoadSceneProgress(scene->Progress);
    engine::Log::Info(Text::Format("OpenSubTaskProgressUpdate:{0}", scene->Progress));
  }
}

void DownloadUI::ShowMessageBox(const std::string& content, std::function<void()> ok, std::function<void()> no) {
  // A hidden box is reused before a new one is cloned, so the list grows only to the largest
  // number of boxes shown at once. Two failures together make two boxes; a third, after either has
  // been closed, takes over that one.
  for (const auto& box : msgBoxList) {
    if (!box->ActiveSelf()) {
      box->Show(content, std::move(ok), std::move(no));
      return;
    }
  }
  engine::SceneObject* original = messageBoxObj.get();
  if (!original) {
    engine::Log::Error("The download page has no message box template; the failure is: " + content);
    return;
  }
  auto box = std::make_shared<MessageBox>();
  box->Create(engine::Instantiate(*original, original->parent()), box);
  msgBoxList.push_back(box);
  box->Show(content, std::move(ok), std::move(no));
}

void DownloadUI::BackHome() {
  GameBox& box = GameBox::Instance();
  // Outside a sub-game there is nothing to leave. GameBox::BackHome clears the level, so with two
  // failure boxes open, No on the second after No on the first stops here.
  if (!box.BoxLevelModel.IsInSubLevel()) return;
  if (UI::Framework::UIManager* manager = UI::Framework::UIManager::Instance()) {
    // The pages close before GameBox::BackHome asks for the hub scene, so that pages opened for
    // the hub afterwards are not swept away too.
    manager->CloseAllLoadedUIForms(std::any{});
    manager->CloseAllLoadingUIForms();
  }
  box.BackHome();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::DownloadUI, "DownloadUI") {
  using orvo::shell::DownloadUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("downloadProgress", &DownloadUI::downloadProgress);
  t.Field("messageBoxObj", &DownloadUI::messageBoxObj);
}
