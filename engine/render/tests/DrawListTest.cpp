// The draw list of a frame: pass order, draw order, batching, clipping, masks and canvas-group alpha.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/anim/SkeletonComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::render;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// One builder and one list serve all the builds of a test, so a reference into the list shows the
// latest build and its elements may be gone after the next one. Coordinates in the tests are for
// the 1920 x 1080 screen passed here, with its centre at 960, 540.
class DrawListTest : public engine::testing::WorldTest {
 protected:
  const DrawList& Build() {
    builder.Build(list, 1920, 1080);
    return list;
  }
  // Relies on the overlay pass coming last, after those of all cameras, and on Build having run:
  // back() of an empty list is undefined.
  const DrawPass& Overlay() { return list.passes.back(); }
  // Colour of the first vertex of each command of a pass.
  std::vector<Color32> CommandColors(const DrawPass& p) {
    // A batch may hold many quads of different colours; only its first vertex is reported, so this
    // tells commands apart but not the items inside one.
    std::vector<Color32> out;
    for (auto& c : p.commands) out.push_back(list.vertices[c.firstVertex].color);
    return out;
  }
  DrawListBuilder builder;
  DrawList list;
};

TEST_F(DrawListTest, OverlayCanvasElementsFollowHierarchyOrderAndBatch) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto texture = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
  auto sprite = Sprite::Create(texture);
  for (int i = 0; i < 10; ++i) AddImage(&canvas->object(), "Same" + std::to_string(i), {100.0f + i, 100}, {50, 50})->sprite = sprite;
  Build();
  ASSERT_EQ(list.passes.size(), 1u);  // no camera: the overlay pass only
  ASSERT_EQ(Overlay().commands.size(), 1u);
  EXPECT_EQ(Overlay().commands[0].items, 10);
  // A quad is two triangles without shared vertices, so ten images give 10 x 6 = 60.
  EXPECT_EQ(Overlay().commands[0].vertexCount, 60u);
  EXPECT_EQ(list.drawnItems, 10);
  // Vertices of the overlay are screen pixels.
  EXPECT_NEAR(list.vertices[4].position.x, 75.0f, 1e-3);  // bottom-left of the first image
  // A quad's points run top-left, top-right, bottom-right, bottom-right, bottom-left, top-left,
  // which makes index 4 the bottom-left one. The centre 100 less half of the size 50 gives 75.
  EXPECT_NEAR(list.vertices[4].position.y, 75.0f, 1e-3);

  // Another texture between two of the same breaks the batch into three.
  Image* other = AddImage(&canvas->object(), "Other", {300, 300}, {10, 10});
  // A texture object of its own is what breaks the batch.
  other->sprite = Sprite::Create(std::make_shared<Texture2D>(2, 2));
  other->color = Color::Red();
  // Last lies exactly over Other and comes after it, so it cannot join the first batch although
  // the texture is the same: it would then be drawn underneath.
  AddImage(&canvas->object(), "Last", {300, 300}, {10, 10})->sprite = sprite;
  Build();
  ASSERT_EQ(Overlay().commands.size(), 3u);
  EXPECT_EQ(CommandColors(Overlay())[1], (Color32{255, 0, 0, 255}));
  // Moving it first in the hierarchy draws it first.
  other->object().SetSiblingIndex(0);
  Build();
  // With Other in front of them all, the ten images and Last are neighbours again and share the
  // second command.
  ASSERT_EQ(Overlay().commands.size(), 2u);
  EXPECT_EQ(CommandColors(Overlay())[0], (Color32{255, 0, 0, 255}));
}

TEST_F(DrawListTest, CanvasesSortByOrderWithOverrideSortingAsTheirOwnLayer) {
  // The canvas with the higher order is made first, so creation order alone would give the wrong
  // result.
  Canvas* high = MakeCanvas("High", 5);
  Canvas* low = MakeCanvas("Low", 1);
  AddImage(&high->object(), "H", {10, 10}, {5, 5})->color = Color::Red();
  AddImage(&low->object(), "L", {10, 10}, {5, 5})->color = Color::Green();
  SceneObject* nestedObject = SceneObject::Create("Nested", &low->object());
  nestedObject->AddComponent<RectTransform>();
  Canvas* nested = nestedObject->AddComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 9;
  AddImage(nestedObject, "N", {10, 10}, {5, 5})->color = Color::Blue();
  AddImage(&low->object(), "L2", {10, 10}, {5, 5})->color = Color::Black();
  Build();
  // Untextured quads all batch into one command; their order is the draw order. The nested canvas
  // draws as its own layer at order 9, after its parent's later child L2.
  ASSERT_EQ(Overlay().commands.size(), 1u);
  std::vector<Color32> quads;
  // Each quad takes six vertices, so this picks one colour per image.
  for (size_t i = 0; i < list.vertices.size(); i += 6) quads.push_back(list.vertices[i].color);
  // Low draws L and L2 at order 1, High draws H at 5, and the nested canvas draws N at 9: green,
  // black, red, blue.
  EXPECT_EQ(quads, (std::vector<Color32>{{0, 255, 0, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}}));
}

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
  Canvas* canvas = MakeCanvas("Canvas");
  SceneObject* panel = &Place(&canvas->object(), "Panel", {100, 100}, {100, 100})->object();
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* img = AddImage(panel, "Img", {50, 50}, {20, 20});
  img->color = Color(1, 1, 1, 0.5f);
  SceneObject* inner = &Place(panel, "Inner", {50, 50}, {20, 20})->object();
  auto* ignoring = inner->AddComponent<CanvasGroup>();
  ignoring->alpha = 0.8f;
  // Without this the panel's 0.5 would count too and the alpha would be 0.4, or 102, instead of
  // 204.
  ignoring->ignoreParentGroups = true;
  inner->AddComponent<Image>();
  Build();
  // Two quads: Img holds vertices 0 to 5 and Inner 6 to 11. For Img, 0.25 x 255 = 63.75, which
  // rounds to 64.
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.vertices[0].color.a, 64);   // 0.5 x 0.5
  EXPECT_EQ(list.vertices[6].color.a, 204);  // 0.8 alone
}

