/*
 * Runs an addition quiz that reveals a target once it is answered correctly. Enabling the object
 * draws a question, spreads the sum and distinct wrong numbers over the buttons and gives each a
 * listener carrying its number. A wrong click draws a new question; a right one hides the quiz and
 * reports the target through onCorrectAnswered.
 */
#include "shell/pages/MathQuiz.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace orvo::shell {

void MathQuiz::OnEnable() {
  isCorrect_ = false;
  GenerateNewQuestion();
}

void MathQuiz::GenerateNewQuestion() {
  const int a = engine::Random::Range(0, MaxAddend + 1);
  // The upper end of Range is exclusive, hence the + 1. The limit for b depends on a, so the sum
  // never exceeds MaxSum: a = 7 leaves b between 0 and MaxSum - 7.
  const int b = engine::Random::Range(0, MaxSum - a + 1);
  correctAnswer = a + b;
  const std::string question = std::to_string(a) + "+" + std::to_string(b) + "=?";
  if (auto* text = questionText.get()) text->text = question;
  engine::Log::Info("[gate] " + question);

  // More buttons than distinct numbers is a template fault: the extra buttons stay hidden.
  const int count = static_cast<int>(answerButtons.size());
  const int used = std::min(count, MaxAnswerButtons);
  if (count > MaxAnswerButtons && !warnedAboutButtons_) {
    warnedAboutButtons_ = true;
    engine::Log::Error("MathQuiz: the template has " + std::to_string(count) + " answer buttons, at most " +
                       std::to_string(MaxAnswerButtons) + " can show distinct numbers; the rest stay hidden");
  }
  for (int i = used; i < count; ++i)
    if (auto* extra = answerButtons[static_cast<size_t>(i)].get()) extra->object().SetActive(false);
  // Without buttons there is nothing to place, and the draw below would have an empty range.
  if (used == 0) return;

  // The wrong numbers are drawn without replacement from 0..20 less the sum, so the draw always ends.
  std::vector<int> wrong;
  for (int n = 0; n <= MaxWrongAnswer; ++n)
    if (n != correctAnswer) wrong.push_back(n);
  const int right = engine::Random::Range(0, used);
  engine::Ref<MathQuiz> self(this);
  for (int i = 0; i < used; ++i) {
    int number = correctAnswer;
    if (i != right) {
      const int pick = engine::Random::Range(0, static_cast<int>(wrong.size()));
      number = wrong[static_cast<size_t>(pick)];
      // The last entry fills the gap and the list shrinks by one, so no number is drawn twice:
      // picking index 1 of 0, 1, 2, 3 leaves 0, 3, 2.
      wrong[static_cast<size_t>(pick)] = wrong.back();
      wrong.pop_back();
    }
    engine::ui::Button* button = answerButtons[static_cast<size_t>(i)].get();
    if (!button) continue;
    if (auto* label = button->object().GetComponentInChildren<engine::ui::Text>(true)) label->text = std::to_string(number);
    // The same buttons serve every question. Without this, listeners from earlier questions would
    // also fire and submit their old numbers.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, number] {
      if (self) self->OnAnswerClicked(number);
    });
  }
}

void MathQuiz::OnAnswerClicked(int selected) {
  if (selected != correctAnswer) {
    engine::Log::Info("❌ 答错了！");
    GenerateNewQuestion();
    return;
  }
  engine::Log::Info("✅ 答对了！");
  // Set before the object is hidden, so code that runs on deactivation already sees the quiz as
  // solved.
  isCorrect_ = true;
  object().SetActive(false);
  // The callback runs only when there is a target to hand over; otherwise the quiz just closes.
  if (engine::SceneObject* target = targetToShow.get())
    if (onCorrectAnswered) onCorrectAnswered(target);
}

// Closing hides the quiz without calling onCorrectAnswered, so the target is not reported; the
// next enable starts with a fresh question.
void MathQuiz::OnCloseButtonClicked() {
  engine::Log::Info("[gate] closed");
  object().SetActive(false);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::MathQuiz, "MathQuiz") {
  using orvo::shell::MathQuiz;
  t.Base<engine::Behaviour>();
  t.Field("questionText", &MathQuiz::questionText);
  t.Field("answerButtons", &MathQuiz::answerButtons);
  t.Field("targetToShow", &MathQuiz::targetToShow);
  t.Method("OnCloseButtonClicked", &MathQuiz::OnCloseButtonClicked);
}
