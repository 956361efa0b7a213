#include "subgames/kit/maps/MapUtil.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::kit {

void MapUtil::LoadMapData(const std::string& url, std::function<void(std::shared_ptr<MapData>)> callback) {
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>(
      url, [url, callback = std::move(callback)](std::shared_ptr<engine::TextAsset> asset) {
        if (!asset) {
          engine::Log::Error("Map " + url + " could not be loaded");
          return;
        }
        std::shared_ptr<MapData> map;
        try {
          map = MapData::Parse(asset->text());
        } catch (const std::exception& e) {
          engine::Log::Error("Map " + url + " is not a valid map: " + e.what());
          return;
        }
        if (callback) callback(std::move(map));
      });
}

}  // namespace orvo::kit
