/*
 * Keeps the open forms in a list whose front is the top, each with a pooled record of its paused
 * and covered state. Adding, removing and refocusing change only the list and that form's own
 * state, so the caller has to run Refresh afterwards to bring the others up to date. Refresh
 * compares the wanted state with the record and calls a hook only on a difference. Update relies
 * on the result, as it stops at the first paused record.
 */
#include "services/ui/forms/UIGroup.h"

#include <algorithm>
#include <stdexcept>

#include "services/ui/pool/TypePool.h"

namespace UI::Framework {

UIGroup::UIFormInfo* UIGroup::UIFormInfo::Create(IUIForm* uiForm) {
  if (!uiForm) throw std::runtime_error("UI form is invalid.");
  auto* info = Pool::TypePool::Acquire<UIFormInfo>();
  info->UIForm = uiForm;
  // A new record starts paused and covered, so the first Refresh that finds its form on top of an
  // unpaused group calls OnResume and then OnReveal.
  info->Paused = true;
  info->Covered = true;
  return info;
}

UIGroup::UIGroup(std::string name, int depth, IUIGroupHelper* uiGroupHelper) {
  if (name.empty()) throw std::runtime_error("UI group name is invalid.");
  if (!uiGroupHelper) throw std::runtime_error("UI group helper is invalid.");
  name_ = std::move(name);
  helper_ = uiGroupHelper;
  // The helper and this iterator are set before SetDepth, which uses the helper and refreshes the
  // still empty list.
  _cachedNode = _uiFormInfos.end();
  SetDepth(depth);
}

UIGroup::~UIGroup() {
  // Only the records go back to the pool; the forms are not owned by the group and get no hook.
  for (UIFormInfo* info : _uiFormInfos) Pool::TypePool::Release(info);
}

void UIGroup::SetDepth(int depth) {
  if (_depth == depth) return;
  _depth = depth;
  helper_->SetDepth(_depth);
  Refresh();
}

void UIGroup::SetPause(bool pause) {
  if (_pause == pause) return;
  _pause = pause;
  Refresh();
}

IUIForm* UIGroup::CurrentUIForm() const { return _uiFormInfos.empty() ? nullptr : _uiFormInfos.front()->UIForm; }

bool UIGroup::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }

bool UIGroup::HasUIForm(const std::string& uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }

IUIForm* UIGroup::GetUIForm(int serialId) const {
  for (UIFormInfo* info : _uiFormInfos)
    if (info->UIForm->SerialId() == serialId) return info->UIForm;
  return nullptr;
}

// With several open forms of one asset, the one nearest the top wins. An empty name throws instead
// of returning null, and the same holds for HasUIForm by name.
IUIForm* UIGroup::GetUIForm(const std::string& uiFormAssetName) const {
  if (uiFormAssetName.empty()) throw std::runtime_error("UI form asset name is invalid.");
  for (UIFormInfo* info : _uiFormInfos)
    if (info->UIForm->UIFormAssetName() == uiFormAssetName) return info->UIForm;
  return nullptr;
}

std::vector<IUIForm*> UIGroup::GetUIForms(const std::string& uiFormAssetName) const {
  std::vector<IUIForm*> results;
  GetUIForms(uiFormAssetName, &results);
  return results;
}

void UIGroup::GetUIForms(const std::string& uiFormAssetName, std::vector<IUIForm*>* results) const {
  if (uiFormAssetName.empty()) throw std::runtime_error("UI form asset name is invalid.");
  if (!results) throw std::runtime_error("Results is invalid.");
  // Earlier contents are dropped; matches follow in order from the top down.
  results->clear();
  for (UIFormInfo* info : _uiFormInfos)
    if (info->UIForm->UIFormAssetName() == uiFormAssetName) results->push_back(info->UIForm);
}

std::vector<IUIForm*> UIGroup::GetAllUIForms() const {
  std::vector<IUIForm*> results;
  GetAllUIForms(&results);
  return results;
}

void UIGroup::GetAllUIForms(std::vector<IUIForm*>* results) const {
  if (!results) throw std::runtime_error("Results is invalid.");
  results->clear();
  for (UIFormInfo* info : _uiFormInfos) results->push_back(info->UIForm);
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
  auto current = _uiFormInfos.begin();
  walking_ = true;
  while (current != _uiFormInfos.end()) {
    if ((*current)->Paused) break;
    // The next position is kept in a member, not a local, so that a removal made inside OnUpdate
    // can move it. If A's update closes B in the list A, B, C, RemoveUIForm shifts it from B to C
    // and the walk goes on there.
    _cachedNode = std::next(current);
    (*current)->UIForm->OnUpdate(elapseSeconds, realElapseSeconds);
    current = _cachedNode;
  }
  _cachedNode = _uiFormInfos.end();
  walking_ = false;
}

