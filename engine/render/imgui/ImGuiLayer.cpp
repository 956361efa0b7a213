/*
 * Takes SDL input into an ImGui context, runs the registered drawers once a frame and either
 * paints the result with OpenGL ES 3.0 or keeps a short record of it. Input arrives between
 * frames; Frame then goes through BeginFrame, the drawers and EndFrame, which has ImGui build its
 * draw data and hands it to Render. ImGui works on one global context pointer, so methods that
 * touch it first make this layer's context current. With the Gl backend, the GL context must be
 * current for Init, for ending a frame and for destruction.
 */
#include "engine/render/imgui/ImGuiLayer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::render {

namespace {

// Borrowed pointer, set through SetCurrent; a layer clears it on destruction if it still points to
// that layer.
ImGuiLayer* g_current = nullptr;
// Upper limit of records_: adding record 601 drops the oldest.
constexpr size_t kKeptRecords = 600;

// GLSL ES wants #version before anything else, so the string starts with it, with no line break in
// front. Locations 0, 1 and 2 must match the attribute pointers set in Gl::Init.
const char* kVertexShader = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
})";

// Text and plain shapes share this program: ImGui points the uv of untextured shapes at a white
// pixel of the font atlas, so the product is just the vertex colour.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); })";

// SDL scancodes for ImGui's navigation and editing keys.
void MapKeys(ImGuiIO& io) {
  const std::pair<ImGuiKey, int> map[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},         {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},         {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},   {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},     {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},   {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},             {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},             {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},             {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  // ImGui finds a key through KeysDown[KeyMap[key]], which lets AddKey store states directly by
  // SDL scancode.
  for (const auto& [key, scancode] : map) io.KeyMap[key] = scancode;
}

}  // namespace

// Owns the GL objects of one layer. It has no destructor that frees them, so Release must run,
// with the GL context current, before it is dropped.
struct ImGuiLayer::Gl {
  GLuint program = 0;
  // Location -1 is one that glUniform calls silently ignore.
  GLint projection = -1;
  GLint texture = -1;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLuint font = 0;

  bool Init(ImGuiIO& io) {
    program = LinkProgram(kVertexShader, kFragmentShader, "[imgui]");
    if (!program) return false;
    projection = glGetUniformLocation(program, "uProjection");
    texture = glGetUniformLocation(program, "uTexture");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the attribute layout and the index buffer binding made while it is
    // bound. The vertex buffer must be bound before the attribute pointers are set, as each
    // pointer captures it.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colours are four packed bytes; GL_TRUE scales them so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the atlas if that has not happened yet. The pixels still belong to the atlas and are
    // not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &font);
    glBindTexture(GL_TEXTURE_2D, font);
    // The default minifying filter needs mipmaps. Only level 0 is uploaded, so without this the
    // texture would be incomplete and text would not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The texture name travels inside ImGui's texture id, and Draw casts it back for each command.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font)));
    return glGetError() == GL_NO_ERROR;
  }

  // Names that are still zero are skipped, so this also cleans up after an Init that stopped
  // halfway. Zeroing them makes a second call harmless and makes Draw return early.
  void Release() {
    if (font) glDeleteTextures(1, &font);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
    font = vbo = ibo = vao = program = 0;
  }

  // Draws into the framebuffer bound now and leaves the state the engine's renderer relies on as it was.
  void Draw(const ImDrawData& data) {
    // Display size times scale gives pixels: 800 x 600 at scale 2 fills 1600 x 1200.
    const int fbWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (fbWidth <= 0 || fbHeight <= 0 || !program) return;
    GLint lastViewport[4];
    glGetIntegerv(GL_VIEWPORT, lastViewport);
    // The index buffer binding is not saved separately because it is part of the vertex array and
    // comes back with it.
    GLint lastProgram = 0, lastVao = 0, lastTexture = 0, lastArray = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVao);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArray);
    const GLboolean lastBlend = glIsEnabled(GL_BLEND), lastScissor = glIsEnabled(GL_SCISSOR_TEST);
    const GLboolean lastDepth = glIsEnabled(GL_DEPTH_TEST), lastStencil = glIsEnabled(GL_STENCIL_TEST);
    const GLboolean lastCull = glIsEnabled(GL_CULL_FACE);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour uses plain alpha blending, while alpha adds up as coverage: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, and anything over an opaque pixel stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, this maps the display rectangle to clip space with y pointing down. For
    // 800 x 600 at the origin, x = 400 gives 1 - 1 = 0, y = 0 gives 1 (top) and y = 600 gives -1
    // (bottom).
    const float ortho[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                             (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(program);
    glUniformMatrix4fv(projection, 1, GL_FALSE, ortho);
    glUniform1i(texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);

    const ImVec2 clipOffset = data.DisplayPos, clipScale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
      const ImDrawList* list = data.CmdLists[n];
      // Each list numbers its indices from its own first vertex, so both buffers are refilled for
      // every list before its commands are drawn.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                   list->VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                   list->IdxBuffer.Data, GL_STREAM_DRAW);
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback) {
          // ImDrawCallback_ResetRenderState is a marker value, not a real function, and calling it
          // would crash.
          if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
          continue;
        }
        const float x0 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
        const float y0 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
        const float x1 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
        const float y1 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
        // Empty clip rectangles draw nothing, and a negative width or height would be a GL error
        // in glScissor.
        if (x1 <= x0 || y1 <= y0) continue;
        // ImGui measures y from the top, the scissor from the bottom. With fbHeight 600, y0 = 100
        // and y1 = 150, the box starts at 450 and is 50 high.
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
        // IdxOffset counts indices but GL wants bytes: offset 30 with 2-byte indices is byte 60.
        // VtxOffset is not applied; the layer does not set the ImGui backend flag for it, so ImGui
        // leaves it at zero.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                       sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
      }
    }

    glUseProgram(static_cast<GLuint>(lastProgram));
    glBindVertexArray(static_cast<GLuint>(lastVao));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArray));
    glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
    auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    restore(GL_BLEND, lastBlend);
    restore(GL_SCISSOR_TEST, lastScissor);
    restore(GL_DEPTH_TEST, lastDepth);
    restore(GL_STENCIL_TEST, lastStencil);
    restore(GL_CULL_FACE, lastCull);
  }
};

