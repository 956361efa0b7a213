// What the render system draws again between frames: nothing when the list is the same, the rectangles
// that changed when little did, everything when a camera or most of the screen did; and a screen
// drawn a rectangle at a time is the same, pixel for pixel, as one drawn whole.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/render/FrameChanges.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/tests/FakeWindow.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::render;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

bool Covers(const ScreenChange& c, Vec2 p) {
  for (const Rect& r : c.rects)
    if (r.Contains(p)) return true;
  return false;
}

// Two images far apart on an overlay canvas and a sprite under a camera.
class FrameChangesTest : public engine::testing::WorldTest {
 public:  // the cases' changes reach into the scene
  void MakeScene() {
    camera = world.CreateWith<Camera>("Main");
    camera->transform().SetPosition({0, 0, -10});
    sprite = world.CreateWith<SpriteRenderer>("Sprite");
    sprite->sprite = Sprite::Create(std::make_shared<Texture2D>(100, 100, Color32{255, 255, 255, 255}));
    sprite->transform().SetPosition({-4, 2, 0});  // about 528, 756 on the screen
    canvas = MakeCanvas("Canvas");
    texture = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
    a = AddImage(&canvas->object(), "A", {300, 300}, {100, 100});
    a->sprite = Sprite::Create(texture);
    b = AddImage(&canvas->object(), "B", {1500, 800}, {100, 100});
  }
  ScreenChange Next(int width = 1920, int height = 1080) {
    builder.Build(list, width, height);
    return changes.Compare(list);
  }
  DrawListBuilder builder;
  DrawList list;
  FrameChanges changes;
  Camera* camera = nullptr;
  SpriteRenderer* sprite = nullptr;
  Canvas* canvas = nullptr;
  std::shared_ptr<Texture2D> texture;
  Image* a = nullptr;
  Image* b = nullptr;
};

