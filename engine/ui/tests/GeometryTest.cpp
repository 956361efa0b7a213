// The meshes that graphics and world renderers build: where they cover, with which UVs and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/testing/TestWorld.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Twice the signed area of triangle abc, positive when it turns counter-clockwise. Area halves the
// magnitude and Covers mainly needs the sign.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The mesh is a plain triangle list without indices, so every three vertices make a triangle.
// Taking the magnitude lets mirrored winding count the same. Overlapping triangles are counted
// twice, so a matching total also speaks against doubled quads. An empty mesh gives 0.
float Area(const std::vector<UIVertex>& s) {
  float area = 0;
  for (size_t i = 0; i + 2 < s.size(); i += 3)
    area += std::abs(Cross(Vec2(s[i].position), Vec2(s[i + 1].position), Vec2(s[i + 2].position))) * 0.5f;
  return area;
}

// A point is inside when its three edge products do not have mixed signs, which works for either
// winding and counts points on an edge as covered.
bool Covers(const std::vector<UIVertex>& s, Vec2 p) {
  for (size_t i = 0; i + 2 < s.size(); i += 3) {
    const Vec2 a(s[i].position), b(s[i + 1].position), c(s[i + 2].position);
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // A collapsed triangle gives zero for all three products at any point on its line and would
    // pass the sign test, so triangles with next to no area are left out.
    if (!(neg && pos) && std::abs(Cross(a, b, c)) > 1e-6f) return true;
  }
  return false;
}

class Geometry : public engine::testing::WorldTest {
 protected:
  void SetUp() override { canvas = MakeCanvas("Canvas"); }
  // Vertex positions come out relative to the middle of the rect, not to the canvas: a 100 x 50
  // image spans -50..50 by -25..25 although it is placed at (500, 500).
  Image* MakeImage(Vec2 size) { return AddImage(&canvas->object(), "Image", {500, 500}, size); }
  Canvas* canvas = nullptr;
};

// The sprite takes x 50..150 of a texture 200 wide, so u runs from 0.25 to 0.75, and y 0..50 of
// 100, so v ends at 0.5. The tint's alpha of 0.5 becomes 127.5 on the byte scale and is expected
// as 128.
TEST_F(Geometry, SimpleImageCoversItsRectWithTheSpriteUVs) {
  Image* img = MakeImage({100, 50});
  auto tex = std::make_shared<Texture2D>(200, 100);
  img->sprite = Sprite::Create(tex, Rect(50, 0, 100, 50));
  img->color = Color(1, 0, 0, 0.5f);
  const auto mesh = img->BuildMesh();
  ASSERT_EQ(mesh.size(), 6u);
  EXPECT_NEAR(Area(mesh), 100 * 50, 1e-2);
  EXPECT_TRUE(Covers(mesh, {-49, -24}));
  EXPECT_FALSE(Covers(mesh, {-51, 0}));
  float uMin = 1, uMax = 0, vMax = 0;
  for (auto& v : mesh) {
    uMin = std::min(uMin, v.uv[0].x);
    uMax = std::max(uMax, v.uv[0].x);
    vMax = std::max(vMax, v.uv[0].y);
    EXPECT_EQ(v.color, (Color32{255, 0, 0, 128}));
  }
  EXPECT_FLOAT_EQ(uMin, 0.25f);
  EXPECT_FLOAT_EQ(uMax, 0.75f);
  EXPECT_FLOAT_EQ(vMax, 0.5f);
  EXPECT_EQ(img->mainTexture(), tex);
}

// A 2:1 sprite in a 100 x 100 rect is scaled to 100 x 50 and centred, so it reaches from y -25 to
// 25. The probes at 24 and 26 sit just on either side of that edge.
TEST_F(Geometry, PreserveAspectCentresTheSpriteInsideTheRect) {
  Image* img = MakeImage({100, 100});
  img->sprite = Sprite::Create(std::make_shared<Texture2D>(200, 100));
  img->preserveAspect = true;
  const auto mesh = img->BuildMesh();
  EXPECT_NEAR(Area(mesh), 100 * 50, 1e-2);
  EXPECT_TRUE(Covers(mesh, {0, 24}));
  EXPECT_FALSE(Covers(mesh, {0, 26}));
  EXPECT_FALSE(Covers(mesh, {0, -26}));
}

