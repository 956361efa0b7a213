/*
 * Registers the translation table with the engine's type system, with its two row lists as named
 * fields.
 */
#include "shell/language/TranslateItemManager.h"

ENGINE_REGISTER_TYPE(orvo::shell::TranslateItemManager, "TranslateItemManager") {
  using orvo::shell::TranslateItemManager;
  t.Base<engine::ConfigAsset>();
  t.Field("dataTextArray", &TranslateItemManager::dataTextArray);
  t.Field("dataImageArray", &TranslateItemManager::dataImageArray);
}
