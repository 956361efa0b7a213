#pragma once
// The excavator variants as pictures, one entry per variant: the body's base, heads and rocker, the
// two arms and the bucket empty and full. A configuration asset kept with the package; no chapter reads
// it, the chapters take their parts from their own templates.
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"

namespace orvo::excavator {

class CarComponentInfo : public engine::ConfigAsset {
 public:
  using Picture = std::shared_ptr<engine::ui::Sprite>;
  struct BodyInfo {
    Picture Base;
    Picture Heads;
    Picture Rocker;
    static void Describe(engine::StructSchema<BodyInfo>& s) {
      s.Field("Base", &BodyInfo::Base);
      s.Field("Heads", &BodyInfo::Heads);
      s.Field("Rocker", &BodyInfo::Rocker);
    }
  };
  struct CarInfo {
    BodyInfo Body;
    Picture UpArm;
    Picture DownArm;
    Picture EmptyPaw;
    Picture FullPaw;
    static void Describe(engine::StructSchema<CarInfo>& s) {
      s.Field("Body", &CarInfo::Body);
      s.Field("UpArm", &CarInfo::UpArm);
      s.Field("DownArm", &CarInfo::DownArm);
      s.Field("EmptyPaw", &CarInfo::EmptyPaw);
      s.Field("FullPaw", &CarInfo::FullPaw);
    }
  };
  std::vector<CarInfo> CarList;
};

}  // namespace orvo::excavator