// Borders of 10 cut the sprite into a 3 x 3 grid of quads. On a 30-pixel texture the inner cuts
// lie at u and v of 1/3 and 2/3, which is how the loop finds the vertices on the border lines.
TEST_F(Geometry, SlicedImageKeepsItsCornersAtAnySize) {
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(30, 30));
  sprite->border = {10, 10, 10, 10};
  for (Vec2 size : {Vec2(50, 50), Vec2(300, 120), Vec2(1000, 40)}) {
    Image* img = MakeImage(size);
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    const auto mesh = img->BuildMesh();
    EXPECT_EQ(mesh.size(), 9u * 6u);
    EXPECT_NEAR(Area(mesh), size.x * size.y, 1e-1);
    const Rect r = img->rectTransform().rect();
    for (auto& v : mesh) {
      // The inner border lines sit 10 units in from the edges, wherever the rect ends.
      if (std::abs(v.uv[0].x - 1.0f / 3) < 1e-5f) {
        EXPECT_NEAR(v.position.x, r.xMin() + 10, 1e-3);
      }
      if (std::abs(v.uv[0].x - 2.0f / 3) < 1e-5f) {
        EXPECT_NEAR(v.position.x, r.xMax() - 10, 1e-3);
      }
      if (std::abs(v.uv[0].y - 2.0f / 3) < 1e-5f) {
        EXPECT_NEAR(v.position.y, r.yMax() - 10, 1e-3);
      }
    }
    // Each round adds another image under the same canvas, so the finished one is switched off
    // before the next is made.
    img->object().SetActive(false);
  }
}

// The left and right borders need 20 units but the rect is only 10 wide, so both shrink by 10/20
// to 5 and meet at x = 0. That leaves two columns by three rows, six quads.
TEST_F(Geometry, SlicedBordersShrinkTogetherWhenTheRectIsSmaller) {
  Image* img = MakeImage({10, 40});
  img->sprite = Sprite::Create(std::make_shared<Texture2D>(30, 30));
  img->sprite->border = {10, 10, 10, 10};
  img->type = Image::Type::Sliced;
  const auto mesh = img->BuildMesh();
  EXPECT_EQ(mesh.size(), 6u * 6u);  // the middle column has no width left
  EXPECT_NEAR(Area(mesh), 10 * 40, 1e-2);
  for (auto& v : mesh)
    if (std::abs(v.uv[0].x - 1.0f / 3) < 1e-5f) {
      EXPECT_NEAR(v.position.x, 0.0f, 1e-3);  // 5 in from -5
    }
}

// Without the centre, eight of the nine quads remain. The left border strip covers x -50..-40, so
// (-45, 0) is still drawn while the middle is not.
TEST_F(Geometry, SlicedImageWithoutCentreLeavesAHole) {
  Image* img = MakeImage({100, 100});
  img->sprite = Sprite::Create(std::make_shared<Texture2D>(30, 30));
  img->sprite->border = {10, 10, 10, 10};
  img->type = Image::Type::Sliced;
  img->fillCenter = false;
  const auto mesh = img->BuildMesh();
  EXPECT_EQ(mesh.size(), 8u * 6u);
  EXPECT_FALSE(Covers(mesh, {0, 0}));
  EXPECT_TRUE(Covers(mesh, {-45, 0}));
}

// A width of 250 holds two and a half tiles of 100, giving three quads in one row. The last one is
// 50 wide and must be cut, not squeezed, so its u stops at 0.5.
TEST_F(Geometry, TiledImageRepeatsTheSpriteAndCutsTheLastTile) {
  Image* img = MakeImage({250, 100});
  img->sprite = Sprite::Create(std::make_shared<Texture2D>(100, 100));
  img->type = Image::Type::Tiled;
  const auto mesh = img->BuildMesh();
  EXPECT_EQ(mesh.size(), 3u * 6u);
  EXPECT_NEAR(Area(mesh), 250 * 100, 1e-1);
  float lastU = 0;
  // The right edge is at x = 125 and the previous tile ends at 75, so this picks only the outer
  // vertices of the cut tile.
  for (auto& v : mesh)
    if (v.position.x > 124) lastU = std::max(lastU, v.uv[0].x);
  EXPECT_FLOAT_EQ(lastU, 0.5f);
}

// One fill setting with a point that must be drawn, a point that must not, and the share of the
// rect's area that the mesh should have.
struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Vec2 inside, outside;  // fractions of the rect from its bottom-left corner
  float areaFraction;
};

