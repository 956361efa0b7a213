/*
 * Runs a paged card browser from two numbers, the current page and the position on it, which one
 * bounds-checked lookup turns into a card entry. Opening a card copies its two pictures and voice
 * names into the scene, and the voice, switch and close actions work on those copies until the
 * card closes. Which language is active is not stored but read from the picture on show, so the
 * picture has to change before the voice plays. Entering the scene connects the listeners and
 * leaving it removes them.
 */
#include "subgames/excavator/sidemodes/WordCardScene.h"

#include <algorithm>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/story/AudioManager.h"

namespace orvo::excavator {

namespace {

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (auto* b = button.get()) b->sceneObject()->SetActive(shown);
}

// The large card is switched through the parent of its picture, so whatever else sits under that
// parent appears and disappears with it. Null when the picture or its parent is missing.
engine::SceneObject* Panel(const engine::Ref<engine::ui::RawImage>& image) {
  auto* shown = image.get();
  auto* parent = shown != nullptr ? shown->transform().parent() : nullptr;
  return parent != nullptr ? parent->sceneObject() : nullptr;
}

}  // namespace

void WordCardScene::InitScene() {
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode(std::string(kScreenNode));
  if (auto* overlay = TotalMgr::Instance()) {
    overlay->HidePublicButton();
    overlay->ShowBackButton();
  }
  // Has to be found before Connect runs, or the swipe events would get no listeners.
  _sliderDirection = sceneObject()->GetComponent<kit::SlideDetection>();
  SelectPage(0);
  FillIcons();
  Connect(true);
}

void WordCardScene::ExitScene() {
  Connect(false);
  // The icon listeners are lambdas added by FillIcons, with no handler kept to remove them by, so
  // each icon's click event is emptied instead.
  for (const auto& icon : _iconsbtns)
    if (auto* button = icon.get()) button->onClick.RemoveAllListeners();
}

// One list of links serves both directions: removal binds the same object and method again to
// match the handler that was added. A new link added here is therefore also undone on exit.
// Missing buttons give a null event and are skipped.
void WordCardScene::Connect(bool on) {
  using Handler = engine::Delegate<void()>;
  auto link = [on](engine::ListenerEvent<>* event, Handler handler) {
    if (event == nullptr) return;
    if (on) {
      event->AddListener(std::move(handler));
    } else {
      event->RemoveListener(handler);
    }
  };
  auto click = [](const engine::Ref<engine::ui::Button>& button) {
    return button ? &button->onClick : nullptr;
  };
  if (auto* slide = _sliderDirection.get()) {
    link(&slide->OnSlideRight, Handler::Bind(this, &WordCardScene::NextPage));
    link(&slide->OnSlideLeft, Handler::Bind(this, &WordCardScene::LastPage));
  }
  link(click(_backBtn), Handler::Bind(this, &WordCardScene::CloseCard));
  link(click(_lastBtn), Handler::Bind(this, &WordCardScene::LastCard));
  link(click(_nextBtn), Handler::Bind(this, &WordCardScene::NextCard));
  link(click(_playVoiceBtn), Handler::Bind(this, &WordCardScene::PlayVoice));
  link(click(_changeTexBtn), Handler::Bind(this, &WordCardScene::ChangeTex));
}

const kit::WordCardInfo::CardInfo* WordCardScene::Entry(int page, int position) const {
  // Page 2, position 3 is entry 23. A negative sum turns into a huge unsigned index and fails the
  // size check. The position has its own check, because position 10 of page 0 would otherwise
  // reach the first card of page 1.
  const size_t index = static_cast<size_t>(page * kCardsPerPage + position);
  if (!_wordCardInfo || position < 0 || position >= kCardsPerPage || index >= _wordCardInfo->Infos.size())
    return nullptr;
  return &_wordCardInfo->Infos[index];
}

void WordCardScene::SelectPage(int index) {
  auto tab = [this](int page, const std::shared_ptr<engine::ui::Sprite>& look) {
    if (page < 0 || static_cast<size_t>(page) >= _pages.size() || !_pages[static_cast<size_t>(page)]) return;
    if (auto* image = _pages[static_cast<size_t>(page)]->GetComponent<engine::ui::RawImage>()) image->SetTexture(look);
  };
  // The old tab is reset before the new one is marked, so selecting the current page again still
  // leaves its tab marked.
  tab(curPageIndex, _noChoosePageTex);
  curPageIndex = index;
  tab(curPageIndex, _choosedPageTex);
  engine::Log::Info("word cards: page " + std::to_string(curPageIndex + 1));
}

// Pages do not wrap: NextPage on page 2 asks for 3, which is clamped to 2, and the same page is
// filled again.
void WordCardScene::ChangePage(int index) {
  // The large card, when open, stays open.
  SelectPage(std::clamp(index, 0, kPages - 1));
  FillIcons();
}