TEST_F(DrawListTest, RectMask2DScissorsItsSubtreeAndMasksNestStencilLevels) {
  Canvas* canvas = MakeCanvas("Canvas");
  SceneObject* clip = &Place(&canvas->object(), "Clip", {500, 500}, {200, 100})->object();
  clip->AddComponent<RectMask2D>();
  // The child is larger than the clip on both sides, so its own rectangle could not pass for the
  // scissor rectangle.
  AddImage(clip, "Child", {0, 0}, {400, 400});
  SceneObject* masked = &Place(&canvas->object(), "Masked", {1000, 500}, {100, 100})->object();
  masked->AddComponent<Image>();
  masked->AddComponent<Mask>()->showMaskGraphic = false;
  AddImage(masked, "Inside", {0, 0}, {300, 300});
  AddImage(&canvas->object(), "After", {0, 0}, {10, 10});
  Build();
  const auto& cmds = Overlay().commands;
  // In order: the clipped child, the mask's push, the image inside it, the mask's pop, and the
  // image after it. The clip is 200 x 100 around 500, 500, so its corner is at 400, 450.
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_TRUE(cmds[0].scissor);
  EXPECT_NEAR(cmds[0].scissorRect.x, 400, 0.01);
  EXPECT_NEAR(cmds[0].scissorRect.y, 450, 0.01);
  EXPECT_NEAR(cmds[0].scissorRect.width, 200, 0.01);
  EXPECT_NEAR(cmds[0].scissorRect.height, 100, 0.01);
  EXPECT_EQ(cmds[1].kind, CommandKind::MaskPush);
  // The push is drawn at the level outside the mask and raises it; the content and the pop carry
  // the raised level 1, and what follows is back at 0.
  EXPECT_EQ(cmds[1].maskLevel, 0);
  EXPECT_EQ(cmds[2].kind, CommandKind::Draw);
  EXPECT_EQ(cmds[2].maskLevel, 1);
  // The scissor belongs to the Clip subtree alone and must not leak into the next sibling.
  EXPECT_FALSE(cmds[2].scissor);
  EXPECT_EQ(cmds[3].kind, CommandKind::MaskPop);
  EXPECT_EQ(cmds[3].maskLevel, 1);
  EXPECT_EQ(cmds[4].maskLevel, 0);
  EXPECT_EQ(list.drawnItems, 3);  // the hidden mask graphic is not drawn
}

TEST_F(DrawListTest, TextureCamerasDrawFirstAndTheOverlayLast) {
  auto* screenCam = world.CreateWith<Camera>("Main");
  screenCam->depth = -1;
  auto* rtCam = world.CreateWith<Camera>("Mirror");
  // By depth alone this camera would come after the screen camera with -1. Rendering to a texture
  // puts it first, so the picture is ready when the screen is drawn.
  rtCam->depth = 5;
  auto target = RenderTexture::New(534, 300);
  rtCam->SetTargetTexture(target);
  Build();
  ASSERT_EQ(list.passes.size(), 3u);
  EXPECT_EQ(list.passes[0].camera, rtCam);
  EXPECT_EQ(list.passes[0].target, target);
  EXPECT_EQ(list.passes[0].targetWidth, 534);
  EXPECT_EQ(list.passes[1].camera, screenCam);
  // The overlay pass is the one without a camera, and it is there even though this test has no
  // canvas.
  EXPECT_EQ(list.passes[2].camera, nullptr);
  EXPECT_TRUE(list.passes[1].clearColor);
}