TEST_F(Geometry, FilledImagesShowTheirShareFromTheOrigin) {
  using M = Image::FillMethod;
  // Horizontal origin 1 fills from the right, so 0.3 covers 0.7..1 of the width. Vertical origin 1
  // fills from the top. Radial90 at origin 0 turns about the bottom-left corner: clockwise it
  // starts at the left edge, so half of it is the upper-left triangle. A full fill leaves no
  // undrawn point within the rect, so that case probes (2, 2) outside it.
  const FillCase cases[] = {
      {M::Horizontal, 0, true, 0.3f, {0.25f, 0.5f}, {0.35f, 0.5f}, 0.3f},
      {M::Horizontal, 1, true, 0.3f, {0.75f, 0.5f}, {0.65f, 0.5f}, 0.3f},
      {M::Vertical, 1, true, 0.5f, {0.5f, 0.6f}, {0.5f, 0.4f}, 0.5f},
      // From the bottom, clockwise like a clock hand: the first quarter is the lower-left quadrant.
      {M::Radial360, 0, true, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}, 0.25f},
      {M::Radial360, 0, false, 0.25f, {0.7f, 0.2f}, {0.3f, 0.2f}, 0.25f},
      {M::Radial360, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}, 0.5f},
      {M::Radial360, 0, true, 1.0f, {0.9f, 0.9f}, {2.0f, 2.0f}, 1.0f},
      {M::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}, 0.5f},
      {M::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}, 0.5f},
      {M::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.5f},
      {M::Radial180, 1, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}, 0.5f},
  };
  for (const FillCase& c : cases) {
    // All cases share one test body, so the trace tells which of them a failed check belongs to.
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                    << " clockwise " << c.clockwise << " amount " << c.amount);
    Image* img = MakeImage({100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    const auto mesh = img->BuildMesh();
    const Rect r = img->rectTransform().rect();
    EXPECT_NEAR(Area(mesh), c.areaFraction * r.width * r.height, 1.0);
    // Turns a fraction into a mesh position: (0.25, 0.5) on a rect spanning -50..50 is (-25, 0).
    EXPECT_TRUE(Covers(mesh, r.min() + c.inside * r.size()));
    EXPECT_FALSE(Covers(mesh, r.min() + c.outside * r.size()));
    // UVs follow positions across the rect.
    for (auto& v : mesh) {
      EXPECT_NEAR(v.uv[0].x, (v.position.x - r.x) / r.width, 1e-4);
      EXPECT_NEAR(v.uv[0].y, (v.position.y - r.y) / r.height, 1e-4);
    }
    img->object().SetActive(false);
  }
  // A fill of 0 must give no vertices at all, not a set of flat triangles.
  Image* empty = MakeImage({100, 100});
  empty->type = Image::Type::Filled;
  empty->SetFillAmount(0);
  EXPECT_TRUE(empty->BuildMesh().empty());
}

TEST_F(Geometry, RawImageShowsItsUvRect) {
  auto* raw = Place(&canvas->object(), "Raw", {100, 100}, {40, 20})->object().AddComponent<RawImage>();
  raw->uvRect = Rect(0.25f, 0.5f, 0.5f, 0.25f);
  const auto mesh = raw->BuildMesh();
  ASSERT_EQ(mesh.size(), 6u);
  for (auto& v : mesh) {
    const bool left = v.position.x < 0, bottom = v.position.y < 0;
    EXPECT_FLOAT_EQ(v.uv[0].x, left ? 0.25f : 0.75f);
    EXPECT_FLOAT_EQ(v.uv[0].y, bottom ? 0.5f : 0.75f);
  }
}

class TextGeometry : public Geometry {
 protected:
  Text* MakeText(const std::string& s, Vec2 size = {400, 100}) {
    auto* t = Place(&canvas->object(), "Text", {500, 500}, size)->object().AddComponent<Text>();
    t->text = s;
    t->fontSize = 20;
    return t;
  }
  // Each glyph is a quad of six vertices and carries its code point in uv[1].x, so the first
  // vertex of each quad is enough. A float holds every Unicode code point exactly, which makes
  // comparing with == sound.
  static std::vector<float> GlyphIds(const std::vector<UIVertex>& mesh) {
    std::vector<float> ids;
    for (size_t i = 0; i < mesh.size(); i += 6) ids.push_back(mesh[i].uv[1].x);
    return ids;
  }
};

