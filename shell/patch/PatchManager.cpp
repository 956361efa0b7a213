/*
 * Drives the package update as a state machine that user requests can move to another node. Run
 * stores the package settings, subscribes to the requests, builds the nodes and starts the first
 * one, and OnUpdate then advances the machine. CleanUp undoes this for both destruction and
 * ResetForRun, after which Run can start again.
 */
#include "shell/patch/PatchManager.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "shell/patch/PatchEvents.h"
#include "shell/patch/PatchNodes.h"

namespace orvo::shell {

using U = UserEventDefine;

void PatchManager::Run(engine::assets::PlayMode playMode, const std::string& packageName) {
  if (isRun) return;
  PlayMode = playMode;
  PackageName = packageName;
  // Set before the machine starts, so a nested call to Run from a node returns at once.
  isRun = true;
  // The handler captures this, so the listeners must be removed before the manager goes away,
  // which CleanUp does.
  auto handler = [this](const IEventMessage& message) { OnHandleEventMessage(message); };
  eventGroup.AddListener<U::UserTryInitialize>(handler);
  eventGroup.AddListener<U::UserBeginDownloadWebFiles>(handler);
  eventGroup.AddListener<U::UserTryUpdatePackageVersion>(handler);
  eventGroup.AddListener<U::UserTryUpdatePatchManifest>(handler);
  eventGroup.AddListener<U::UserTryDownloadWebFiles>(handler);
  engine::Log::Info("开启补丁更新流程...");
  machine = std::make_unique<StateMachine>();
  machine->AddNode<FsmPatchPrepare>();
  machine->AddNode<FsmInitialize>();
  machine->AddNode<FsmUpdateVersion>();
  machine->AddNode<FsmUpdateManifest>();
  machine->AddNode<FsmCreateDownloader>();
  machine->AddNode<FsmDownloadFiles>();
  machine->AddNode<FsmDownloadOver>();
  machine->AddNode<FsmClearCache>();
  machine->AddNode<FsmPatchDone>();
  machine->Run<FsmPatchPrepare>();
}

void PatchManager::OnHandleEventMessage(const IEventMessage& message) {
  if (!machine) return;
  if (dynamic_cast<const U::UserTryInitialize*>(&message)) {
    machine->ChangeState<FsmInitialize>();
  } else if (dynamic_cast<const U::UserBeginDownloadWebFiles*>(&message)) {
    machine->ChangeState<FsmDownloadFiles>();
  } else if (dynamic_cast<const U::UserTryUpdatePackageVersion*>(&message)) {
    machine->ChangeState<FsmUpdateVersion>();
  } else if (dynamic_cast<const U::UserTryUpdatePatchManifest*>(&message)) {
    machine->ChangeState<FsmUpdateManifest>();
  } else if (dynamic_cast<const U::UserTryDownloadWebFiles*>(&message)) {
    // This request goes back to creating the downloader, while UserBeginDownloadWebFiles enters
    // the download node directly.
    machine->ChangeState<FsmCreateDownloader>();
  } else {
    // Reached when a request type is subscribed in Run but has no branch here.
    throw std::logic_error(std::string("not implemented: ") + typeid(message).name());
  }
}

void PatchManager::OnUpdate() {
  if (machine) machine->Update();
}

void PatchManager::CleanUp() {
  // Listeners go first, so no request can change the state of a machine that is being destroyed.
  eventGroup.RemoveAllListener();
  if (machine) {
    machine->Destroy();
    machine.reset();
  }
  // Cancelled but still held, so Downloader stays readable after CleanUp until ResetForRun
  // releases this reference.
  if (Downloader) Downloader->Cancel();
  isRun = false;
}

void PatchManager::OnDestroy() {
  engine::Log::Info("PatchManager reset");
  CleanUp();
}

void PatchManager::ResetForRun() {
  CleanUp();
  Downloader.reset();
}

}  // namespace orvo::shell
