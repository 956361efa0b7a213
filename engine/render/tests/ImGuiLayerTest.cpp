// The Dear ImGui layer: input between frames, drawers, the headless record, and real drawing on a
// headless GL context.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/gl/GlRenderer.h"
#include "engine/render/imgui/ImGuiLayer.h"
#include "engine/testing/TestWorld.h"

using engine::render::ImGuiLayer;

namespace {

bool HasWindow(const engine::render::ImGuiFrameRecord& record, const std::string& name) {
  return std::find(record.windows.begin(), record.windows.end(), name) != record.windows.end();
}

// A fixed window at the top-left with one button.
class RecordingLayer : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // A failed assertion in SetUp makes gtest skip the test body, so no test runs against a layer
    // that did not start.
    ASSERT_TRUE(layer.Init());
    layer.AddDrawer([this] {
      // Position and size apply only to the next Begin, so they are set again on each frame; the
      // fixed corner keeps the mouse coordinates in these tests valid.
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(300, 200));
      // Without a title bar the content starts right at the padding, which PointAtButton relies
      // on. NoMove keeps a press on the window from dragging it.
      ImGui::Begin("Tools", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
      // The button spans x 8 to 258 and y 8 to 58, and reports a click in the frame that sees the
      // release over it, not the press.
      if (ImGui::Button("Press", ImVec2(250, 50))) ++clicks;
      ImGui::End();
    });
  }
  void Frame() { layer.Frame(800, 600, 1.0f / 30.0f); }
  // Centre of the button: window padding then half its size.
  void PointAtButton() { layer.AddMousePos(8 + 125, 8 + 25); }

  ImGuiLayer layer{ImGuiLayer::Backend::Recording};
  int clicks = 0;
};

// Both edges arrive before a single frame. A layer that kept only the newest button state would
// show ImGui an unpressed button and lose the click.
TEST_F(RecordingLayer, APressAndReleaseBetweenTwoFramesIsStillAClick) {
  PointAtButton();
  Frame();
  layer.AddMouseButton(0, true);
  layer.AddMouseButton(0, false);
  Frame();
  // The press and the release may be taken in separate frames, so the click is counted after two.
  Frame();
  EXPECT_EQ(clicks, 1);
  // One more frame shows that the release is not played again.
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(RecordingLayer, SdlEventsOverAWindowAreTakenAndOthersPassThrough) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 30;
  layer.ProcessSdlEvent(motion);
  Frame();
  Frame();  // ImGui finds the hovered window from the frame before
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 30;
  // The result tells the caller whether the UI took the event; (100, 30) lies on the button.
  EXPECT_TRUE(layer.ProcessSdlEvent(down));
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  layer.ProcessSdlEvent(up);
  Frame();
  Frame();
  EXPECT_EQ(clicks, 1);

  // (700, 500) is inside the 800 x 600 display but outside the 300 x 200 window. The button is
  // already up by now, which matters because ImGui keeps the mouse captured while a press begun in
  // a window is held.
  motion.motion.x = 700;
  motion.motion.y = 500;
  layer.ProcessSdlEvent(motion);
  Frame();
  down.button.x = 700;
  down.button.y = 500;
  EXPECT_FALSE(layer.ProcessSdlEvent(down));
}

TEST_F(RecordingLayer, RecordsTheWindowsOfEachFrameAndDrawersCanLeaveDuringOne) {
  // Declared before the drawer because the lambda captures it by reference; the id is assigned by
  // the time Frame first runs the lambda.
  int second = 0;
  second = layer.AddDrawer([&] {
    ImGui::Begin("Once");
    ImGui::TextUnformatted("hello");
    ImGui::End();
    // The drawer removes itself while the layer is running its drawers. Its window has ended by
    // then, so it still belongs to this frame's record and is gone from the next.
    layer.RemoveDrawer(second);
  });
  Frame();
  ASSERT_EQ(layer.records().size(), 1u);
  EXPECT_TRUE(HasWindow(layer.records().back(), "Tools"));
  EXPECT_TRUE(HasWindow(layer.records().back(), "Once"));
  EXPECT_GT(layer.records().back().vertices, 0);
  EXPECT_EQ(layer.drawerCount(), 1u);
  Frame();
  EXPECT_TRUE(HasWindow(layer.records().back(), "Tools"));
  EXPECT_FALSE(HasWindow(layer.records().back(), "Once"));
}

TEST_F(RecordingLayer, AFailingDrawerIsLoggedAndTheOthersStillDraw) {
  // Registered between the fixture's drawer and the one that sets the flag, so the flag shows that
  // the loop went on after the exception.
  layer.AddDrawer([] { throw std::runtime_error("broken page"); });
  bool later = false;
  layer.AddDrawer([&] { later = true; });
  Frame();
  EXPECT_TRUE(later);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "broken page"));
  EXPECT_EQ(layer.framesDone(), 1);
}

// ImGui works on one current context per process, so each layer has to select its own before its
// drawers run; otherwise both windows would land in the same record.
TEST(ImGuiLayerContexts, TwoLayersKeepTheirOwnWindows) {
  ImGuiLayer a(ImGuiLayer::Backend::Recording), b(ImGuiLayer::Backend::Recording);
  a.AddDrawer([] {
    ImGui::Begin("A");
    ImGui::End();
  });
  b.AddDrawer([] {
    ImGui::Begin("B");
    ImGui::End();
  });
  a.Frame(640, 480, 0.1f);
  b.Frame(640, 480, 0.1f);
  EXPECT_TRUE(HasWindow(a.records().back(), "A"));
  EXPECT_FALSE(HasWindow(a.records().back(), "B"));
  EXPECT_TRUE(HasWindow(b.records().back(), "B"));
  EXPECT_FALSE(HasWindow(b.records().back(), "A"));
}

TEST(ImGuiLayerGl, DrawsItsWindowsIntoTheBoundFramebuffer) {
  // Static, so the context outlives the layer below, whose destructor runs at the end of the test.
  static auto renderer = engine::render::GlRenderer::CreateHeadless();
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  renderer->context().MakeCurrent();
  constexpr int kSize = 64;
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Null data only reserves the storage; the clear below gives the pixels their known black.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glViewport(0, 0, kSize, kSize);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  ImGuiLayer layer(ImGuiLayer::Backend::Gl);
  ASSERT_TRUE(layer.Init());
  layer.AddDrawer([] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    // Covers the left half of the 64-pixel target, x 0 to 32, and its full height.
    ImGui::SetNextWindowSize(ImVec2(32, kSize));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 0, 0, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("Red", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::End();
    // The style has to be in force at Begin, and each push needs its pop before the frame ends.
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
  });
  layer.Frame(kSize, kSize, 0.1f);
  unsigned char inside[4] = {}, outside[4] = {};
  // Samples the middle of the left half and then of the right half. Row 32 is halfway up, so GL's
  // bottom-left origin makes no difference.
  glReadPixels(16, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
  glReadPixels(48, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
  EXPECT_GT(inside[0], 200);
  EXPECT_LT(inside[1], 40);
  EXPECT_LT(outside[0], 40);
  // The viewport the engine's renderer set is left as it was.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kSize);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &texture);
}

}  // namespace
