#pragma once
// The download page's texts are Chinese while the hub's language is Chinese (or no language state
// exists yet) and English otherwise.
#include "shell/language/LanguageastrDataObj.h"

namespace orvo::shell {

inline bool DownloadTextIsChinese() {
  if (!LanguageastrDataObj::IsInited()) return true;
  LanguageastrDataObj* language = LanguageastrDataObj::Instance();
  return !language || language->languageType == LanguageType::ZH;
}

}  // namespace orvo::shell
