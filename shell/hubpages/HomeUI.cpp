/*
 * Sets the hub page up for its channel, connects its buttons and hands the entrances to the input
 * controller. The user-centre and gift buttons do not open their panels directly: they store the
 * panel as the quiz's target and show the quiz, whose right-answer callback activates the target.
 * The page also keeps the index of the activity last chosen, which the activity centre writes on
 * each selection and reads when it is enabled.
 */
#include "shell/hubpages/HomeUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/browser/BrowserWrapper.h"
#include "shell/gamebox/LinkUrlPath.h"
#include "shell/hubpages/HomeActivityCenterUI.h"
#include "shell/hubpages/HomeUserCenterUI.h"
#include "shell/hubpages/HubChannel.h"
#include "shell/pages/MathQuiz.h"

namespace orvo::shell {

void HomeUI::Awake() {
  const bool google = IsGoogleChannel();
  // The two channel checks differ: the gift button goes on every store channel, the registry link
  // and the age rating only on the Google one.
  if (IsStoreChannel() && GiftBtn) GiftBtn->object().SetActive(false);
  if (google) {
    if (ICPBtn) ICPBtn->object().SetActive(false);
    if (CADPAImage) CADPAImage->object().SetActive(false);
  }
  // The listeners capture a checked reference, so a click arriving after the page is gone does
  // nothing.
  engine::Ref<HomeUI> self(this);
  if (ICPBtn) ICPBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->LinkIcp();
  }));
  HomeInputControllerInit();
  if (UserCenterBtn) UserCenterBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->UserCenterBtnOnClick();
  }));
  if (GiftBtn) GiftBtn->onClick.AddListener(engine::Delegate<void()>([self] {
    if (self) self->GiftBtnOnClick();
  }));
  if (MathQuiz) MathQuiz->onCorrectAnswered = [](engine::SceneObject* target) {
    // ShowGateFor passes null when the panel is not set on the page; a right answer then opens
    // nothing.
    if (!target) return;
    engine::Log::Info("✅ 答题正确，显示：" + target->name());
    target->SetActive(true);
  };
}

void HomeUI::LinkIcp() { BrowserWrapper::Instance()->OpenBrowserWithNoAAR(LinkUrlPath::ICP); }

void HomeUI::HomeInputControllerInit() {
  // A controller already set on the page wins; the search by name is only the fallback. If neither
  // gives one, the method ends before the picture-book entrance is activated.
  if (!homeInput) {
    if (engine::SceneObject* home = engine::SceneObject::Find(HomeObjectName))
      homeInput = home->GetComponent<HomeInputController>();
  }
  if (!homeInput) return;
  // The list is assigned before Init so that Init works on this page's entrances. The picture-book
  // entrance is activated after Init, so its visible state is the last one set here.
  homeInput->subLevelEntrance = subLevelEntrance;
  homeInput->Init();
  // The picture-book reader is offered on every channel.
  for (const auto& entrance : subLevelEntrance)
    if (entrance && entrance->ProjetEnName == PictureBookProject) entrance->object().SetActive(true);
}

void HomeUI::UserCenterBtnOnClick() {
  ShowGateFor(UserCenterUI ? UserCenterUI->sceneObject() : nullptr);
}

void HomeUI::GiftBtnOnClick() {
  ShowGateFor(ActivityCenterUI ? ActivityCenterUI->sceneObject() : nullptr);
}

void HomeUI::ShowGateFor(engine::SceneObject* target) {
  // Without a gate nothing grown-up opens.
  if (!MathQuiz) {
    engine::Log::Warning("HomeUI: there is no parental gate");
    return;
  }
  // The target is set before the gate appears, and each call replaces the previous one, so a right
  // answer opens the panel asked for last.
  MathQuiz->targetToShow = target;
  MathQuiz->object().SetActive(true);
}

int HomeUI::GetCurActivityIndex() const {
  engine::Log::Info("m_ActivityIndex:" + std::to_string(m_ActivityIndex));
  return m_ActivityIndex;
}

// Stores the index unchecked; OpenActivityByIndex checks the range when it is used. The initial 0
// stands for the first kind.
void HomeUI::setActivityIndex(int index) {
  engine::Log::Info("setActivityIndex:" + std::to_string(index));
  m_ActivityIndex = index;
}

// Shows the centre directly, without the quiz; the activity centre's sign-in callback uses it.
void HomeUI::openActivityUI() {
  if (ActivityCenterUI) ActivityCenterUI->object().SetActive(true);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::HomeUI, "HomeUI") {
  using orvo::shell::HomeUI;
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("MathQuiz", &HomeUI::MathQuiz);
  t.Field("UserCenterBtn", &HomeUI::UserCenterBtn);
  t.Field("GiftBtn", &HomeUI::GiftBtn);
  t.Field("ICPBtn", &HomeUI::ICPBtn);
  t.Field("CADPAImage", &HomeUI::CADPAImage);
  t.Field("UserCenterUI", &HomeUI::UserCenterUI);
  t.Field("ActivityCenterUI", &HomeUI::ActivityCenterUI);
  t.Field("subLevelEntrance", &HomeUI::subLevelEntrance);
  t.Field("homeInput", &HomeUI::homeInput);
}
