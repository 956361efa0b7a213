#pragma once
// The base of every page: a default behaviour for each life-cycle step (show on open, hide on close,
// switch off while covered). Pages override the steps and call the base OnOpen and OnClose.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace UI::Framework {

class UIForm;

class UIFormLogic : public engine::Behaviour {
 public:
  std::string Name() const;
  void SetName(const std::string& name);
  bool Visible() const { return Available && _visible; }
  void SetVisible(bool visible);

  virtual void OnInit(const std::any& userData);
  virtual void OnRecycle() {}
  virtual void OnOpen(const std::any& userData);
  virtual void OnClose(bool isShutdown, const std::any& userData);
  virtual void OnPause();
  virtual void OnResume();
  virtual void OnCover();
  virtual void OnReveal();
  virtual void OnRefocus(const std::any&) {}
  virtual void OnUpdate(float, float) {}
  virtual void OnDepthChanged(int, int) {}
  virtual void InternalSetVisible(bool visible);

  UIForm* GetUIForm() const { return UIForm_.get(); }
  int OriginalLayer() const { return _originalLayer; }

  bool Available = false;
  engine::Transform* CachedTransform = nullptr;

 private:
  bool _visible = false;
  int _originalLayer = 0;
  engine::Ref<UIForm> UIForm_;
};

}  // namespace UI::Framework
