#pragma once
// The generic dialog page: a message with an optional title and one or two buttons. The button
// callbacks decide whether the dialog closes: true (or no callback) closes it, false keeps it open.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/ui/forms/UIFormLogic.h"

namespace engine::ui {
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace UI::Framework {

class UISwitcher;
class PopupDialog;

struct PopupDialogButtonData {
  using BtnClickCb = std::function<bool(PopupDialog&)>;
  PopupDialogButtonData() = default;
  // Without a label the dialog shows its default one.
  explicit PopupDialogButtonData(BtnClickCb event) : Event(std::move(event)) {}
  PopupDialogButtonData(BtnClickCb event, std::string label)
      : Label(std::move(label)), HasLabel(true), Event(std::move(event)) {}
  std::string Label;
  bool HasLabel = false;
  BtnClickCb Event;
};

struct PopupDialogData {
  PopupDialogData() = default;
  PopupDialogData(std::string title, std::string text, std::optional<PopupDialogButtonData> ok,
                  std::optional<PopupDialogButtonData> cancel)
      : Title(std::move(title)), Text(std::move(text)), BtnOkData(std::move(ok)), BtnCancelData(std::move(cancel)) {}
  PopupDialogData(std::string text, std::optional<PopupDialogButtonData> ok, std::optional<PopupDialogButtonData> cancel)
      : PopupDialogData(std::string(), std::move(text), std::move(ok), std::move(cancel)) {}
  std::string Title;  // empty: no title
  std::string Text;
  std::optional<PopupDialogButtonData> BtnOkData;
  std::optional<PopupDialogButtonData> BtnCancelData;  // present: a second button
};

class PopupDialog : public UIFormLogic {
 public:
  using BtnClickCb = PopupDialogButtonData::BtnClickCb;
  static constexpr const char* DefaultOkLabel = "确认";
  static constexpr const char* DefaultCancelLabel = "取消";

  engine::Ref<engine::ui::Text> lblTitle;
  engine::Ref<engine::ui::Text> dialogTitleInfo;
  engine::Ref<engine::ui::Text> dialogNoTitleInfo;
  engine::Ref<UISwitcher> dialogSwitcher;
  engine::Ref<UISwitcher> buttonSwitcher;
  engine::Ref<engine::ui::Text> btnWithTitleOkLabel;
  engine::Ref<engine::ui::Text> btnNoTitleSingleOkLabel;
  engine::Ref<engine::ui::Text> btnNoTitleOkLabel;
  engine::Ref<engine::ui::Text> btnNoTitleCancelLabel;
  std::vector<engine::Ref<engine::ui::ScrollRect>> resetScroll;

  bool HasTitle() const { return hasTitle_; }
  bool HasMultipleButton() const { return hasMultipleButton_; }
  engine::ui::Text* BtnOkLabel() const;
  engine::ui::Text* BtnCancelLabel() const;
  size_t OkHandlerCount() const { return onBtnOkEvent_.size(); }
  size_t CancelHandlerCount() const { return onBtnCancelEvent_.size(); }

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnBtnOkClick();
  void OnBtnCancelClick();

 private:
  void Click(const std::vector<BtnClickCb>& handlers);

  std::vector<BtnClickCb> onBtnOkEvent_;
  std::vector<BtnClickCb> onBtnCancelEvent_;
  bool hasTitle_ = false;
  bool hasMultipleButton_ = false;
};

}  // namespace UI::Framework