TEST_F(TextGeometry, DifferentTextsGiveDifferentGlyphs) {
  const auto ab = MakeText("ab")->BuildMesh();
  const auto xy = MakeText("xy")->BuildMesh();
  ASSERT_EQ(ab.size(), 12u);
  ASSERT_EQ(xy.size(), 12u);
  EXPECT_EQ(GlyphIds(ab), (std::vector<float>{'a', 'b'}));
  EXPECT_EQ(GlyphIds(xy), (std::vector<float>{'x', 'y'}));
  bool uvDiffer = false;
  // Indexing both meshes with one counter relies on the two size assertions above.
  for (size_t i = 0; i < ab.size(); ++i) uvDiffer = uvDiffer || ab[i].uv[0] != xy[i].uv[0];
  EXPECT_TRUE(uvDiffer);
  // The atlas holds different pixels for the two pairs.
  Texture2D& page = *GlyphAtlas::Shared().page(0);
  // Adds up the alpha of the atlas pixels behind each glyph. Within a quad, vertex 4 has the
  // lowest UV corner and vertex 1 the highest; multiplying by the page size turns them into pixel
  // bounds. Only page 0 is read.
  auto alphaSum = [&](const std::vector<UIVertex>& m) {
    int sum = 0;
    for (size_t q = 0; q < m.size(); q += 6) {
      const Vec2 lo(m[q + 4].uv[0]), hi(m[q + 1].uv[0]);
      for (int y = int(lo.y * page.height()); y < int(hi.y * page.height()); ++y)
        for (int x = int(lo.x * page.width()); x < int(hi.x * page.width()); ++x) sum += page.GetPixel32(x, y).a;
    }
    return sum;
  };
  EXPECT_GT(alphaSum(ab), 0);
  EXPECT_NE(alphaSum(ab), alphaSum(xy));
}

// The line break adds no quad, so seven glyphs are expected. The first line has two of them, which
// puts the first quad of the second line at vertex 12; vertex 4 of a quad is a bottom corner. At
// font size 20 a line is 24 high.
TEST_F(TextGeometry, GlyphsStandOnTheirLinesInsideTheRect) {
  Text* t = MakeText("欢迎\nHello", {200, 100});
  const auto mesh = t->BuildMesh();
  EXPECT_EQ(GlyphIds(mesh), (std::vector<float>{U'欢', U'迎', 'H', 'e', 'l', 'l', 'o'}));
  const Rect r = t->rectTransform().rect();
  for (auto& v : mesh) EXPECT_TRUE(r.Contains(Vec2(v.position))) << v.position.x << "," << v.position.y;
  // The second line's glyph bottoms sit one line height (1.2 em) below the first line's.
  const float firstBottom = mesh[4].position.y, secondBottom = mesh[2 * 6 + 4].position.y;
  EXPECT_NEAR(firstBottom - secondBottom, 24.0f, 1e-3);
}

