#pragma once
// The two message families between the package updater and the download page: what the updater
// reports (progress, the end of the update, failures) and what the page asks of it (start the download,
// retry a failed step). Each SendEventMessage makes the message and delivers it at once.
#include <cstdint>
#include <string>

#include "shell/patch/host/EventModule.h"

namespace orvo::shell {

struct PatchEventDefine {
  struct InitializeFailed : IEventMessage {
    static void SendEventMessage();
  };
  struct PatchStatesChange : IEventMessage {
    std::string Tips;
    static void SendEventMessage(const std::string& tips);
  };
  struct FoundUpdateFiles : IEventMessage {
    int TotalCount = 0;
    int64_t TotalSizeBytes = 0;
    static void SendEventMessage(int totalCount, int64_t totalSizeBytes);
  };
  struct DownloadProgressUpdate : IEventMessage {
    int TotalDownloadCount = 0;
    int CurrentDownloadCount = 0;
    int64_t TotalDownloadSizeBytes = 0;
    int64_t CurrentDownloadSizeBytes = 0;
    static void SendEventMessage(int totalDownloadCount, int currentDownloadCount, int64_t totalDownloadSizeBytes,
                                 int64_t currentDownloadSizeBytes);
  };
  struct FoundUpdateFilesOver : IEventMessage {
    std::string Tips;
    static void SendEventMessage(const std::string& tips);
  };
  struct OpenSceneProgressUpdate : IEventMessage {
    float Progress = 0;
    static void SendEventMessage(float progress);
  };
  struct PackageVersionUpdateFailed : IEventMessage {
    static void SendEventMessage();
  };
  struct PatchManifestUpdateFailed : IEventMessage {
    static void SendEventMessage();
  };
  struct WebFileDownloadFailed : IEventMessage {
    std::string FileName;
    std::string Error;
    static void SendEventMessage(const std::string& fileName, const std::string& error);
  };
};

struct UserEventDefine {
  struct UserTryInitialize : IEventMessage {
    static void SendEventMessage();
  };
  struct UserBeginDownloadWebFiles : IEventMessage {
    static void SendEventMessage();
  };
  struct UserTryUpdatePackageVersion : IEventMessage {
    static void SendEventMessage();
  };
  struct UserTryUpdatePatchManifest : IEventMessage {
    static void SendEventMessage();
  };
  struct UserTryDownloadWebFiles : IEventMessage {
    static void SendEventMessage();
  };
};

}  // namespace orvo::shell