void UIGroup::AddUIForm(IUIForm* uiForm) { _uiFormInfos.push_front(UIFormInfo::Create(uiForm)); }

void UIGroup::RemoveUIForm(IUIForm* uiForm) {
  // A null form throws inside this lookup, so the error text below can read the form's id and
  // name.
  UIFormInfo* info = GetUIFormInfo(uiForm);
  if (!info)
    throw std::runtime_error("Can not find UI form info for serial id '" + std::to_string(uiForm->SerialId()) +
                             "', UI form asset name is '" + uiForm->UIFormAssetName() + "'.");
  // The form gets OnCover and then OnPause, the same order as in Refresh, and each only if its
  // record says it has not happened yet.
  if (!info->Covered) {
    info->Covered = true;
    uiForm->OnCover();
  }
  if (!info->Paused) {
    info->Paused = true;
    uiForm->OnPause();
  }
  // Searched only after the hooks, since page code run by them may have changed the list.
  auto node = std::find(_uiFormInfos.begin(), _uiFormInfos.end(), info);
  if (node == _uiFormInfos.end())
    throw std::runtime_error("UI group '" + name_ + "' not exists specified UI form '[" +
                             std::to_string(uiForm->SerialId()) + "]" + uiForm->UIFormAssetName() + "'.");
  // An update walk that would go on with this record goes on with the next one.
  if (walking_ && _cachedNode == node) _cachedNode = std::next(node);
  _uiFormInfos.erase(node);
  Pool::TypePool::Release(info);
}

bool UIGroup::ForgetUIForm(IUIForm* uiForm) {
  // Compares addresses only and calls nothing on the form, which suits a form that is being
  // destroyed.
  auto node = std::find_if(_uiFormInfos.begin(), _uiFormInfos.end(),
                           [&](const UIFormInfo* info) { return info->UIForm == uiForm; });
  if (node == _uiFormInfos.end()) return false;
  if (walking_ && _cachedNode == node) _cachedNode = std::next(node);
  UIFormInfo* info = *node;
  _uiFormInfos.erase(node);
  Pool::TypePool::Release(info);
  return true;
}

void UIGroup::RefocusUIForm(IUIForm* uiForm, const std::any&) {
  UIFormInfo* info = GetUIFormInfo(uiForm);
  if (!info) throw std::runtime_error("Can not find UI form info.");
  auto node = std::find(_uiFormInfos.begin(), _uiFormInfos.end(), info);
  // Moving the form that is next in a running walk sends the walk to the one after it, so the
  // moved form is not updated in that pass.
  if (walking_ && _cachedNode == node) _cachedNode = std::next(node);
  _uiFormInfos.erase(node);
  // The same record is put back with its flags unchanged, so the next Refresh sees what really has
  // to change.
  _uiFormInfos.push_front(info);
}

// Walks from the top down, carrying two flags that affect the forms below. Take three forms where
// only the middle one pauses what it covers: they get depths 3, 2 and 1. The top is resumed and
// revealed, the middle is resumed but covered, and the bottom is covered and paused. If the group
// itself is paused, the first flag starts true and every form is covered and paused.
void UIGroup::Refresh() {
  bool pause = _pause;
  bool cover = false;
  int depth = UIFormCount();
  for (auto current = _uiFormInfos.begin(); current != _uiFormInfos.end();) {
    UIFormInfo* info = *current;
    ++current;
    info->UIForm->OnDepthChanged(_depth, depth);
    if (pause) {
      if (!info->Covered) {
        info->Covered = true;
        info->UIForm->OnCover();
      }
      if (!info->Paused) {
        info->Paused = true;
        info->UIForm->OnPause();
      }
    } else {
      if (info->Paused) {
        info->Paused = false;
        info->UIForm->OnResume();
      }
      // Set after this form's own resume, so it takes effect from the next form down.
      if (info->UIForm->PauseCoveredUIForm()) pause = true;
      if (cover) {
        if (!info->Covered) {
          info->Covered = true;
          info->UIForm->OnCover();
        }
      } else if (info->Covered) {
        info->Covered = false;
        info->UIForm->OnReveal();
      }
      cover = true;
    }
    depth -= 1;
  }
}

UIGroup::UIFormInfo* UIGroup::GetUIFormInfo(IUIForm* uiForm) const {
  if (!uiForm) throw std::runtime_error("UI form is invalid.");
  for (UIFormInfo* info : _uiFormInfos)
    if (info->UIForm == uiForm) return info;
  return nullptr;
}

}  // namespace UI::Framework
