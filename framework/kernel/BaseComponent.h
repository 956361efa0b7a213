#pragma once
// The framework root component, one per framework scene. At creation it installs the text, asset, log
// and JSON helpers named in its settings and applies the frame settings; each frame it updates every
// module with the scaled and the unscaled frame time; when destroyed it shuts the modules down from last
// to first.
#include <string>

#include "framework/kernel/GameFrameworkComponent.h"

namespace OrvoFramework {

class BaseComponent : public GameFrameworkComponent {
 public:
  BaseComponent();

  // Scene settings, applied at creation; change them at run time through the properties below.
  std::string m_TextHelperTypeName;
  std::string m_LogHelperTypeName;
  std::string m_JsonHelperTypeName;
  std::string m_AssetHelperTypeName;
  int m_FrameRate = 30;
  float m_GameSpeed = 1.0f;
  bool m_RunInBackground = true;
  bool m_NeverSleep = true;

  int FrameRate() const { return m_FrameRate; }
  void SetFrameRate(int value);
  float GameSpeed() const { return m_GameSpeed; }
  // Stores values below 0 (and NaN) as 0 and sets the engine's time scale.
  void SetGameSpeed(float value);
  bool IsGamePaused() const { return m_GameSpeed <= 0.0f; }
  bool IsNormalGameSpeed() const { return m_GameSpeed == 1.0f; }
  bool RunInBackground() const { return m_RunInBackground; }
  void SetRunInBackground(bool value);
  bool NeverSleep() const { return m_NeverSleep; }
  void SetNeverSleep(bool value);
  // The speed that ResumeGame restores.
  float GameSpeedBeforePause() const { return gameSpeedBeforePause_; }

  void PauseGame();
  void ResumeGame();
  void ResetNormalGameSpeed();
  // Destroys the root object at the end of the frame, which shuts the modules down.
  void Shutdown();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void InstallHelpers();
  void OnLowMemory();
  void StopLowMemoryNotice();

  float gameSpeedBeforePause_ = 1.0f;
  int lowMemoryNotice_ = 0;
};

}  // namespace OrvoFramework