// Makes no GL calls; GL objects wait for Init.
ImGuiLayer::ImGuiLayer(Backend backend) : backend_(backend) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window placement is not saved between runs
  io.LogFilename = nullptr;
  io.BackendPlatformName = "orvo_sdl";
  io.BackendRendererName = backend == Backend::Gl ? "orvo_gles3" : "orvo_recording";
  MapKeys(io);
  ImGui::StyleColorsDark();
  // With no earlier context this leaves none current, which is why later methods select their own
  // first.
  ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
  if (g_current == this) g_current = nullptr;
  if (gl_) gl_->Release();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(context_);
  // Putting back a context that was just destroyed would leave ImGui with a dangling pointer.
  if (previous != context_) ImGui::SetCurrentContext(previous);
}

void ImGuiLayer::MakeCurrentContext() const { ImGui::SetCurrentContext(context_); }

// Also called by BeginFrame when the font atlas is not built. The recording backend needs no
// texture, but ImGui::NewFrame requires a built atlas, so the pixels are fetched and ignored.
bool ImGuiLayer::Init() {
  MakeCurrentContext();
  ImGuiIO& io = ImGui::GetIO();
  if (backend_ == Backend::Recording) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return true;
  }
  gl_ = std::make_unique<Gl>();
  if (!gl_->Init(io)) {
    Log::Error("[imgui] cannot set up drawing on this GL context; developer windows stay hidden");
    // Release comes before reset because destroying Gl frees no GL objects. With gl_ null, Render
    // draws nothing.
    gl_->Release();
    gl_.reset();
    return false;
  }
  return true;
}

ImGuiLayer* ImGuiLayer::Current() { return g_current; }
void ImGuiLayer::SetCurrent(ImGuiLayer* layer) { g_current = layer; }

// Ids count up and are not reused, so an old id cannot remove a later drawer.
int ImGuiLayer::AddDrawer(Drawer drawer) {
  drawers_.push_back({nextDrawerId_, std::move(drawer)});
  return nextDrawerId_++;
}

void ImGuiLayer::RemoveDrawer(int id) {
  for (auto& entry : drawers_)
    if (entry.id == id) entry.drawer = nullptr;  // swept after the frame, so removal inside a drawer is safe
  // Within a frame the emptied entry keeps its place. Erasing entry 1 while Frame runs it would
  // move entry 2 into its slot, and the loop would skip it.
  if (!inFrame_) std::erase_if(drawers_, [](const Entry& e) { return !e.drawer; });
}

// Leaves out entries emptied during a frame and not yet swept.
size_t ImGuiLayer::drawerCount() const {
  return static_cast<size_t>(std::count_if(drawers_.begin(), drawers_.end(), [](const Entry& e) { return e.drawer != nullptr; }));
}

void ImGuiLayer::AddMousePos(float x, float y) {
  MakeCurrentContext();
  ImGui::GetIO().MousePos = ImVec2(x, y);
}

// held_ follows the button, while pressed_ remembers a press until the next BeginFrame. Other
// buttons, including the -1 from ProcessSdlEvent, are dropped.
void ImGuiLayer::AddMouseButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  held_[button] = down;
  if (down) pressed_[button] = true;
}

void ImGuiLayer::AddMouseWheel(float dx, float dy) {
  MakeCurrentContext();
  ImGuiIO& io = ImGui::GetIO();
  // Adds up, since several wheel events can arrive before one frame; ImGui clears the sums when
  // the frame ends.
  io.MouseWheelH += dx;
  io.MouseWheel += dy;
}

void ImGuiLayer::AddText(const std::string& utf8) {
  MakeCurrentContext();
  ImGui::GetIO().AddInputCharactersUTF8(utf8.c_str());
}

