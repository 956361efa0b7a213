#include "services/config/AppUIConfigAsset.h"


namespace orvo::services {

const char* AppUIConfigAsset::GroupName(Group group) {
  switch (group) {
    case Group::Main: return "Main";
    case Group::Notify: return "Notify";
    case Group::Popup: return "Popup";
    case Group::Toast: return "Toast";
    case Group::System: return "System";
  }
  return "Main";
}

}  // namespace orvo::services