TEST_F(DrawListTest, MissingPictureDrawsInAColourFromItsName) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto missing = Sprite::Create(nullptr, Rect(0, 0, 10, 10));
  missing->name = "bus_wheel";
  AddImage(&canvas->object(), "Img", {50, 50}, {20, 20})->sprite = missing;
  Build();
  ASSERT_GE(Overlay().commands.size(), 2u);
  EXPECT_EQ(Overlay().commands[0].vertexCount, 6u);
  // The colour depends on the name alone, which is why the test can compute it separately. The two
  // names below share a beginning and must still differ.
  EXPECT_EQ(list.vertices[0].color, PlaceholderColor("bus_wheel"));
  EXPECT_NE(PlaceholderColor("bus_wheel"), PlaceholderColor("bus_door"));
  EXPECT_EQ(Overlay().commands[0].texture, nullptr);
  // Then its name, one glyph quad per letter, inside the picture.
  EXPECT_EQ(Overlay().commands[1].texture, GlyphAtlas::Shared().page(0));
  // "bus_wheel" has nine characters, and the underscore gets a quad as well.
  EXPECT_EQ(Overlay().commands[1].vertexCount, 9u * 6u);
  for (uint32_t i = 0; i < Overlay().commands[1].vertexCount; ++i) {
    const Vec3 p = list.vertices[Overlay().commands[1].firstVertex + i].position;
    // The picture is 20 wide around 50, 50, so it spans 40 to 60 both ways; the label has to be
    // fitted into that.
    EXPECT_TRUE(p.x >= 40 && p.x <= 60 && p.y >= 40 && p.y <= 60) << p.x << "," << p.y;
  }
}

// A skeleton is not drawn yet: a see-through square named after it stands in, but not over a picture that
// its object draws itself (the car's own labelled picture stays readable).
TEST_F(DrawListTest, ASkeletonStandsInAsANamedSquareUnlessItsObjectDrawsAPicture) {
  const Color32 kSquare{153, 153, 230, 128};
  // Looks at every vertex rather than the first of each command, since the square could share a
  // batch with other untextured quads.
  auto hasSquare = [&](const DrawPass& pass) {
    for (const DrawCommand& c : pass.commands)
      for (uint32_t i = 0; i < c.vertexCount; ++i)
        if (list.vertices[c.firstVertex + i].color == kSquare) return true;
    return false;
  };
  Canvas* canvas = MakeCanvas("Canvas");
  Place(&canvas->object(), "Deer", {200, 200}, {100, 100})->object().AddComponent<anim::SkeletonGraphic>();
  Build();
  ASSERT_EQ(Overlay().commands.size(), 2u);
  EXPECT_TRUE(hasSquare(Overlay()));
  EXPECT_EQ(Overlay().commands[1].texture, GlyphAtlas::Shared().page(0));
  EXPECT_EQ(Overlay().commands[1].vertexCount, 4u * 6u);  // "Deer"

  // The first canvas is switched off so that its square cannot be found by the checks that follow.
  canvas->object().SetActive(false);
  Canvas* cars = MakeCanvas("Cars");
  Image* car = AddImage(&cars->object(), "Car", {200, 200}, {100, 100});
  // The image has a colour but no sprite, and even so it counts as a picture of its own: one
  // command remains, with neither square nor label.
  car->color = Color::Red();
  car->object().AddComponent<anim::SkeletonGraphic>();
  Build();
  ASSERT_EQ(Overlay().commands.size(), 1u);
  EXPECT_FALSE(hasSquare(Overlay()));

  // The same in the world: a skeleton alone, then beside a sprite renderer of its own.
  cars->object().SetActive(false);
  auto* camera = world.CreateWith<Camera>("Main");
  camera->transform().SetPosition({0, 0, -10});
  SceneObject* bug = world.Create("Bug");
  bug->AddComponent<anim::SkeletonAnimation>();
  world.Step();
  Build();
  // The camera's pass comes first and the overlay second, so the world skeleton is looked for in
  // pass 0.
  ASSERT_EQ(list.passes.size(), 2u);
  EXPECT_TRUE(hasSquare(list.passes[0]));
  bug->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
  world.Step();
  Build();
  EXPECT_FALSE(hasSquare(list.passes[0]));
}

// The walks reach every active object at every depth: first, middle and last children, an only child,
// a grandchild under an object that draws nothing, and a sorting canvas nested as a last child.
TEST_F(DrawListTest, EveryActiveRendererAndGraphicInTheTreeIsDrawn) {
  auto* camera = world.CreateWith<Camera>("Main");
  camera->transform().SetPosition({0, 0, -10});
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}));
  auto addSprite = [&](const std::string& name, SceneObject* parent, float x) {
    SceneObject* o = world.Create(name, parent);
    o->AddComponent<SpriteRenderer>()->sprite = sprite;
    o->transform().SetPosition({x, 0, 0});
    return o;
  };
  SceneObject* group = world.Create("Group");
  addSprite("First", group, -3);
  // An inactive object in between its siblings: it must be skipped without ending the walk before
  // Empty and Last.
  addSprite("Hidden", group, -2)->SetActive(false);
  SceneObject* empty = world.Create("Empty", group);
  // The inner call runs first and makes Middle, which then becomes the parent of OnlyChild. Empty
  // has no renderer, so the walk has to go on below an object that draws nothing.
  addSprite("OnlyChild", addSprite("Middle", empty, -1), 0);
  addSprite("Last", group, 1);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = Place(&canvas->object(), "Panel", {300, 300}, {200, 200});
  AddImage(&panel->object(), "A", {20, 20}, {10, 10});
  AddImage(&panel->object(), "B", {50, 20}, {10, 10});
  // This canvas sorts on its own, so C leaves the drawing order of its parent but must still be
  // found, and found only once.
  Canvas* nested = MakeCanvas("Nested", 5, &panel->object());
  nested->overrideSorting = true;
  AddImage(&nested->object(), "C", {80, 20}, {10, 10});
  world.Step();
  Build();
  ASSERT_EQ(list.passes.size(), 2u);
  size_t cameraVertices = 0, overlayVertices = 0;
  for (const DrawCommand& c : list.passes[0].commands) cameraVertices += c.vertexCount;
  for (const DrawCommand& c : Overlay().commands) overlayVertices += c.vertexCount;
  EXPECT_EQ(cameraVertices, 4u * 6u);   // First, Middle, OnlyChild, Last
  EXPECT_EQ(overlayVertices, 3u * 6u);  // A, B and C on the nested canvas
  // Four sprites and three images; Hidden adds nothing.
  EXPECT_EQ(list.drawnItems, 7);
}

