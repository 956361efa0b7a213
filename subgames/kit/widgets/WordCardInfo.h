#pragma once
// The word-card list: per card an icon, the Chinese and English card pictures and the names of the two
// voice clips.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"

namespace orvo::kit {

class WordCardInfo : public engine::ConfigAsset {
 public:
  struct CardInfo {
    std::shared_ptr<engine::ui::Sprite> Icon;
    std::shared_ptr<engine::ui::Sprite> CNtextures;
    std::shared_ptr<engine::ui::Sprite> Entextures;
    std::string CNVoice;
    std::string ENVoice;
    static void Describe(engine::StructSchema<CardInfo>& s) {
      s.Field("Icon", &CardInfo::Icon);
      s.Field("CNtextures", &CardInfo::CNtextures);
      s.Field("Entextures", &CardInfo::Entextures);
      s.Field("CNVoice", &CardInfo::CNVoice);
      s.Field("ENVoice", &CardInfo::ENVoice);
    }
  };
  std::vector<CardInfo> Infos;
};

}  // namespace orvo::kit
