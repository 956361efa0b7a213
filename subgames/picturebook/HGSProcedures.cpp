/*
 * Connects the reader to the procedure flow: entering plays the greeting clip and opens the home
 * page, leaving destroys that page. Audio and UI are each checked for null, so one missing
 * component doesn't stop the other from being used.
 */
#include "subgames/picturebook/HGSProcedures.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/picturebook/HGSBookDataStore.h"
#include "subgames/picturebook/HGSHome.h"

namespace orvo::picturebook {

void HGSBookProcedure::OnEnter(ProcedureBase* lastProcedure) {
  ProcedureBase::OnEnter(lastProcedure);
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    audio->PlayMultipleSound(HGSBookDataStore::Instance()->EnterGameClip, false, 1.0f);
  }
  if (auto* ui = OrvoFramework::GameMain::UI()) ui->OpenUI<HGSHome>({});
}

void HGSBookProcedure::OnLeave(ProcedureBase* nextProcedure) {
  ProcedureBase::OnLeave(nextProcedure);
  if (auto* ui = OrvoFramework::GameMain::UI()) ui->DestroyUI<HGSHome>();
}

}  // namespace orvo::picturebook

ENGINE_REGISTER_TYPE(orvo::picturebook::HGSBookProcedure, "HGSBookProcedure") {
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<OrvoFramework::ProcedureBase>();
}

// The class adds no code of its own; its behaviour comes from the BootstrapProcedure template,
// which names HGSBookProcedure as its argument.
ENGINE_REGISTER_TYPE(orvo::picturebook::HGSEmptyProcedure, "HGSEmptyProcedure") {
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<OrvoFramework::ProcedureBase>();
}
