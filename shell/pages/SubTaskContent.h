#pragma once
// What the visit pages share: the sub-game entry of an English name from the hub's configuration
// objects, and the name and description texts filled from it (translated when the text follows the
// language).
#include <string>

#include "shell/config/HubConfigAssets.h"

namespace engine::ui {
class Text;
}

namespace orvo::shell {

// The first entry whose English name is `subTaskName`; none, with an error line, when the configuration
// objects are missing, the list is empty or no entry matches.
const SubTaskData* FindSubTaskData(const std::string& subTaskName);

// The name text shows the entry's name and the description text its description (empty where the entry
// has none); each follows the language when it carries a translating item, the name keyed by the name
// itself, the description by its translation id. Either text may be missing.
void FillSubTaskTexts(const SubTaskData& data, engine::ui::Text* nameText, engine::ui::Text* infoText);

// Points the text's translating item, when it has one, at `id`.
void TrySetMultilingualData(engine::ui::Text* text, const std::string& id);

}  // namespace orvo::shell

namespace orvo::shell {

// A line of the headless log about a visit page ("[page] ...").
void PageLog(const std::string& line);

}  // namespace orvo::shell