void ImGuiLayer::AddKey(int scancode, bool down) {
  MakeCurrentContext();
  ImGuiIO& io = ImGui::GetIO();
  constexpr int kKeys = static_cast<int>(sizeof(io.KeysDown) / sizeof(io.KeysDown[0]));
  if (scancode < 0 || scancode >= kKeys) return;
  io.KeysDown[scancode] = down;
  // Modifiers are worked out again from both sides, so releasing left Ctrl while right Ctrl is
  // held keeps KeyCtrl on.
  io.KeyCtrl = io.KeysDown[SDL_SCANCODE_LCTRL] || io.KeysDown[SDL_SCANCODE_RCTRL];
  io.KeyShift = io.KeysDown[SDL_SCANCODE_LSHIFT] || io.KeysDown[SDL_SCANCODE_RSHIFT];
  io.KeyAlt = io.KeysDown[SDL_SCANCODE_LALT] || io.KeysDown[SDL_SCANCODE_RALT];
  io.KeySuper = io.KeysDown[SDL_SCANCODE_LGUI] || io.KeysDown[SDL_SCANCODE_RGUI];
}

// Passes the event to ImGui whatever the answer; the result tells the caller whether ImGui claims
// the mouse or keyboard. Event types not handled here return false.
bool ImGuiLayer::ProcessSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      AddMousePos(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      return wantsMouse();
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL numbers the buttons left, middle, right, but ImGui uses 0 left, 1 right, 2 middle, so
      // subtracting one would swap the last two.
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      AddMousePos(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      const bool wanted = wantsMouse();
      AddMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      return wanted;
    }
    case SDL_MOUSEWHEEL:
      AddMouseWheel(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
      return wantsMouse();
    case SDL_TEXTINPUT:
      AddText(event.text.text);
      return wantsKeyboard();
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      AddKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      return wantsKeyboard();
    default:
      return false;
  }
}

// ImGui updates this flag in NewFrame, so the answer reflects the latest BeginFrame and not input
// added since.
bool ImGuiLayer::wantsMouse() const {
  MakeCurrentContext();
  return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::wantsKeyboard() const {
  MakeCurrentContext();
  return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::BeginFrame(float width, float height, float dt, float framebufferScale) {
  // A frame left open is finished first, so its windows are still rendered.
  if (inFrame_) EndFrame();
  MakeCurrentContext();
  ImGuiIO& io = ImGui::GetIO();
  // A zero or negative size becomes 1, which keeps the divisors r - l and t - b in Gl::Draw from
  // being zero.
  io.DisplaySize = ImVec2(std::max(width, 1.0f), std::max(height, 1.0f));
  io.DisplayFramebufferScale = ImVec2(framebufferScale, framebufferScale);
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;  // ImGui refuses a zero step
  for (int i = 0; i < 3; ++i) {
    // A press and release that both fall between two frames leave held_ false but pressed_ true:
    // the button reads down for this frame and up in the next, so ImGui still sees a click.
    io.MouseDown[i] = pressed_[i] || held_[i];
    pressed_[i] = false;
  }
  if (!io.Fonts->IsBuilt()) Init();
  ImGui::NewFrame();
  inFrame_ = true;
}

// Does nothing outside a frame. ImGui::Render must come before Render, which reads the draw data
// it produces.
void ImGuiLayer::EndFrame() {
  if (!inFrame_) return;
  MakeCurrentContext();
  ImGui::Render();
  inFrame_ = false;
  ++frames_;
  Render();
  std::erase_if(drawers_, [](const Entry& e) { return !e.drawer; });
}

void ImGuiLayer::Frame(float width, float height, float dt, float framebufferScale) {
  BeginFrame(width, height, dt, framebufferScale);
  // The size is read again on each pass, so a drawer added by another drawer already runs in this
  // frame.
  for (size_t i = 0; i < drawers_.size(); ++i) {
    Drawer drawer = drawers_[i].drawer;  // a copy: the drawer may add or remove drawers
    if (!drawer) continue;
    try {
      drawer();
    } catch (const std::exception& e) {
      Log::Error(std::string("[imgui] a developer window failed: ") + e.what());
    }
  }
  EndFrame();
}

void ImGuiLayer::Render() {
  const ImDrawData* data = ImGui::GetDrawData();
  // ImGui has no draw data until a frame has been rendered.
  if (!data) return;
  if (backend_ == Backend::Gl) {
    if (gl_) gl_->Draw(*data);
    return;
  }
  ImGuiFrameRecord record;
  record.frame = frames_;
  // Top-level windows submitted this frame (also one that ImGui hides on its first frame to size it).
  for (ImGuiWindow* window : context_->Windows)
    if (window->Active && !window->IsFallbackWindow && !(window->Flags & ImGuiWindowFlags_ChildWindow))
      record.windows.emplace_back(window->Name);
  record.drawLists = data->CmdListsCount;
  for (int n = 0; n < data->CmdListsCount; ++n) record.commands += data->CmdLists[n]->CmdBuffer.Size;
  record.vertices = data->TotalVtxCount;
  records_.push_back(std::move(record));
  if (records_.size() > kKeptRecords) records_.erase(records_.begin());
}

}  // namespace engine::render