// Two overlapping sprites with colliders: order 2 is drawn over order 1 and both queries pick it,
// whichever is first in the hierarchy.
TEST_F(DrawListTest, SpriteDrawnOnTopIsTheOneTheQueriesPick) {
  auto* camera = world.CreateWith<Camera>("Main");
  camera->transform().SetPosition({0, 0, -10});
  camera->object().AddComponent<physics::Physics2DRaycaster>();
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(100, 100, Color32{255, 255, 255, 255}));
  // Both creation orders are tried, so the result can only come from the sorting order and not
  // from the place in the hierarchy.
  for (bool topFirst : {false, true}) {
    SCOPED_TRACE(topFirst ? "top first" : "top last");
    std::vector<SceneObject*> made;
    for (int order : topFirst ? std::vector<int>{2, 1} : std::vector<int>{1, 2}) {
      SceneObject* o = world.Create("Order" + std::to_string(order));
      auto* sr = o->AddComponent<SpriteRenderer>();
      sr->sprite = sprite;
      sr->sortingOrder = order;
      sr->color = order == 2 ? Color::Red() : Color::Green();
      o->AddComponent<physics::BoxCollider2D>()->SetSize({1, 1});
      made.push_back(o);
    }
    world.Step();
    Build();
    const auto colors = CommandColors(list.passes[0]);
    ASSERT_EQ(list.passes[0].commands.size(), 1u);  // one batch, order 1 first
    // Both sprites share a texture and thus one command. Its second quad starts six vertices in,
    // and being drawn later it is the one on top: red, with order 2.
    EXPECT_EQ(list.vertices[list.passes[0].commands[0].firstVertex + 6].color, (Color32{255, 0, 0, 255}));
    // The objects are stored in creation order, so the one with order 2 is at index 0 or 1
    // depending on the round.
    SceneObject* top = topFirst ? made[0] : made[1];
    EXPECT_EQ(physics::Physics2D::OverlapPoint({0.1f, 0.1f}), top->GetComponent<physics::Collider2D>());
    // The screen's centre looks straight at the origin, where both sprites lie. The point 0.1, 0.1
    // above is inside both 1 x 1 colliders too, so each query has a real choice.
    RaycastResult hit = UISystem::Current()->Raycast({960, 540});
    EXPECT_EQ(hit.gameObject.get(), top);
    // Destroyed at once, so the next round has only its own two sprites to draw and pick from.
    for (SceneObject* o : made) SceneObject::DestroyImmediate(o);
  }
}

TEST_F(DrawListTest, DrawsThatChangeNoPixelAreLeftOut) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}));
  // The pixels are the same as those of the first sprite, but it is another texture object, and
  // that is enough to break a batch.
  auto other = Sprite::Create(std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}));
  AddImage(&canvas->object(), "First", {100, 100}, {50, 50})->sprite = sprite;
  // Between two of the same picture, each of these would break the batch if it were drawn.
  Image* clear = AddImage(&canvas->object(), "Clear", {200, 100}, {50, 50});
  clear->sprite = other;
  clear->color = Color(1, 1, 1, 0);
  SceneObject* group = &Place(&canvas->object(), "Hidden", {300, 100}, {50, 50})->object();
  group->AddComponent<CanvasGroup>()->alpha = 0;
  AddImage(group, "InHiddenGroup", {25, 25}, {50, 50})->sprite = other;
  Image* faded = AddImage(&canvas->object(), "FadedOut", {400, 100}, {50, 50});
  faded->sprite = other;
  faded->material = Material::Create();
  faded->material->SetFloat("_Fade", 0);
  SceneObject* clip = &Place(&canvas->object(), "Clip", {600, 600}, {100, 100})->object();
  clip->AddComponent<RectMask2D>();
  // Lies outside the clip, which is only 100 wide, until the clip is widened to 800 further down.
  AddImage(clip, "OutsideItsClip", {300, 50}, {50, 50})->sprite = other;
  AddImage(&canvas->object(), "Last", {500, 100}, {50, 50})->sprite = sprite;
  Build();
  ASSERT_EQ(Overlay().commands.size(), 1u);
  // With the four invisible images gone, First and Last are neighbours and make one command of two
  // quads, 12 vertices.
  EXPECT_EQ(Overlay().commands[0].items, 2);
  EXPECT_EQ(list.vertices.size(), 12u);
  // Drawn visibly they break the batch: the clear image and the group's child share one command.
  clear->color = Color::White();
  group->GetComponent<CanvasGroup>()->alpha = 1;
  faded->material->SetFloat("_Fade", 1);
  clip->GetComponent<RectTransform>()->SetSizeDelta({800, 100});
  Build();
  // First, then Clear together with InHiddenGroup, then FadedOut with its own material, then the
  // image under the scissor, then Last.
  EXPECT_EQ(Overlay().commands.size(), 5u);
}