TEST_F(FrameChangesTest, OnlyWhatChangedIsDrawnAgainAndCamerasOrLargeChangesDrawAll) {
  using Kind = ScreenChange::Kind;
  struct Case {
    const char* name;
    std::function<void(FrameChangesTest&)> change;
    Kind kind;
    std::vector<Vec2> changed;  // points inside the changed rectangles
    int width = 1920, height = 1080;  // of the screen the changed frame is built for
  };
  const Vec2 aSpot(300, 300), bSpot(1500, 800), spriteSpot(528, 756);
  const std::vector<Case> cases = {
      {"nothing", [](FrameChangesTest&) {}, Kind::None, {}},
      {"an image moves", [](FrameChangesTest& t) { t.a->rectTransform().SetAnchoredPosition({360, 300}); },
       Kind::Some, {aSpot, Vec2(405, 300)}},
      {"an image changes colour", [](FrameChangesTest& t) { t.a->color = Color::Red(); }, Kind::Some, {aSpot}},
      {"a texture's pixels change", [](FrameChangesTest& t) { t.texture->SetPixel32(0, 0, {0, 0, 0, 255}); },
       Kind::Some, {aSpot}},
      {"a material's fade changes",
       [](FrameChangesTest& t) {
         t.b->material = Material::Create();
         t.Next();
         t.b->material->SetFloat("_Fade", 0.5f);
       },
       Kind::Some, {bSpot}},
      {"an image goes away", [](FrameChangesTest& t) { t.b->object().SetActive(false); }, Kind::Some, {bSpot}},
      {"an image turns transparent", [](FrameChangesTest& t) { t.a->color = Color(1, 1, 1, 0); }, Kind::Some,
       {aSpot}},
      {"a sprite moves", [](FrameChangesTest& t) { t.sprite->transform().SetPosition({-4, 2.2f, 0}); },
       Kind::Some, {spriteSpot}},
      {"the camera moves", [](FrameChangesTest& t) { t.camera->transform().SetPosition({0.1f, 0, -10}); },
       Kind::All, {}},
      {"the camera's background changes", [](FrameChangesTest& t) { t.camera->backgroundColor = Color::Red(); },
       Kind::All, {}},
      {"most of the screen changes",
       [](FrameChangesTest& t) { AddImage(&t.canvas->object(), "Cover", {960, 540}, {1600, 900}); }, Kind::All, {}},
      {"the screen's size changes", [](FrameChangesTest&) {}, Kind::All, {}, 1280, 720},
      {"the last frame is forgotten", [](FrameChangesTest& t) { t.changes.Forget(); }, Kind::All, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeScene();
    Next();
    c.change(*this);
    const ScreenChange change = Next(c.width, c.height);
    EXPECT_EQ(change.kind, c.kind);
    for (Vec2 p : c.changed) EXPECT_TRUE(Covers(change, p)) << p.x << "," << p.y;
    if (change.kind == Kind::Some) {
      // What did not change is not drawn again.
      for (Vec2 p : {aSpot, bSpot, spriteSpot}) {
        if (std::find(c.changed.begin(), c.changed.end(), p) != c.changed.end()) continue;
        EXPECT_FALSE(Covers(change, p)) << p.x << "," << p.y;
      }
    }
    // The frame after is the same again.
    EXPECT_EQ(Next(c.width, c.height).kind, Kind::None);
    for (SceneObject* root : std::vector<SceneObject*>{&camera->object(), &sprite->object(), &canvas->object()})
      SceneObject::DestroyImmediate(root);
  }
}

TEST_F(FrameChangesTest, AStillFrameWithClipsMasksAndLooksChangesNothing) {
  MakeScene();
  // A soft clip, a stencil mask inside it, a material look and a sprite mask: each state the kept
  // commands must remember to match this frame's again.
  SceneObject* clip = &Place(&canvas->object(), "Clip", {900, 500}, {400, 300})->object();
  clip->AddComponent<RectMask2D>()->softness = Vec2(8, 8);
  Image* masking = AddImage(clip, "Masking", {200, 150}, {200, 200});
  masking->sprite = Sprite::Create(texture);
  masking->object().AddComponent<Mask>();
  Image* looked = AddImage(&masking->object(), "Looked", {100, 100}, {150, 150});
  looked->sprite = Sprite::Create(texture);
  looked->material = Material::Create();
  looked->material->SetFloat("_Fade", 0.5f);
  looked->material->EnableKeyword("GRAY_ON");
  auto* spriteMask = world.CreateWith<SpriteMask>("SpriteMask");
  spriteMask->sprite = Sprite::Create(std::make_shared<Texture2D>(50, 50, Color32{255, 255, 255, 255}));
  spriteMask->alphaCutoff = 0.25f;
  sprite->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  EXPECT_EQ(Next().kind, ScreenChange::Kind::All);
  EXPECT_EQ(Next().kind, ScreenChange::Kind::None);
  EXPECT_EQ(Next().kind, ScreenChange::Kind::None);
}

TEST_F(FrameChangesTest, ARememberedFrameKeepsNoTextureAlive) {
  MakeScene();
  Next();
  std::weak_ptr<Texture2D> gone = texture;
  a->sprite.reset();
  texture.reset();
  list.Clear();  // the built list holds its textures; the remembered frame must not
  EXPECT_TRUE(gone.expired());
  const ScreenChange change = Next();
  EXPECT_EQ(change.kind, ScreenChange::Kind::Some);
  EXPECT_TRUE(Covers(change, {300, 300}));
}

TEST_F(FrameChangesTest, ChangedAreasMergeIntoAFewRectangles) {
  ChangedArea area(1920, 1080, 3);
  for (int i = 0; i < 10; ++i) area.Add(Vec2(100.0f + i * 150, 100), Vec2(110.0f + i * 150, 110));
  ASSERT_EQ(area.rects().size(), 3u);
  for (int i = 0; i < 10; ++i) {
    const Vec2 p(105.0f + i * 150, 105);
    EXPECT_TRUE(std::any_of(area.rects().begin(), area.rects().end(), [&](const Rect& r) { return r.Contains(p); }))
        << i;
  }
  // Boxes grow to whole pixels with a pixel's margin, and stop at the screen's edge.
  ChangedArea edge(1920, 1080, 3);
  edge.Add(Vec2(1900.5f, 10.2f), Vec2(1950, 20.7f));
  ASSERT_EQ(edge.rects().size(), 1u);
  EXPECT_EQ(edge.rects()[0], Rect(1899, 9, 21, 13));
}

// Drawing every frame into the kept screen against drawing each frame whole on a second renderer, at
// the design size (headless) or at the size a window shows (the parameter: its drawable size).
class PartialRedraw : public engine::testing::WorldTest, public ::testing::WithParamInterface<Vec2> {
 protected:
  void SetUp() override {
    const int w = static_cast<int>(GetParam().x), h = static_cast<int>(GetParam().y);
    kept = render::testsupport::RendererFor(w, h);
    whole = render::testsupport::RendererFor(w, h);
    if (!kept || !whole) GTEST_SKIP() << "no headless OpenGL ES here";
    system = RenderSystem::Current();
    system->SetBackend(kept);
    system->drawEveryFrame = true;
  }
  std::shared_ptr<GlRenderer> kept;
  std::unique_ptr<GlRenderer> whole;
  RenderSystem* system = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Sizes, PartialRedraw, ::testing::Values(Vec2(0, 0), Vec2(1000, 600)),
                         [](const auto& info) {
                           return info.param.x > 0 ? std::string("InAWindow") : std::string("AtTheDesignSize");
                         });

TEST_P(PartialRedraw, ScriptedFramesMatchAWholeRedrawPixelForPixel) {
  const bool text = FontFace::FindCjkFontPath() && Text::UseInstalledFont();
  auto white = Sprite::Create(std::make_shared<Texture2D>(8, 8, Color32{255, 255, 255, 255}));
  Camera* cam = world.CreateWith<Camera>("Main");
  cam->transform().SetPosition({0, 0, -10});
  cam->backgroundColor = Color(0.2f, 0.3f, 0.4f, 1);
  auto* cloud = world.CreateWith<SpriteRenderer>("Cloud");
  cloud->sprite = white;
  cloud->color = Color(1, 1, 1, 0.6f);
  Canvas* canvas = MakeCanvas("Canvas");
  Image* balloon = AddImage(&canvas->object(), "Balloon", {200, 200}, {90, 120});
  balloon->sprite = white;
  balloon->color = Color(0.9f, 0.2f, 0.2f, 0.8f);
  // A rotated mask whose child slides through it, and a soft rect clip with a child sliding out.
  auto* maskRect = Place(&canvas->object(), "Mask", {1200, 400}, {160, 160});
  maskRect->object().AddComponent<Image>();
  maskRect->object().AddComponent<Mask>()->showMaskGraphic = false;
  maskRect->SetLocalEulerAngles({0, 0, 30});
  Image* masked = AddImage(&maskRect->object(), "Masked", {0, 80}, {120, 120});
  masked->color = Color::Green();
  SceneObject* clip = &Place(&canvas->object(), "Clip", {600, 800}, {300, 120})->object();
  clip->AddComponent<RectMask2D>()->softness = {30, 10};
  Image* clipped = AddImage(clip, "Clipped", {0, 60}, {100, 100});
  clipped->color = Color::Blue();
  auto* group = Place(&canvas->object(), "Group", {1600, 200}, {200, 100})->object().AddComponent<CanvasGroup>();
  AddImage(&group->object(), "InGroup", {100, 50}, {200, 100})->color = Color(1, 1, 0, 1);
  Text* words = Place(&canvas->object(), "Words", {960, 980}, {600, 80})->object().AddComponent<Text>();
  words->fontSize = 40;
  words->text = "Hello 0";
  // A video: frames streamed into a render texture that a raw image shows.
  auto target = RenderTexture::New(32, 16);
  auto picture = std::make_shared<Texture2D>(32, 16, Color32{255, 0, 255, 255});
  target->SetStreamedPicture(picture);
  auto* video = Place(&canvas->object(), "Video", {300, 700}, {320, 160})->object().AddComponent<RawImage>();
  video->SetTexture(target);

  int partial = 0;
  for (int frame = 0; frame < 14; ++frame) {
    SCOPED_TRACE(frame);
    cloud->transform().SetPosition({-6.0f + 0.37f * frame, 1.5f + 0.05f * frame, 0});
    balloon->rectTransform().SetAnchoredPosition({200.0f + 13.3f * frame, 200.0f + 7.1f * frame});
    masked->rectTransform().SetAnchoredPosition({9.0f * frame, 80.0f - 11.0f * frame});
    clipped->rectTransform().SetAnchoredPosition({25.0f * frame, 60.0f});
    group->alpha = 1.0f - 0.05f * frame;
    if (frame % 3 == 0) words->text = "Hello " + std::to_string(frame);
    if (frame % 4 == 1) picture->SetPixel32(frame, frame % 16, {0, 255, 0, 255});
    if (frame == 9) balloon->object().SetActive(false);
    world.Step();
    if (system->lastChange().kind == ScreenChange::Kind::Some) ++partial;
    whole->Draw(system->lastList());
    auto got = kept->ReadScreen();
    auto want = whole->ReadScreen();
    ASSERT_TRUE(got && want);
    ASSERT_EQ(got->pixels().size(), want->pixels().size());
    int differing = 0;
    for (size_t i = 0; i < got->pixels().size(); ++i) differing += got->pixels()[i] != want->pixels()[i];
    EXPECT_EQ(differing, 0);
  }
  // The frames after the first drew only their changes.
  EXPECT_EQ(partial, 13);
  if (text) Text::UseFallbackMetrics();
}

TEST_P(PartialRedraw, APartialFrameDrawsOnlyTheBatchesInTheChangedArea) {
  Canvas* canvas = MakeCanvas("Canvas");
  // 40 batches: neighbours differ in texture.
  std::vector<std::shared_ptr<Sprite>> pictures{Sprite::Create(std::make_shared<Texture2D>(2, 2, Color32{255, 0, 0, 255})),
                                                Sprite::Create(std::make_shared<Texture2D>(2, 2, Color32{0, 0, 255, 255}))};
  std::vector<Image*> images;
  for (int i = 0; i < 40; ++i) {
    images.push_back(AddImage(&canvas->object(), "Tile", {100.0f + (i % 10) * 180, 150.0f + (i / 10) * 250}, {80, 80}));
    images.back()->sprite = pictures[static_cast<size_t>(i % 2)];
  }
  world.Step();
  const int before = kept->drawCalls();
  images[13]->rectTransform().SetAnchoredPosition({660, 420});
  world.Step();
  ASSERT_EQ(system->lastChange().kind, ScreenChange::Kind::Some);
  EXPECT_LE(kept->drawCalls() - before, 2);
  whole->Draw(system->lastList());
  EXPECT_EQ(kept->ReadScreen()->pixels(), whole->ReadScreen()->pixels());
}

// A window that shows regions gets only the changed rectangles of a partial frame; without regions,
// or while the overlay draws, every frame is shown whole.
TEST(PresentChanges, AWindowThatShowsRegionsGetsOnlyTheChangedRectangles) {
  engine::testing::TestWorld world;
  auto renderer = render::testsupport::RendererFor(1000, 600);  // the screen at 1000 x 563, 18 px down
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  auto& window = static_cast<render::testsupport::FakeWindow&>(renderer->context());
  window.regions = true;
  std::shared_ptr<GlRenderer> shared = std::move(renderer);
  RenderSystem* system = RenderSystem::Current();
  system->SetBackend(shared);
  system->drawEveryFrame = true;
  Canvas* canvas = MakeCanvas("Canvas");
  Image* moving = AddImage(&canvas->object(), "Moving", {400, 300}, {100, 100});
  AddImage(&canvas->object(), "Still", {1500, 800}, {100, 100});
  world.Step();
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0], Rect(0, 0, 1000, 600));
  window.shown.clear();
  moving->rectTransform().SetAnchoredPosition({600, 300});
  world.Step();
  EXPECT_EQ(shared->regionPresents(), 1);
  const float k = 1000.0f / 1920.0f;
  auto shown = [&](Vec2 design) {
    const Vec2 p(design.x * k, 18 + design.y * k);
    return std::any_of(window.shown.begin(), window.shown.end(), [&](const Rect& r) { return r.Contains(p); });
  };
  EXPECT_TRUE(shown({400, 300}));  // where it was
  EXPECT_TRUE(shown({600, 300}));  // where it is
  EXPECT_FALSE(shown({1500, 800}));
  EXPECT_EQ(window.swaps, 0);
  // While the overlay draws, and the frame after, the window is shown whole.
  bool visible = true;
  shared->overlay = [](int, int) {};
  shared->overlayVisible = [&] { return visible; };
  for (bool overlayVisible : {true, false}) {
    visible = overlayVisible;
    window.shown.clear();
    moving->rectTransform().SetAnchoredPosition({500.0f + overlayVisible, 300});
    world.Step();
    ASSERT_EQ(window.shown.size(), 1u) << overlayVisible;
    EXPECT_EQ(window.shown[0], Rect(0, 0, 1000, 600));
  }
  // A frame drawn whole (here after a screenshot at the design size) is shown whole.
  shared->fitToWindow = false;
  system->RenderNow();
  shared->fitToWindow = true;
  window.shown.clear();
  moving->rectTransform().SetAnchoredPosition({650, 300});
  world.Step();
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0], Rect(0, 0, 1000, 600));
  // A window that cannot show regions swaps every frame.
  window.regions = false;
  window.shown.clear();
  moving->rectTransform().SetAnchoredPosition({700, 300});
  world.Step();
  EXPECT_TRUE(window.shown.empty());
  EXPECT_EQ(window.swaps, 1);
  system->SetBackend(nullptr);
}

TEST_P(PartialRedraw, AStillScreenDrawsNothingUntilItIsExposed) {
  Canvas* canvas = MakeCanvas("Canvas");
  AddImage(&canvas->object(), "Still", {500, 500}, {100, 100})->color = Color::Red();
  world.Step();
  const int drawn = system->framesDrawn();
  world.Step(5);
  EXPECT_EQ(system->framesDrawn(), drawn);
  EXPECT_EQ(system->lastChange().kind, ScreenChange::Kind::None);
  system->RedrawAll();
  world.Step();
  EXPECT_EQ(system->framesDrawn(), drawn + 1);
  EXPECT_EQ(system->lastChange().kind, ScreenChange::Kind::All);
  auto f = kept->ReadScreen();
  ASSERT_TRUE(f);
  const float k = static_cast<float>(f->width()) / 1920.0f;
  EXPECT_EQ(f->GetPixel32(static_cast<int>(500 * k), static_cast<int>(500 * k)), (Color32{255, 0, 0, 255}));
}

}  // namespace