// The three letters take vertices 0, 6 and 12. Untagged text keeps the component's red, while the
// tags override it per run. In uv[1], y holds the font size and z the style flags.
TEST_F(TextGeometry, RunsCarryTheirColourSizeAndStyle) {
  Text* t = MakeText("a<color=#00FF00><b>b</b></color><size=40>c</size>");
  t->color = Color::Red();
  const auto mesh = t->BuildMesh();
  ASSERT_EQ(mesh.size(), 18u);
  EXPECT_EQ(mesh[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(mesh[6].color, (Color32{0, 255, 0, 255}));
  EXPECT_EQ(mesh[6].uv[1].z, float(kGlyphBold));
  EXPECT_EQ(mesh[12].uv[1].y, 40.0f);
  // Vertices 1 and 2 are the top and bottom of one side of a quad, so this compares the height of
  // the size 40 glyph with that of the size 20 glyph.
  EXPECT_GT(mesh[12 + 1].position.y - mesh[12 + 2].position.y, mesh[1].position.y - mesh[2].position.y);
}

// Lines are 24 high at size 20, so a rect of 30 holds the first, while the second would end at 48.
// With Overflow all three are drawn, and the next BuildMesh picks the change up without any other
// call.
TEST_F(TextGeometry, LinesBelowTheRectAreNotDrawn) {
  Text* t = MakeText("a\nb\nc", {100, 30});
  EXPECT_EQ(t->BuildMesh().size(), 6u);
  t->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(t->BuildMesh().size(), 18u);
}

// The pivot at a quarter of the width makes the quad lopsided about x = 0, so a flip about the
// pivot visibly moves it. UVs must stay with their vertices, or the picture would be mirrored
// twice and look unflipped.
TEST(WorldGeometry, SpriteRendererFlipsMirrorTheQuadAndKeepTheUVs) {
  engine::testing::TestWorld world;
  auto* sr = world.CreateWith<SpriteRenderer>("Car");
  sr->sprite = Sprite::Create(std::make_shared<Texture2D>(200, 100), {}, {0.25f, 0.5f});
  std::vector<UIVertex> plain, flipped;
  sr->PopulateMesh(plain);
  sr->flipX = true;
  sr->PopulateMesh(flipped);
  ASSERT_EQ(plain.size(), 6u);
  ASSERT_EQ(flipped.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(flipped[i].position.x, -plain[i].position.x);
    EXPECT_EQ(flipped[i].uv[0], plain[i].uv[0]);
  }
  // LocalRect is read after flipX is set and has to match the flipped mesh, not the plain one.
  const Rect r = sr->LocalRect();
  float lo = 1e9f, hi = -1e9f;
  for (auto& v : flipped) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
  }
  EXPECT_FLOAT_EQ(lo, r.xMin());
  EXPECT_FLOAT_EQ(hi, r.xMax());
  // With borders only on the left and right, the empty top and bottom rows drop out and three
  // quads in a row remain. They fill the set size, 4 x 1.
  sr->sprite->border = {50, 0, 50, 0};
  sr->drawMode = SpriteDrawMode::Sliced;
  sr->SetSize({4, 1});
  std::vector<UIVertex> sliced;
  sr->PopulateMesh(sliced);
  EXPECT_EQ(sliced.size(), 3u * 6u);
  EXPECT_NEAR(Area(sliced), 4.0f, 1e-4);
}

// The width shrinks from 2 to 1 along the line, and half of it lies on each side. At x = 5, a
// quarter of the way, the half width is about 0.88, between the probes 0.6 and 1.1. Near the end
// it is about 0.5, between 0.3 and 0.6.
TEST(WorldGeometry, LineRendererStripFollowsWidthsAndColours) {
  engine::testing::TestWorld world;
  auto* line = world.CreateWith<LineRenderer>("Line");
  line->SetPositions({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  line->startWidth = 2;
  line->endWidth = 1;
  line->startColor = Color::Red();
  line->endColor = Color::Blue();
  std::vector<UIVertex> mesh;
  line->PopulateMesh(mesh);
  ASSERT_EQ(mesh.size(), 2u * 6u);
  EXPECT_TRUE(Covers(mesh, {5, 0.6f}));
  EXPECT_FALSE(Covers(mesh, {5, 1.1f}));
  EXPECT_TRUE(Covers(mesh, {10.3f, 9.9f}));
  EXPECT_FALSE(Covers(mesh, {10.6f, 9.9f}));
  EXPECT_EQ(mesh[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(mesh[6 + 1].color, (Color32{0, 0, 255, 255}));
  line->loop = true;
  mesh.clear();
  line->PopulateMesh(mesh);
  EXPECT_EQ(mesh.size(), 3u * 6u);
  EXPECT_TRUE(Covers(mesh, {5, 5}));  // the closing segment runs along the diagonal
  // In world space the points are already final, so the matrix is the identity. Otherwise the
  // object's transform applies, and column 3 of the matrix holds its translation.
  EXPECT_EQ(line->meshToWorld(), Mat4(1.0f));
  line->useWorldSpace = false;
  line->transform().SetPosition({3, 0, 0});
  EXPECT_NEAR(line->meshToWorld()[3][0], 3.0f, 1e-6);
}

// playOnAwake is turned off before the first step so that the system is idle for the first check.
// Once it plays, a single quad stands for all its particles.
TEST(WorldGeometry, ParticleSystemDrawsAPlaceholderWhileAlive) {
  engine::testing::TestWorld world;
  auto* ps = world.CreateWith<ParticleSystem>("Sparks");
  ps->playOnAwake = false;
  std::vector<UIVertex> mesh;
  ps->PopulateMesh(mesh);
  EXPECT_TRUE(mesh.empty());
  ps->Play();
  world.Step(5);
  ps->PopulateMesh(mesh);
  EXPECT_EQ(mesh.size(), 6u);
}

}  // namespace