// A graphic drawing whatever triangles it is given.
class FreeMesh : public Graphic {
 public:
  // Positions are relative to the graphic's centre. Six points need not form a quad, which is the
  // freedom the box test needs.
  std::vector<UIVertex> triangles;
  void OnPopulateMesh(std::vector<UIVertex>& stream) override { stream = triangles; }
};

// Sets the position only; colour and texture coordinates keep their defaults.
UIVertex At(float x, float y) {
  UIVertex v;
  v.position = Vec3(x, y, 0);
  return v;
}

TEST_F(DrawListTest, ACommandsBoxHoldsEveryPointItDraws) {
  Canvas* canvas = MakeCanvas("Canvas");
  FreeMesh* mesh = Place(&canvas->object(), "Mesh", {960, 540}, {100, 100})->object().AddComponent<FreeMesh>();
  struct Case {
    const char* name;
    std::vector<UIVertex> triangles;
    Rect box;  // screen pixels (the graphic's centre is at 960, 540)
  };
  // A box made from points 1, 2, 3 and 5 alone would be right for the quad but not for the rest:
  // the two triangles would come out 300 wide instead of 500, and the fan 10 high instead of 400.
  // For the quad, x from -10 to 30 gives 950 and width 40, and y from -5 to 20 gives 535 and
  // height 25.
  const std::vector<Case> cases = {
      // A quad as the mesh builder writes it: its 4th and 6th points repeat the 3rd and the 1st.
      {"quad", {At(-10, 20), At(30, 20), At(30, -5), At(30, -5), At(-10, -5), At(-10, 20)}, Rect(950, 535, 40, 25)},
      // Two separate triangles: the 4th and 6th points are points of their own, far out.
      {"two triangles", {At(0, 0), At(10, 0), At(0, 10), At(-300, -200), At(-290, -200), At(200, 100)},
       Rect(660, 340, 500, 300)},
      // The 6th point far out after a 4th that repeats the 3rd.
      {"fan", {At(0, 0), At(10, 0), At(10, 10), At(10, 10), At(0, 10), At(0, 400)}, Rect(960, 540, 10, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh->triangles = c.triangles;
    Build();
    ASSERT_EQ(Overlay().commands.size(), 1u);
    const Rect& box = Overlay().commands[0].bounds;
    EXPECT_NEAR(box.x, c.box.x, 1e-3);
    EXPECT_NEAR(box.y, c.box.y, 1e-3);
    EXPECT_NEAR(box.width, c.box.width, 1e-3);
    EXPECT_NEAR(box.height, c.box.height, 1e-3);
    // The points must arrive complete and in order, even those far outside the graphic's own 100 x
    // 100 rectangle.
    ASSERT_EQ(list.vertices.size(), c.triangles.size());
    for (size_t i = 0; i < c.triangles.size(); ++i) {
      EXPECT_NEAR(list.vertices[i].position.x, 960 + c.triangles[i].position.x, 1e-3) << "vertex " << i;
      EXPECT_NEAR(list.vertices[i].position.y, 540 + c.triangles[i].position.y, 1e-3) << "vertex " << i;
    }
  }
}

// A graphic or world renderer drawn alone puts exactly the vertices of its mesh into the list, moved
// into the world by its matrix: a plain quad taken straight into the list included.
TEST_F(DrawListTest, EveryMeshGoesIntoTheListAsItsVertexStreamWould) {
  auto* camera = world.CreateWith<Camera>("Main");
  camera->transform().SetPosition({0, 0, -10});
  Canvas* canvas = MakeCanvas("Canvas");
  // Turned and scaled, so that no matrix entry is trivial.
  RectTransform* turned = Place(&canvas->object(), "Turned", {700, 400}, {300, 200});
  turned->SetLocalRotation(glm::angleAxis(0.3f, Vec3(0, 0, 1)));
  turned->SetLocalScale({1.3f, 0.7f, 1});
  auto texture = std::make_shared<Texture2D>(200, 100, Color32{255, 255, 255, 255});
  // A part away from the texture's edges: across, it covers 50 to 150 of 200 pixels, so its
  // texture coordinates run from 0.25 to 0.75 and not from 0 to 1.
  auto part = Sprite::Create(texture, Rect(50, 10, 100, 60));
  auto bordered = Sprite::Create(texture, Rect(0, 0, 200, 100));
  // Four different widths, so that two borders mixed up would show.
  bordered->border = {20, 10, 30, 15};
  struct ImageCase {
    const char* name;
    std::function<void(Image&)> set;
  };
  const std::vector<ImageCase> images = {
      {"simple, part of a texture", [&](Image& i) { i.sprite = part; i.color = Color(1, 0.5f, 0.25f, 0.75f); }},
      {"simple, no picture", [&](Image& i) { i.color = Color::Green(); }},
      {"keeping its aspect", [&](Image& i) { i.sprite = part; i.preserveAspect = true; }},
      {"sliced without borders", [&](Image& i) { i.sprite = part; i.type = Image::Type::Sliced; }},
      {"sliced", [&](Image& i) { i.sprite = bordered; i.type = Image::Type::Sliced; }},
      {"tiled without a picture", [&](Image& i) { i.type = Image::Type::Tiled; }},
      {"tiled", [&](Image& i) { i.sprite = part; i.type = Image::Type::Tiled; }},
      {"filled", [&](Image& i) { i.sprite = part; i.type = Image::Type::Filled; i.SetFillAmount(0.4f); }},
      {"outlined", [&](Image& i) { i.sprite = part; i.object().AddComponent<Outline>()->effectDistance = {3, -2}; }},
  };
  // Compares exactly and not within a tolerance, so the builder has to reach the same floats as
  // the plain product of matrix and point. An ASSERT that fails in here leaves only this lambda;
  // the loop outside goes on with its next case.
  auto expectSame = [&](const std::vector<UIVertex>& mesh, const Mat4& toWorld, const DrawPass& pass) {
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(pass.commands.size(), 1u);
    ASSERT_EQ(pass.commands[0].vertexCount, mesh.size());
    for (size_t i = 0; i < mesh.size(); ++i) {
      const RenderVertex& v = list.vertices[pass.commands[0].firstVertex + i];
      EXPECT_EQ(v.position, Vec3(toWorld * Vec4(mesh[i].position, 1.0f))) << "vertex " << i;
      EXPECT_EQ(v.uv, Vec2(mesh[i].uv[0])) << "vertex " << i;
      EXPECT_EQ(v.color, mesh[i].color) << "vertex " << i;
    }
  };
  for (const ImageCase& c : images) {
    SCOPED_TRACE(c.name);
    Image* image = AddImage(&turned->object(), "Image", {40, 30}, {120, 90});
    c.set(*image);
    Build();
    // The image builds its mesh once more by itself as the reference. No canvas group is involved,
    // so the colours have to pass through unchanged.
    expectSame(image->BuildMesh(), image->rectTransform().CachedLocalToWorld(), Overlay());
    // expectSame wants a single command in the pass, so each image must be gone before the next
    // case.
    SceneObject::DestroyImmediate(&image->object());
  }
  struct SpriteCase {
    const char* name;
    bool flipX, flipY;
    SpriteDrawMode mode;
  };
  const std::vector<SpriteCase> sprites = {
      {"plain", false, false, SpriteDrawMode::Simple},     {"mirrored across", true, false, SpriteDrawMode::Simple},
      {"upside down", false, true, SpriteDrawMode::Simple}, {"both", true, true, SpriteDrawMode::Simple},
      {"sliced", true, false, SpriteDrawMode::Sliced},
  };
  for (const SpriteCase& c : sprites) {
    SCOPED_TRACE(c.name);
    auto* sr = world.CreateWith<SpriteRenderer>("Sprite");
    // Only the sprite with borders gives the sliced mode something to slice.
    sr->sprite = c.mode == SpriteDrawMode::Sliced ? bordered : part;
    sr->drawMode = c.mode;
    sr->SetSize({3, 1.5f});
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    sr->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    sr->transform().SetPosition({1.5f, -0.5f, 0});
    sr->transform().SetRotation(glm::angleAxis(-0.4f, Vec3(0, 0, 1)));
    Build();
    std::vector<UIVertex> mesh;
    // Starts from an empty vector in each case, so the reference holds this sprite's vertices and
    // no others.
    sr->PopulateMesh(mesh);
    expectSame(mesh, sr->meshToWorld(), list.passes[0]);
    SceneObject::DestroyImmediate(&sr->object());
  }
}

// Everything a backend reads from a list, one line per command.
std::string Describe(const DrawList& list) {
  std::ostringstream out;
  for (const DrawPass& pass : list.passes) {
    out << "pass " << (pass.camera ? pass.camera->objectName() : "overlay") << "\n";
    for (const DrawCommand& c : pass.commands) {
      // The texture is printed as its address, which tells two textures with equal pixels apart.
      // The text is therefore comparable only within one run and while the textures live.
      out << " kind " << static_cast<int>(c.kind) << " texture " << c.texture.get() << " items " << c.items
          << " mask " << c.maskLevel << " scissor " << c.scissor << ":";
      // Numbers come out with the stream's usual six significant digits, so a smaller difference
      // does not show in a comparison.
      for (uint32_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
        const RenderVertex& v = list.vertices[i];
        out << " (" << v.position.x << "," << v.position.y << "," << v.position.z << " #" << int(v.color.r) << "."
            << int(v.color.g) << "." << int(v.color.b) << "." << int(v.color.a) << " " << v.uv.x << "," << v.uv.y
            << ")";
      }
      out << "\n";
    }
  }
  return out.str();
}

// One builder kept over many frames against a new one each frame: whatever changes between two builds
// shows in the next list, including changes to the trees' shape that the kept builder must notice.
class KeptBuilderTest : public DrawListTest {
 protected:
  void SetUp() override {
    auto* camera = world.CreateWith<Camera>("Main");
    camera->transform().SetPosition({0, 0, -10});
    // Two textures with the same pixels: swapping one for the other changes the list only through
    // the texture's identity.
    white = Sprite::Create(std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}));
    other = Sprite::Create(std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}));
    left = world.Create("Left");
    right = world.Create("Right");
    // Same order, same depth: the hierarchy decides which is drawn first.
    red = AddSprite("Red", left, Color::Red(), 0);
    green = AddSprite("Green", left, Color::Green(), 0.5f);
    blue = AddSprite("Blue", right, Color::Blue(), 1);
    canvas = MakeCanvas("Canvas");
    panel = &Place(&canvas->object(), "Panel", {300, 300}, {200, 200})->object();
    first = AddImage(panel, "First", {20, 20}, {10, 10});
    first->sprite = white;
    second = AddImage(panel, "Second", {50, 20}, {10, 10});
    second->sprite = white;
    second->color = Color::Green();
    // Not yet sorting on its own, so it is drawn with its parent canvas until a case sets
    // overrideSorting.
    nested = MakeCanvas("Nested", 5, panel);
    AddImage(&nested->object(), "Inner", {80, 20}, {10, 10})->color = Color::Blue();
    // A root canvas behind the first one that the nested canvas, once its own unit, draws over.
    behind = MakeCanvas("Behind", 1);
    AddImage(&behind->object(), "Wide", {300, 300}, {400, 400})->sprite = other;
    world.Step();
  }
  // A null parent makes a root object. The sprites start with the same texture, so their order
  // shows in the vertices and not in the number of commands.
  SpriteRenderer* AddSprite(const std::string& name, SceneObject* parent, Color color, float x) {
    auto* sr = world.Create(name, parent)->AddComponent<SpriteRenderer>();
    sr->sprite = white;
    sr->color = color;
    sr->transform().SetPosition({x, 0, 0});
    return sr;
  }
  std::shared_ptr<Sprite> white, other;
  SceneObject *left = nullptr, *right = nullptr, *panel = nullptr;
  // Plain pointers to objects the world owns. One of the cases destroys red, so no case after that
  // one may use it.
  SpriteRenderer *red = nullptr, *green = nullptr, *blue = nullptr;
  Canvas *canvas = nullptr, *nested = nullptr, *behind = nullptr;
  Image *first = nullptr, *second = nullptr;
};

