#pragma once
// A behaviour that writes every contact callback it gets as a line: "enter A", "stay A", "exit A" for
// triggers and "hit enter A" ... for collisions, naming the other collider's object ("<gone>" when it
// was destroyed). Like a drag-and-drop tile, it keeps the target it is over right now.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace engine::physics::testkit {

class ContactRecorder : public Behaviour,
                        public ITriggerEnter2D,
                        public ITriggerStay2D,
                        public ITriggerExit2D,
                        public ICollisionEnter2D,
                        public ICollisionStay2D,
                        public ICollisionExit2D {
 public:
  std::vector<std::string> lines;
  std::vector<Collision2D> collisions;
  Ref<Collider2D> target;

  void OnTriggerEnter2D(Collider2D* other) override {
    Add("enter", other);
    target = Ref<Collider2D>(other);
  }
  void OnTriggerStay2D(Collider2D* other) override { Add("stay", other); }
  void OnTriggerExit2D(Collider2D* other) override {
    Add("exit", other);
    if (!target || target.get() == other) target.reset();
  }
  void OnCollisionEnter2D(const Collision2D& c) override { AddHit("hit enter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { AddHit("hit stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { AddHit("hit exit", c); }

  // What a drop now would land on ("" for nothing).
  std::string Release() const { return target ? target->objectName() : std::string(); }

  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

 private:
  void Add(const char* phase, Collider2D* other) {
    lines.push_back(std::string(phase) + " " + (other ? other->objectName() : std::string("<gone>")));
  }
  void AddHit(const char* phase, const Collision2D& c) {
    Add(phase, c.collider);
    collisions.push_back(c);
  }
};

}  // namespace engine::physics::testkit
