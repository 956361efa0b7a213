/*
 * Registers the message box type on top of the framework's box and ties it to its template and UI
 * layer.
 */
#include "subgames/bus/shell/BusMessageBoxPage.h"

#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"

ENGINE_REGISTER_TYPE(orvo::bus::BusMessageBoxPage, "BusMessageBoxPage") {
  t.Base<OrvoFramework::MessageBoxPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/Page/BusMessageBoxPage.template",
      OrvoFramework::UIType::GMUILayer);
}
