/*
 * Builds the update messages and sends them through EventModule, so that updater and download page
 * need not call each other. Each sender creates its own message type, fills in its arguments
 * unchanged and sends it. Receivers tell messages apart by type, as PatchManager does for the user
 * requests.
 */
#include "shell/patch/PatchEvents.h"

namespace orvo::shell {

using P = PatchEventDefine;
using U = UserEventDefine;

void P::InitializeFailed::SendEventMessage() { EventModule::SendMessage(InitializeFailed{}); }

void P::PatchStatesChange::SendEventMessage(const std::string& tips) {
  // The message is a local object that ends with this call, so a listener must copy any text it
  // wants to keep.
  PatchStatesChange message;
  message.Tips = tips;
  EventModule::SendMessage(message);
}

void P::FoundUpdateFiles::SendEventMessage(int totalCount, int64_t totalSizeBytes) {
  FoundUpdateFiles message;
  message.TotalCount = totalCount;
  // The size is 64-bit because a total above 2,147,483,647 bytes would not fit in a 32-bit int.
  message.TotalSizeBytes = totalSizeBytes;
  EventModule::SendMessage(message);
}

// Totals come before current values in both pairs: 10, 3 means 3 of 10 files. Swapped arguments
// would still compile, as each pair shares one type.
void P::DownloadProgressUpdate::SendEventMessage(int totalDownloadCount, int currentDownloadCount,
                                                 int64_t totalDownloadSizeBytes, int64_t currentDownloadSizeBytes) {
  DownloadProgressUpdate message;
  message.TotalDownloadCount = totalDownloadCount;
  message.CurrentDownloadCount = currentDownloadCount;
  message.TotalDownloadSizeBytes = totalDownloadSizeBytes;
  message.CurrentDownloadSizeBytes = currentDownloadSizeBytes;
  EventModule::SendMessage(message);
}

void P::FoundUpdateFilesOver::SendEventMessage(const std::string& tips) {
  FoundUpdateFilesOver message;
  message.Tips = tips;
  EventModule::SendMessage(message);
}

void P::OpenSceneProgressUpdate::SendEventMessage(float progress) {
  OpenSceneProgressUpdate message;
  // The value is passed on without clamping, so its range is up to the caller.
  message.Progress = progress;
  EventModule::SendMessage(message);
}

void P::PackageVersionUpdateFailed::SendEventMessage() { EventModule::SendMessage(PackageVersionUpdateFailed{}); }
void P::PatchManifestUpdateFailed::SendEventMessage() { EventModule::SendMessage(PatchManifestUpdateFailed{}); }

void P::WebFileDownloadFailed::SendEventMessage(const std::string& fileName, const std::string& error) {
  WebFileDownloadFailed message;
  message.FileName = fileName;
  message.Error = error;
  EventModule::SendMessage(message);
}

// These requests carry no data. The type alone selects the node that PatchManager changes to, so a
// new request type needs both a listener and a branch there.
void U::UserTryInitialize::SendEventMessage() { EventModule::SendMessage(UserTryInitialize{}); }
void U::UserBeginDownloadWebFiles::SendEventMessage() { EventModule::SendMessage(UserBeginDownloadWebFiles{}); }
void U::UserTryUpdatePackageVersion::SendEventMessage() { EventModule::SendMessage(UserTryUpdatePackageVersion{}); }
void U::UserTryUpdatePatchManifest::SendEventMessage() { EventModule::SendMessage(UserTryUpdatePatchManifest{}); }
void U::UserTryDownloadWebFiles::SendEventMessage() { EventModule::SendMessage(UserTryDownloadWebFiles{}); }

}  // namespace orvo::shell
