/*
 * Tests the element registry, the injection of references between elements and the parts an
 * element is built from, using small types that record what happens to them. Panel notes its Init
 * and Free and Hud its Init in a shared journal, so a test can compare the order of calls as text.
 * Elements reach the manager either one by one through RegisterElement or as the list of a config.
 * The Level tests then add models, views and controllers to a registered element, and the last
 * test covers SimpleElement, which collects its components from scene objects.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "foundation/elements/InjectElement.h"
#include "foundation/elements/SceneElementConfig.h"
#include "foundation/elements/SceneElementManager.h"
#include "foundation/elements/SimpleElement.h"

using namespace Dox44::SElement;

namespace KitElements {

enum class Phase { Null = 0, Run = 1 };

// Points at the log of the running fixture between SetUp and TearDown and is null otherwise, so an
// Init or Free that writes here may only run within that span.
std::vector<std::string>* journal = nullptr;

class Panel : public SceneElement {
 public:
  void Init(std::any) override { journal->push_back("init " + ID); }
  void Free() override { journal->push_back("free " + ID); }
};

class Board;
// Carries one reference for each way of resolving: by type alone, by type and ID, and for a type
// with nothing registered.
class Hud : public SceneElement {
 public:
  engine::Ref<Panel> panel;       // the only Panel, or the first
  engine::Ref<Panel> namedPanel;  // picked by ID "B"
  engine::Ref<Board> board;       // none registered: stays null
  Panel* seenAtInit = nullptr;
  void Init(std::any) override {
    journal->push_back("init " + ID);
    // Copied during Init, so a test can tell a reference injected before Init from one that
    // arrived later.
    seenAtInit = panel.get();
  }
};
class Board : public SceneElement {
 public:
  void Init(std::any) override {}
};
// Inherits Hud's marks.
class BigHud : public Hud {};

struct Score : ElementModel {
  int updates = 0;
  int resets = 0;
  void HandleUpdate() override { ++updates; }
  void Reset() override { ++resets; }
};
struct Timer : ElementModel {};

class Level;
struct LevelView : ElementBehavior<Level> {
  int updates = 0;
  void HandleUpdate() override { ++updates; }
};
struct Dialog : ElementSubUI<Level> {
  int inits = 0;
  void Init() override { ++inits; }
};
struct LevelUI : ElementUI<Level> {};
struct Mover : ElementComponent<Level> {
  int activations = 0;
  void OnActivate() override { ++activations; }
};

// A Level comes with a model of its own, the ElementStateModel of Phase, so its model count is one
// above what a test has added.
class Level : public GenericSceneElement<Level, Phase> {
 public:
  void OnInit(std::any) override {}
};

struct Piece : SimpleElementComponent<SimpleElement> {
  int inits = 0;
  void OnInit() override { ++inits; }
};
struct OtherPiece : SimpleElementComponent<SimpleElement> {};

}  // namespace KitElements

ENGINE_REGISTER_TYPE(KitElements::Panel, "Dox44.Tests.Panel") { t.Base<SceneElement>(); }
ENGINE_REGISTER_TYPE(KitElements::Board, "Dox44.Tests.Board") { t.Base<SceneElement>(); }
ENGINE_REGISTER_TYPE(KitElements::Hud, "Dox44.Tests.Hud") {
  t.Base<SceneElement>();
  // A mark without a name resolves by type alone; the next one also passes an ID, which decides
  // when several elements of the type are registered.
  InjectElement(t, "panel", &KitElements::Hud::panel);
  InjectElement(t, "namedPanel", &KitElements::Hud::namedPanel, "B");
  InjectElement(t, "board", &KitElements::Hud::board);
}
// Declares no marks itself; naming Hud as the base is what lets injection find Hud's.
ENGINE_REGISTER_TYPE(KitElements::BigHud, "Dox44.Tests.BigHud") { t.Base<KitElements::Hud>(); }

namespace {

using namespace KitElements;

class ElementKitTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    journal = &log;
    // The manager is a singleton that outlives each test, so elements left from an earlier one
    // would change what Resolve returns.
    SceneElementManager::Instance().ClearElements();
  }
  void TearDown() override {
    // Has to come before the journal is cleared, because a Panel's Free writes through it.
    SceneElementManager::Instance().ClearElements();
    journal = nullptr;
  }
  template <class E>
  E* Make(const std::string& id, engine::SceneObject* parent = nullptr) {
    // The ID is assigned only after the component exists, so registration, which goes by ID, is
    // left to the caller.
    auto* e = world.CreateWith<E>(id, parent);
    e->ID = id;
    return e;
  }
  SceneElementManager& manager() { return SceneElementManager::Instance(); }
  std::vector<std::string> log;
};

// The answer depends on how many elements of the exact type are registered. With one, it is
// returned whatever ID is asked for; with several, a given ID has to match and no ID gives the
// first registered.
TEST_F(ElementKitTest, ResolveTable) {
  auto* a = Make<Panel>("A");
  auto* b = Make<Panel>("B");
  auto* other = Make<Board>("C");
  manager().RegisterElement(a);
  manager().RegisterElement(b);
  manager().RegisterElement(other);
  EXPECT_EQ(manager().Resolve(typeid(Panel), "B"), b);
  EXPECT_EQ(manager().Resolve(typeid(Panel)), a);
  EXPECT_EQ(manager().Resolve<Panel>(), a);
  EXPECT_EQ(manager().Resolve(typeid(Panel), "C"), nullptr);  // an ID of another type
  EXPECT_EQ(manager().Resolve(typeid(Panel), "nope"), nullptr);
  EXPECT_EQ(manager().Resolve(typeid(Hud)), nullptr);
  EXPECT_EQ(manager().Resolve(typeid(SceneElement)), nullptr);  // exact types only
  manager().UnregisterElement(b);
  EXPECT_EQ(manager().Resolve(typeid(Panel), "B"), a);  // one of the type: the ID is ignored
  // The Board registered as C is absent because its Init writes nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"init A", "init B", "free B"}));
}

TEST_F(ElementKitTest, ConfigRunsThreePasses) {
  auto* holder = world.Create("config");
  // Activation starts the initialisation, so the holder stays inactive until the list has been
  // filled.
  holder->SetActive(false);
  auto* config = holder->AddComponent<SceneElementConfig>();
  auto* hud = Make<Hud>("hud");
  auto* a = Make<Panel>("A");
  auto* b = Make<Panel>("B");
  config->_elements = {hud, a, b};
  holder->SetActive(true);  // created: OnCreation initialises
  // The hud comes first in the list, yet sees both panels registered and injected before its Init.
  EXPECT_EQ(log, (std::vector<std::string>{"init hud", "init A", "init B"}));
  EXPECT_EQ(hud->seenAtInit, a);
  EXPECT_EQ(hud->namedPanel.get(), b);
  // Accepts both a reference that was never set and one that was set to null.
  EXPECT_FALSE(hud->board.WasSet() && hud->board);
  EXPECT_TRUE(manager().ContainsElement(a));

  // Destroy takes effect during the next step. The config then unregisters its elements; Hud
  // leaves no trace in the log as it does not override Free.
  engine::Object::Destroy(holder);
  world.Step();
  EXPECT_FALSE(manager().ContainsElement(hud));
  EXPECT_EQ(log.back(), "free B");
}

// Whatever goes first, the config or its elements, every element the config set up is freed once.
TEST_F(ElementKitTest, ConfigFreesEveryElementOnceWhateverTheDestroyOrder) {
  // Child and EarlierRoot destroy the elements before the config, LaterRoot destroys the config
  // while its elements still exist.
  enum class Place { Child, EarlierRoot, LaterRoot };
  for (Place place : {Place::Child, Place::EarlierRoot, Place::LaterRoot}) {
    SCOPED_TRACE(static_cast<int>(place));
    // The counts below are per round, so entries of the previous placement must not remain.
    log.clear();
    engine::SceneObject* earlier = world.Create("earlier");
    auto* holder = world.Create("config");
    holder->SetActive(false);
    auto* config = holder->AddComponent<SceneElementConfig>();
    engine::SceneObject* later = world.Create("later");
    engine::SceneObject* parent = place == Place::Child ? holder : place == Place::EarlierRoot ? earlier : later;
    auto* a = Make<Panel>("A", parent);
    auto* b = Make<Panel>("B", parent);
    config->_elements = {a, b};
    holder->SetActive(true);
    // Roots go in order, as a scene unload does them; children go before their parent.
    engine::Object::DestroyImmediate(earlier);
    engine::Object::DestroyImmediate(holder);
    engine::Object::DestroyImmediate(later);
    EXPECT_EQ(std::count(log.begin(), log.end(), "free A"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "free B"), 1);
    // Nothing may stay registered, as the next round uses the IDs A and B again.
    EXPECT_EQ(manager().Resolve<Panel>(), nullptr);
    // This error would show that an element was unregistered a second time after it had already
    // gone.
    EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "doesn't contain"));
  }
}

TEST_F(ElementKitTest, CustomConfigWaitsForTriggerAndDuplicatesStillInit) {
  auto* holder = world.Create("config");
  holder->SetActive(false);
  auto* config = holder->AddComponent<SceneElementConfig>();
  config->initMoment = InitMoment::Custom;
  auto* a = Make<Panel>("A");
  config->_elements = {a};
  // With the Custom moment, activation alone does nothing and the log stays empty until
  // TriggerInit.
  holder->SetActive(true);
  EXPECT_TRUE(log.empty());
  config->TriggerInit();
  EXPECT_EQ(log, (std::vector<std::string>{"init A"}));
  config->TriggerInit();  // the ID is taken: logged, but injected and initialised again
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "An element with the same id [A] already exists."));
  EXPECT_EQ(log, (std::vector<std::string>{"init A", "init A"}));
}

TEST_F(ElementKitTest, RegisterWithTakenIdNeitherInjectsNorInits) {
  manager().RegisterElement(Make<Panel>("X"));
  // IDs are unique across types: a Hud called X clashes with the Panel called X. Unlike the
  // config, which goes on after the error, a direct registration stops there.
  auto* dup = Make<Hud>("X");
  manager().RegisterElement(dup);
  EXPECT_EQ(log, (std::vector<std::string>{"init X"}));
  // A Panel is registered and could have been injected, so an unset reference proves that
  // injection did not run.
  EXPECT_FALSE(dup->panel.WasSet());
  EXPECT_EQ(manager().Resolve(typeid(Hud)), nullptr);
}

TEST_F(ElementKitTest, InheritedMarksInjectAndMissingTypesGiveNull) {
  auto* p = Make<Panel>("P");
  manager().RegisterElement(p);
  auto* big = Make<BigHud>("big");
  // Filled beforehand with a Board the manager does not know, so the null expected below shows
  // that injection overwrites an old value when the type cannot be resolved.
  big->board = Make<Board>("unregistered");
  manager().RegisterElement(big);
  EXPECT_EQ(big->panel.get(), p);
  EXPECT_EQ(big->namedPanel.get(), p);  // one of the type: the name is not needed
  EXPECT_EQ(big->board.get(), nullptr);
}

TEST_F(ElementKitTest, UnregisterUnknownIdIsLogged) {
  auto* p = Make<Panel>("ghost");
  manager().UnregisterElement(p);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Element manager doesn't contain an element with ID [ghost]"));
  // Free is not called for an element that was never registered.
  EXPECT_TRUE(log.empty());
}

class LevelTest : public ElementKitTest {
 protected:
  void SetUp() override {
    // Must run first: it empties the manager and would otherwise remove the level registered here.
    ElementKitTest::SetUp();
    level = Make<Level>("level");
    manager().RegisterElement(level);
  }
  Level* level = nullptr;
};

TEST_F(LevelTest, PartsReplaceByExactType) {
  auto* first = level->Models().Add(std::make_unique<Score>());
  // The level is already registered, so a part is initialised within Add.
  EXPECT_TRUE(first->IsInited());
  // The second Score takes the place of the first instead of standing beside it, which is why the
  // count below is 3 and not 4.
  auto* second = level->Models().Add(std::make_unique<Score>());
  level->Models().Add(std::make_unique<Timer>());
  EXPECT_EQ(level->GetModel<Score>(), second);
  EXPECT_EQ(level->Models().Count(), 3u);  // state model, Score, Timer
  level->Models().Remove(second);
  EXPECT_FALSE(level->Models().Contains<Score>());
  // Asking for a part that is not there throws; callers unsure of it should ask Contains first.
  EXPECT_THROW(level->GetModel<Score>(), std::out_of_range);
  EXPECT_TRUE(level->Models().Contains<ElementStateModel<Phase>>());

  // Views are passed as plain pointers and models as unique_ptr, so the cast tells Add which form
  // this null has.
  level->Views().Add(static_cast<IElementComponent*>(nullptr));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Tried to add a null view for Element type [Level]."));
  level->Views().Remove(nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Tried to remove a null component."));
}

// A replaced model may still be held by the caller: removing it through the old pointer removes whatever
// part is stored under its type, and neither call touches freed memory.
TEST_F(LevelTest, RemovingAReplacedPartRemovesTheStoredOne) {
  auto* first = level->Models().Add(std::make_unique<Score>());
  auto* second = level->Models().Add(std::make_unique<Score>());
  ASSERT_EQ(level->GetModel<Score>(), second);
  level->Models().Remove(first);
  EXPECT_FALSE(level->Models().Contains<Score>());
  level->Models().Remove(second);  // already removed: nothing stored under the type, nothing happens
  EXPECT_FALSE(level->Models().Contains<Score>());
  EXPECT_TRUE(level->Models().Contains<ElementStateModel<Phase>>());
}

TEST_F(LevelTest, InactiveViewGetsNoUpdateWhileModelDoes) {
  auto* score = level->Models().Add(std::make_unique<Score>());
  auto* viewObject = world.Create("view");
  auto* view = viewObject->AddComponent<LevelView>();
  level->Views().Add(view);
  // Add hands the view its element, so the context can be used straight away.
  EXPECT_EQ(view->context(), level);
  world.Step(2);
  EXPECT_EQ(view->updates, 2);
  EXPECT_EQ(score->updates, 2);
  viewObject->SetActive(false);
  world.Step(2);
  EXPECT_EQ(view->updates, 2);
  // A model has no scene object that could be switched off, so it gets the two further frames: 2 +
  // 2 = 4.
  EXPECT_EQ(score->updates, 4);
  // Deactivate disables the component itself, so activating the object again does not bring the
  // updates back.
  view->Deactivate();
  viewObject->SetActive(true);
  world.Step();
  EXPECT_EQ(view->updates, 2);  // disabled
  level->ResetAllModels();
  EXPECT_EQ(score->resets, 1);
}

TEST_F(LevelTest, UiInitialisesSubPagesIncludingInactiveOnes) {
  auto* ui = world.Create("ui");
  auto* page = world.Create("page", ui);
  // The page is inactive before the UI is added, so a search that skips inactive children would
  // leave the dialog without Init and context.
  page->SetActive(false);
  auto* dialog = page->AddComponent<Dialog>();
  auto* levelUi = ui->AddComponent<LevelUI>();
  level->Views().Add(levelUi);
  EXPECT_EQ(dialog->inits, 1);
  EXPECT_EQ(dialog->context(), level);
  int closed = 0;
  dialog->Show([&] { ++closed; });
  EXPECT_TRUE(page->activeSelf());
  dialog->CloseUI();
  // The callback is kept after a close, so each CloseUI calls it again, even on a page already
  // hidden.
  dialog->CloseUI();
  EXPECT_FALSE(page->activeSelf());
  EXPECT_EQ(closed, 2);
  // For a UI, Deactivate switches off the whole object.
  levelUi->Deactivate();
  EXPECT_FALSE(ui->activeSelf());
}

TEST_F(LevelTest, PlainComponentActivatesOnce) {
  auto* mover = level->Controllers().Add(std::make_unique<Mover>());
  mover->Activate();
  // A component that is already active ignores the call, so OnActivate runs once.
  mover->Activate();
  EXPECT_EQ(mover->activations, 1);
  EXPECT_EQ(level->GetController<Mover>(), mover);
}

TEST_F(ElementKitTest, SimpleElementIndexesByExactType) {
  auto* root = world.Create("root");
  auto* simple = root->AddComponent<SimpleElement>();
  auto* child = world.Create("child", root);
  // The index has to reach inactive children too, and Piece gets its context and Init there.
  child->SetActive(false);
  auto* piece = child->AddComponent<Piece>();
  simple->InitSimpleElement<SimpleElement>();
  EXPECT_EQ(simple->GetBehaviour<Piece>(), piece);
  EXPECT_EQ(piece->Context, simple);
  EXPECT_EQ(piece->inits, 1);
  // A type that is not indexed gives null here, whereas GetModel throws.
  EXPECT_EQ(simple->GetBehaviour<OtherPiece>(), nullptr);

  auto* extra = world.Create("extra");
  auto* other = extra->AddComponent<OtherPiece>();
  // Takes in components from an object outside the element's own hierarchy.
  simple->AddSimpleElements<SimpleElement>(*extra);
  EXPECT_EQ(simple->GetBehaviour<OtherPiece>(), other);
  extra->AddComponent<Piece>();
  // Both types on this object are indexed by now. A second entry for a type is refused with an
  // exception and does not replace the first, as it would among a Level's models.
  EXPECT_THROW(simple->AddSimpleElements<SimpleElement>(*extra), std::logic_error);
}

}  // namespace