void WordCardScene::FillIcons() {
  for (size_t i = 0; i < _iconsbtns.size(); ++i) {
    auto* button = _iconsbtns[i].get();
    if (button == nullptr) continue;
    const int position = static_cast<int>(i);
    const kit::WordCardInfo::CardInfo* entry = Entry(curPageIndex, position);
    auto* image = button->sceneObject()->GetComponent<engine::ui::RawImage>();
    // Icons are reused by all pages. Without this, each page change would add another listener and
    // one tap would open the card several times.
    button->onClick.RemoveAllListeners();
    if (entry == nullptr) {
      // A short card list leaves the rest of the page empty instead of reading past its end.
      if (image != nullptr) image->SetTexture(nullptr);
      button->interactable = false;
      engine::Log::Warning("WordCardScene: no card entry " + std::to_string(curPageIndex * kCardsPerPage + position) +
                           "; its icon stays empty");
      continue;
    }
    if (image != nullptr) image->SetTexture(entry->Icon);
    // Needed because an earlier page may have disabled this icon for want of an entry.
    button->interactable = true;
    // Only the position is captured; the page is read when the icon is tapped.
    button->onClick.AddListener([this, position] {
      curChooseIndex = position;
      OpenCard();
      PlayVoice();
    });
  }
}

void WordCardScene::OpenCard() {
  const kit::WordCardInfo::CardInfo* entry = Entry(curPageIndex, curChooseIndex);
  if (entry == nullptr) {
    engine::Log::Warning("WordCardScene: no card entry " +
                         std::to_string(curPageIndex * kCardsPerPage + curChooseIndex) + " to open");
    return;
  }
  engine::Log::Info("word card " + std::to_string(curPageIndex * kCardsPerPage + curChooseIndex) + " opened");
  _cnVoiceName = entry->CNVoice;
  _enVoiceName = entry->ENVoice;
  _cnTex = entry->CNtextures;
  _enTex = entry->Entextures;
  SetShown(_enTex);
  if (auto* panel = Panel(_showImage)) panel->SetActive(true);
  // Stepping stays within the page, so the next button hides at position 9 even if more cards
  // follow. It also hides at the end of the list: with 25 cards, page 2 ends at position 4, since
  // entry 25 does not exist.
  Show(_nextBtn, curChooseIndex != kCardsPerPage - 1 && Entry(curPageIndex, curChooseIndex + 1) != nullptr);
  Show(_lastBtn, curChooseIndex != 0);
}

void WordCardScene::StepCard(int by) {
  // The target is checked before the current position changes, so a step from position 0 to -1
  // leaves the open card as it was.
  const int next = curChooseIndex + by;
  if (Entry(curPageIndex, next) == nullptr) return;  // past the page or the list
  curChooseIndex = next;
  OpenCard();
  PlayVoice();
}

bool WordCardScene::CardOpen() const {
  auto* panel = Panel(_showImage);
  return panel != nullptr && panel->activeSelf();
}

void WordCardScene::SetShown(const std::shared_ptr<engine::ui::Sprite>& picture) {
  if (auto* image = _showImage.get()) image->SetTexture(picture);
}

// Compares textures instead of keeping a flag. A card that uses one sprite for both sides counts
// as English, and so does a closed card, whose Chinese picture has been reset.
bool WordCardScene::ShowsChinese() const {
  auto* image = _showImage.get();
  return image != nullptr && _cnTex && image->texture() == _cnTex->texture && _cnTex != _enTex;
}

void WordCardScene::PlayVoice() {
  engine::Log::Info(">>" + _cnVoiceName + ">>>>" + _enVoiceName);
  const std::string& voice = ShowsChinese() ? _cnVoiceName : _enVoiceName;
  // Silent for a side without a voice name, and after CloseCard, which clears both names.
  if (voice.empty()) return;
  if (auto* audio = AudioManager::Instance()) audio->PlayVoice(voice, 1.0f, false, false);
}

void WordCardScene::ChangeTex() {
  SetShown(ShowsChinese() ? _enTex : _cnTex);
  // Comes after the switch, because PlayVoice picks the language from the picture now on show.
  PlayVoice();
}

void WordCardScene::CloseCard() {
  if (auto* panel = Panel(_showImage)) panel->SetActive(false);
  _enVoiceName.clear();
  _cnVoiceName.clear();
  _enTex.reset();
  _cnTex.reset();
}

}  // namespace orvo::excavator

// The slide detector, the open card's pictures and voice names, and the current page and position
// are not registered; they are set while the scene runs.
ENGINE_REGISTER_TYPE(orvo::excavator::WordCardScene, "WordCardScene") {
  using M = orvo::excavator::WordCardScene;
  t.Base<engine::Behaviour>();
  t.Field("_wordCardInfo", &M::_wordCardInfo);
  t.Field("_showImage", &M::_showImage);
  t.Field("_noChoosePageTex", &M::_noChoosePageTex);
  t.Field("_choosedPageTex", &M::_choosedPageTex);
  t.Field("_pages", &M::_pages);
  t.Field("_iconsbtns", &M::_iconsbtns);
  t.Field("_backBtn", &M::_backBtn);
  t.Field("_lastBtn", &M::_lastBtn);
  t.Field("_nextBtn", &M::_nextBtn);
  t.Field("_playVoiceBtn", &M::_playVoiceBtn);
  t.Field("_changeTexBtn", &M::_changeTexBtn);
}