TEST_F(KeptBuilderTest, EveryChangeShowsInTheNextList) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases run in this order on one world, each starting from what the last one left. Several
  // depend on an earlier one: enabling again needs the disabling, the doomed renderer is the one
  // added to left, and Late has to be created before it can be found and destroyed. Moving or
  // removing a case can break those below it.
  const std::vector<Case> cases = {
      {"a sprite moved", [&] { red->transform().SetPosition({-2, 1, 0}); }},
      {"roots reordered", [&] { right->SetSiblingIndex(0); }},
      {"a sprite's picture changed", [&] { green->sprite = other; }},
      {"a sprite's colour changed", [&] { blue->color = Color(1, 1, 0, 1); }},
      {"a sprite re-sorted", [&] { red->sortingOrder = 3; }},
      {"a sprite re-parented", [&] { blue->object().SetParent(left); }},
      {"siblings reordered", [&] { blue->object().SetSiblingIndex(0); }},
      {"a renderer disabled", [&] { blue->SetEnabled(false); }},
      {"a renderer enabled again", [&] { blue->SetEnabled(true); }},
      {"an object made inactive", [&] { left->SetActive(false); }},
      {"an object made active again", [&] { left->SetActive(true); }},
      {"a renderer added to an object", [&] {
         auto* sr = left->AddComponent<SpriteRenderer>();
         sr->sprite = white;
         sr->color = Color(0, 1, 1, 1);
       }},
      {"an object created", [&] { AddSprite("Late", nullptr, Color(1, 0, 1, 1), 2); }},
      // Rendering comes before the frame's destroys: a doomed renderer is no longer drawn.
      {"a renderer doomed in this frame", [&] { Object::Destroy(left->GetComponent<SpriteRenderer>()); }},
      {"a root kept over scene loads", [&] { Object::DontDestroyOnLoad(left); }},
      {"an object destroyed at once", [&] { SceneObject::DestroyImmediate(&red->object()); }},
      {"an object destroyed at the frame's end", [&] {
         Object::Destroy(SceneObject::Find("Late"));
         // Destroy only marks the object; the step carries it out, so the next build meets a tree
         // that has lost a root.
         world.Step();
       }},
      {"an image's colour changed", [&] { first->color = Color::Red(); }},
      {"an image's picture changed", [&] { first->sprite = other; }},
      {"an image disabled", [&] { second->SetEnabled(false); }},
      {"an image re-parented", [&] { first->object().SetParent(&nested->object()); }},
      {"a nested canvas sorts on its own", [&] { nested->overrideSorting = true; }},
      {"a nested canvas sorts with its parent again", [&] { nested->overrideSorting = false; }},
      {"a nested canvas moved to the root", [&] { nested->object().SetParent(nullptr); }},
      {"a canvas disabled", [&] { behind->SetEnabled(false); }},
      {"a scene added with a sprite", [&] {
         Scene* scene = world.runtime().scenes().CreateScene("Extra");
         // The object is made outside any scene and then adopted, so the kept builder has to
         // notice a root in a scene it has not seen before.
         auto* sr = scene->AdoptRoot(SceneObject::CreateDetached("Guest"))->AddComponent<SpriteRenderer>();
         sr->sprite = white;
         sr->color = Color(0.5f, 0.5f, 0.5f, 1);
       }},
      {"that scene unloaded", [&] { world.runtime().scenes().UnloadNow(world.runtime().scenes().GetSceneByName("Extra")); }},
  };
  // Gives the kept builder its state before the first change; without it the first case would
  // compare against an empty list.
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept as text, because the next Build overwrites the list.
    const std::string before = Describe(list);
    c.change();
    Build();
    // A new builder remembers nothing, so its list is right by construction of the test, and any
    // difference comes from something stale in the kept one. The check against the text from
    // before makes sure that the case put this to the test.
    DrawListBuilder fresh;
    DrawList reference;
    fresh.Build(reference, 1920, 1080);
    EXPECT_NE(Describe(list), before);  // the change is one a list shows
    EXPECT_EQ(Describe(list), Describe(reference));
  }
}

