#pragma once
// The parental gate in front of the hub's grown-up panels: a one-digit addition with one right answer
// among distinct numbers 0..20 on the answer buttons. A right answer hides the gate and shows the target.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace orvo::shell {

class MathQuiz : public engine::Behaviour {
 public:
  static constexpr int MaxAddend = 9;
  static constexpr int MaxSum = 10;
  static constexpr int MaxWrongAnswer = 20;
  // Distinct numbers 0..20 exist for at most this many buttons.
  static constexpr int MaxAnswerButtons = MaxWrongAnswer + 1;

  engine::Ref<engine::ui::Text> questionText;
  // Each button shows its number in a child text.
  std::vector<engine::Ref<engine::ui::Button>> answerButtons;
  std::function<void(engine::SceneObject*)> onCorrectAnswered;
  engine::Ref<engine::SceneObject> targetToShow;
  int correctAnswer = 0;

  bool IsCorrect() const { return isCorrect_; }
  void SetTarget(engine::SceneObject* target) { targetToShow = target; }

  // Every showing starts unanswered with a fresh question.
  void OnEnable() override;
  void GenerateNewQuestion();
  void OnAnswerClicked(int selected);
  void OnCloseButtonClicked();

 private:
  bool isCorrect_ = false;
  bool warnedAboutButtons_ = false;
};

}  // namespace orvo::shell
