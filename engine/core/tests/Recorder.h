#pragma once
// A behaviour that writes every hook it receives into a shared trace.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::test {

struct Trace {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  std::string Joined() const {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

class Recorder : public Behaviour {
 public:
  // Where recorders without their own trace write (set by a test before creating them).
  static inline Trace* current = nullptr;
  Trace* trace = nullptr;
  std::string label;
  bool throwInUpdate = false;
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override {
    Add("Update");
    if (throwInUpdate) throw std::runtime_error("boom in " + label);
  }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const std::string& hook) {
    if (Trace* t = trace ? trace : current) t->Add(label + "." + hook);
  }
};

// Created with its trace set before the hooks run: attach to an inactive object, then activate.
template <class R = Recorder>
R* AddRecorder(SceneObject* o, Trace& trace, const std::string& label) {
  const bool wasActive = o->activeSelf();
  o->SetActive(false);
  auto* r = o->AddComponent<R>();
  r->trace = &trace;
  r->label = label;
  o->SetActive(wasActive);
  return r;
}

}  // namespace engine::test
