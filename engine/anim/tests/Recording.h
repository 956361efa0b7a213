/*
 * Lets clips be tested without a world: one sink stores property writes, another routes events to
 * functions set by the test, and ReadData supplies the content text.
 */
#pragma once
// Sinks that remember what animation wrote, for assertions.
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace anim_test {

// Keys leave out the component type, so bindings that differ only in type share an entry, and a
// later write replaces an earlier one.
struct RecordingPropertySink : engine::anim::IPropertySink {
  std::map<std::string, float> floats;  // "path:property"
  std::map<std::string, bool> bools;
  std::map<std::string, std::string> references;
  static std::string Key(const engine::anim::PropertyBinding& b) { return b.path + ":" + b.property; }
  void SetFloat(const engine::anim::PropertyBinding& b, float v) override { floats[Key(b)] = v; }
  void SetBool(const engine::anim::PropertyBinding& b, bool v) override { bools[Key(b)] = v; }
  void SetReference(const engine::anim::PropertyBinding& b, const std::string& a) override {
    references[Key(b)] = a;
  }
};

// Dispatches by method name, as a component's bindable methods would be called.
struct MethodTable : engine::anim::IEventSink {
  std::map<std::string, std::function<void(const engine::anim::AnimationEvent&)>> methods;
  std::vector<std::string> unbound;
  void Fire(const engine::anim::AnimationEvent& e) override {
    auto it = methods.find(e.functionName);
    if (it != methods.end()) {
      it->second(e);
    } else {
      unbound.push_back(e.functionName);
    }
  }
};

// A file that can't be opened gives an empty string, not an error, so a wrong name first shows
// when the caller parses the text.
inline std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(ORVO_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace anim_test