TEST_F(KeptBuilderTest, ATreeWhoseShapeStaysTheSameIsWalkedOnce) {
  Build();
  // Position, colour and sorting order are read anew in each build and leave the shape of the tree
  // alone, so none of these changes may cause another walk.
  red->transform().SetPosition({-2, 1, 0});
  first->color = Color::Red();
  red->sortingOrder = 4;
  for (int i = 0; i < 3; ++i) {
    world.Step();
    Build();
  }
  // The counter runs over the builder's whole life: four builds so far, and only the first one
  // walked.
  EXPECT_EQ(builder.treeWalks(), 1);
  left->SetActive(false);
  Build();
  Build();
  // Deactivating changes the shape, so the first of these two builds walks again and the second
  // reuses the result.
  EXPECT_EQ(builder.treeWalks(), 2);
}

TEST_F(DrawListTest, RenderSystemDrawsWhenAskedHeadlessAndWhenTheListChangedEveryFrame) {
  struct CountingBackend : RenderBackend {
    int draws = 0, presents = 0;
    std::vector<ScreenChange::Kind> changes;
    void Draw(const DrawList&) override { ++draws; }
    // Counted in draws as well, through Draw. The changes list holds just the frames that came
    // this way, not those drawn by a direct call of Draw.
    void DrawChanges(const DrawList& l, const ScreenChange& c) override {
      changes.push_back(c.kind);
      Draw(l);
    }
    void Present() override { ++presents; }
    std::optional<Texture2D> ReadScreen() override { return std::nullopt; }
    std::optional<Texture2D> ReadTarget(const RenderTexture&) override { return std::nullopt; }
  };
  using Kind = ScreenChange::Kind;
  auto backend = std::make_shared<CountingBackend>();
  RenderSystem* rs = RenderSystem::Current();
  ASSERT_NE(rs, nullptr);
  rs->SetBackend(backend);
  auto* cam = world.CreateWith<Camera>("Cam");
  world.Step(3);
  // Headless, three frames pass without a draw because none was asked for.
  EXPECT_EQ(backend->draws, 0);
  rs->RequestFrame();
  world.Step(2);
  // A request is good for one frame, so the second step draws nothing.
  EXPECT_EQ(backend->draws, 1);
  // Every frame: the list is the one the requested frame drew, so nothing is drawn or presented.
  rs->drawEveryFrame = true;
  world.Step(2);
  EXPECT_EQ(backend->draws, 1);
  EXPECT_EQ(backend->presents, 1);
  // Both steps still built a list; finding it equal to the last drawn one is what counts as
  // unchanged.
  EXPECT_EQ(rs->framesUnchanged(), 2);
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = AddImage(&canvas->object(), "Img", {100, 100}, {50, 50});
  world.Step();
  img->color = Color::Red();
  // The first step draws the new colour, and the second finds nothing changed and leaves no entry.
  world.Step(2);
  rs->RedrawAll();
  world.Step();
  // The new image, its new colour, and the full redraw, which happens although the list stayed the
  // same. The requested frame is missing because it went directly to Draw; with it there are four
  // draws and four presents.
  EXPECT_EQ(backend->changes, (std::vector<Kind>{Kind::Some, Kind::Some, Kind::All}));
  EXPECT_EQ(backend->presents, 4);
  // A camera drawn on its own draws over the kept screen: the next frame draws whole.
  cam->Render();
  // Render draws at once, without waiting for a step: the fifth draw.
  EXPECT_EQ(backend->draws, 5);
  world.Step();
  EXPECT_EQ(backend->changes.back(), Kind::All);
  // Asked to draw whole frames, it draws each one whole, changed or not.
  rs->drawWholeFrames = true;
  world.Step(2);
  // Six entries: the three from before, the whole frame after the camera's own draw, and one for
  // each of the last two steps, in which nothing had changed.
  EXPECT_EQ(backend->changes, (std::vector<Kind>{Kind::Some, Kind::Some, Kind::All, Kind::All, Kind::All, Kind::All}));
}

}  // namespace
