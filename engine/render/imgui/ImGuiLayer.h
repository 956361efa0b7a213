#pragma once
// Dear ImGui for developer tools drawn over the game: one ImGui context per layer, fed with input
// (SDL events in the window, or direct calls), one frame per call of Frame() in which every registered
// drawer makes its ImGui calls, and a backend that either draws the frame with OpenGL ES 3 into the
// framebuffer bound at the time (the window, over the letterboxed game) or, headless, only records what
// the frame held. Developer tools register a drawer with the layer the app made (Current()).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct ImGuiContext;

namespace engine::render {

// What one recorded frame held: the top-level windows submitted, in ImGui's order, and the size of
// its draw data.
struct ImGuiFrameRecord {
  long frame = 0;
  std::vector<std::string> windows;
  int drawLists = 0;
  int commands = 0;
  int vertices = 0;
};

class ImGuiLayer {
 public:
  enum class Backend { Gl, Recording };
  using Drawer = std::function<void()>;

  // The Gl backend needs a current OpenGL ES 3 context when Init runs and when frames are drawn.
  explicit ImGuiLayer(Backend backend);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Builds the font atlas and, for Gl, the shader and font texture. False (logged) when GL fails.
  bool Init();
  Backend backend() const { return backend_; }
  ImGuiContext* context() const { return context_; }

  // The layer developer tools draw on; null until the app makes one current.
  static ImGuiLayer* Current();
  static void SetCurrent(ImGuiLayer* layer);

  // Drawers run in registration order inside every frame; the id removes one (also from a drawer).
  int AddDrawer(Drawer drawer);
  void RemoveDrawer(int id);
  size_t drawerCount() const;

  // Input in the display's coordinates (pixels, origin top-left).
  void AddMousePos(float x, float y);
  // Button 0 left, 1 right, 2 middle. A press and release between two frames still counts as a click.
  void AddMouseButton(int button, bool down);
  void AddMouseWheel(float dx, float dy);
  void AddText(const std::string& utf8);
  // Keys are SDL scancodes; modifiers follow the keys' state.
  void AddKey(int scancode, bool down);
  // Feeds an SDL event; true when ImGui wants it (the game should then not get it).
  bool ProcessSdlEvent(const SDL_Event& event);
  bool wantsMouse() const;
  bool wantsKeyboard() const;

  // One frame: display size in pixels, framebuffer pixels per display pixel, seconds since the last one.
  void Frame(float width, float height, float dt, float framebufferScale = 1.0f);
  // The same in two halves, for callers that make their ImGui calls in between.
  void BeginFrame(float width, float height, float dt, float framebufferScale = 1.0f);
  void EndFrame();
  bool inFrame() const { return inFrame_; }

  long framesDone() const { return frames_; }
  // Recording backend: every frame's record, oldest first (the last 600 are kept).
  const std::vector<ImGuiFrameRecord>& records() const { return records_; }

 private:
  struct Gl;
  void MakeCurrentContext() const;
  void Render();
  Backend backend_;
  ImGuiContext* context_ = nullptr;
  std::unique_ptr<Gl> gl_;
  struct Entry {
    int id;
    Drawer drawer;
  };
  std::vector<Entry> drawers_;
  int nextDrawerId_ = 1;
  bool pressed_[3] = {false, false, false};
  bool held_[3] = {false, false, false};
  bool inFrame_ = false;
  long frames_ = 0;
  std::vector<ImGuiFrameRecord> records_;
};

}  // namespace engine::render
