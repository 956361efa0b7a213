/*
 * Tests the conversions between pixels and cells of a map grid, and the loading of map files. A
 * grid gives zeros until UpdateMapInfo has received usable sizes, so the conversion tests call
 * that first. Loading goes through the fake shell and answers by callback on a later frame: a test
 * serves the text, asks for it, steps the world and then looks. Text that cannot be read as a map
 * is logged and its callback is not run.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/testing/TestWorld.h"
#include "subgames/kit/maps/MapRoadUtils.h"
#include "subgames/kit/maps/MapUtil.h"
#include "subgames/kit/testing/FakeShell.h"

namespace orvo::kit {
namespace {

TEST(MapRoadTest, PixelsTruncateTowardZero) {
  MapRoadUtils grid;
  grid.UpdateMapInfo(8.0f, 8.0f, 0.8f, 0.8f);
  struct Case {
    float x;
    float column;
  };
  // The column is x / 0.8 with the fraction dropped: -0.3 gives -0.375, so 0 where rounding down
  // would give -1; -1.7 gives -2.125, so -2; 2.5 gives 3.125, so 3. Column 0 thus takes in
  // everything between -0.8 and 0.8.
  const std::vector<Case> cases = {{-0.3f, 0}, {0.79f, 0}, {0.8f, 1}, {-0.8f, -1}, {-1.7f, -2}, {2.5f, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(grid.GetDerectByPixel(c.x, 0.0f).x, c.column) << c.x;
    EXPECT_EQ(grid.GetWorldPointByPixel(c.x, 0.0f).x, c.column) << c.x;
    EXPECT_EQ(grid.GetNodeByPixel(c.x, 0.0f)->dx, static_cast<int>(c.column)) << c.x;
  }
}

TEST(MapRoadTest, ANodeLeftOfTheOriginKeepsItsPlaneCell) {
  MapRoadUtils grid;
  grid.UpdateMapInfo(8.0f, 8.0f, 0.8f, 0.6f);
  auto node = grid.GetNodeByDerect(-1, 0);
  ASSERT_NE(node, nullptr);
  // The centre of column -1 is (-1 + 0.5) * 0.8 = -0.4, half a cell left of the origin.
  EXPECT_FLOAT_EQ(node->px, -grid.halfNodeWidth());
  EXPECT_FLOAT_EQ(node->py, grid.halfNodeHeight());
  EXPECT_EQ(node->cx, 0) << "-half a cell truncates to column 0";
  // dx keeps the cell that was asked for, while cx is worked out from the pixel, so the two differ
  // left of the origin.
  EXPECT_EQ(node->dx, -1);
  EXPECT_EQ(node->dy, 0);
}

TEST(MapRoadTest, CentresConvertBackToTheirCells) {
  MapRoadUtils grid;
  grid.UpdateMapInfo(1000.0f, 600.0f, 300.0f, 200.0f);
  // A part of a cell counts as a whole one: 1000 / 300 = 3.33 gives 4 columns, and 600 / 200 gives
  // exactly 3 rows.
  EXPECT_EQ(grid.col(), 4);
  EXPECT_EQ(grid.row(), 3);
  EXPECT_FLOAT_EQ(grid.halfNodeWidth(), 150.0f);
  // The loops run past the 4 by 3 grid on purpose: the conversions do not clamp to the map.
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 6; ++col) {
      const engine::Vec2 centre = grid.GetPixelByDerect(col, row);
      EXPECT_EQ(grid.GetPixelByWorldPoint(col, row), centre);
      EXPECT_EQ(grid.GetDerectByPixel(centre.x, centre.y), engine::Vec2(col, row));
    }
  }
  // 1 * 300 + 150 = 450 and 2 * 200 + 100 = 500.
  EXPECT_EQ(grid.GetPixelByDerect(1, 2), engine::Vec2(450.0f, 500.0f));
  EXPECT_EQ(grid.GetDerectByWorldPoint(3, 5), engine::Vec2(3.0f, 5.0f));
  // With a grid set this lookup gives null, while before UpdateMapInfo it gives a node of zeros,
  // so callers have to check the pointer.
  EXPECT_EQ(grid.GetNodeByWorldPoint(1, 1), nullptr);

  // A scaled reader: sizes divided by 100.
  grid.UpdateMapInfo(10.0f, 6.0f, 3.0f, 2.0f);
  EXPECT_EQ(grid.col(), 4);
  EXPECT_EQ(grid.row(), 3);
}

TEST(MapRoadTest, BeforeAnyGridConversionsGiveZeros) {
  MapRoadUtils grid;
  EXPECT_EQ(grid.GetPixelByDerect(3, 4), engine::Vec2(0, 0));
  EXPECT_EQ(grid.GetDerectByPixel(30, 40), engine::Vec2(0, 0));
  auto node = grid.GetNodeByWorldPoint(2, 2);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->px, 0);
  EXPECT_EQ(node->dx, 0);
  EXPECT_EQ(grid.GetNodeByDerect(5, 5)->cx, 0);
  // A zero cell size would be a divisor in the conversions, so the grid stays as empty as before.
  grid.UpdateMapInfo(10.0f, 10.0f, 0.0f, 1.0f);
  EXPECT_EQ(grid.col(), 0) << "a zero cell width is refused";
  EXPECT_EQ(grid.GetPixelByDerect(3, 4), engine::Vec2(0, 0));
  EXPECT_EQ(&MapRoadUtils::instance(), &MapRoadUtils::instance());
}

TEST(MapRoadTest, NodeTextUsesTheFullWidthLabels) {
  RoadNode node;
  node.px = 450;
  node.py = -2.5f;
  node.cx = 1;
  node.cy = 2;
  node.dx = -1;
  node.dy = 0;
  node.value = 3;
  // The labels open with a full-width bracket and close with an ASCII one, and whole numbers print
  // without decimals; the text must match byte for byte.
  EXPECT_EQ(node.ToString(), "路点像素坐标：（450,-2.5),  路点世界坐标：（1,2),  路点平面直角坐标：（-1,0)路点值 value：3");
}

class MapUtilTest : public engine::testing::WorldTest {
 protected:
  // Puts a text under an address of the shell; it has to be there before the load asks for it.
  void Serve(const std::string& address, const std::string& text) {
    auto asset = std::make_shared<engine::TextAsset>();
    asset->bytes = text;
    shell->assets[address] = asset;
  }
  testing::FakeShell shell;
};

TEST_F(MapUtilTest, LoadsAMapWithItsCellsAndItemsOnALaterFrame) {
  // MAPWIDTH and nodeheight show that keys match whatever their case, extra that unknown keys are
  // skipped, and the absent type that it defaults to 1.
  Serve("Assets/map.json", R"({"name": "m", "MAPWIDTH": 1000, "mapHeight": 600, "nodeWidth": 300, "nodeheight": 200,
    "extra": [1, 2], "roadDataArr": [[1, 2, 3, 1], [4, 1, 1, 1], [1, 1, 1, 5]],
    "mapItems": [{"type": "spawn", "objId": "a", "cx": 2, "cy": 1, "x": 12.5, "spawnId": 7, "defaultSpawn": true}]})");
  std::shared_ptr<MapData> map;
  int calls = 0;
  MapUtil::LoadMapData("Assets/map.json", [&](std::shared_ptr<MapData> m) {
    ++calls;
    map = std::move(m);
  });
  EXPECT_EQ(calls, 0);
  world.Step(2);
  ASSERT_EQ(calls, 1);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->name, "m");
  EXPECT_EQ(map->type, 1);
  EXPECT_FLOAT_EQ(map->mapWidth, 1000);
  EXPECT_FLOAT_EQ(map->nodeHeight, 200);
  ASSERT_TRUE(map->roadDataArr.has_value());
  // Row first, then column: the last cell of the third row.
  EXPECT_EQ((*map->roadDataArr)[2][3], 5);
  ASSERT_TRUE(map->mapItems.has_value());
  ASSERT_EQ(map->mapItems->size(), 1u);
  EXPECT_EQ((*map->mapItems)[0].cx, 2);
  EXPECT_EQ((*map->mapItems)[0].cy, 1);
  EXPECT_DOUBLE_EQ((*map->mapItems)[0].x, 12.5);
  EXPECT_EQ((*map->mapItems)[0].objId, "a");
}

TEST_F(MapUtilTest, BadMapsAreLoggedAndNullGivesNone) {
  struct Case {
    std::string address;
    const char* text;  // null: not served
    bool called;
  };
  // A JSON null and an empty object both count as loaded and run the callback; the first four rows
  // do not.
  const std::vector<Case> cases = {{"Assets/none.json", nullptr, false},
                                   {"Assets/broken.json", "{\"mapWidth\": ", false},
                                   {"Assets/array.json", "[1, 2]", false},
                                   {"Assets/cells.json", "{\"roadDataArr\": [[1, \"x\"]]}", false},
                                   {"Assets/null.json", "null", true},
                                   {"Assets/bare.json", "{}", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    if (c.text != nullptr) Serve(c.address, c.text);
    int calls = 0;
    std::shared_ptr<MapData> map;
    world.log().Clear();
    MapUtil::LoadMapData(c.address, [&](std::shared_ptr<MapData> m) {
      ++calls;
      map = std::move(m);
    });
    world.Step(2);
    EXPECT_EQ(calls, c.called ? 1 : 0);
    if (!c.called) {
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.address));
    }
  }
  std::shared_ptr<MapData> bare;
  MapUtil::LoadMapData("Assets/bare.json", [&](std::shared_ptr<MapData> m) { bare = std::move(m); });
  // A load without a callback must pass quietly.
  MapUtil::LoadMapData("Assets/bare.json", nullptr);
  world.Step(2);
  ASSERT_NE(bare, nullptr);
  // Absent arrays stay unset instead of becoming empty lists, so a reader can tell the two apart.
  EXPECT_FALSE(bare->roadDataArr.has_value());
  EXPECT_FALSE(bare->mapItems.has_value());
}

}  // namespace
}  // namespace orvo::kit
