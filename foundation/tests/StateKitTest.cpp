/*
 * Checks how a scene element keeps an enum value and a state machine in step. Setting a value on
 * the model looks up the state bound to it, asks the machine whether the transition is allowed,
 * and only then runs the old state's end, the new state's begin and the change event. The test
 * states write their hooks to a shared journal, and the fixture adds "event" to the same list, so
 * one comparison proves the order. The last test replaces stored states while the machine is using
 * them.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "foundation/elements/GenericSceneElement.h"

using namespace Dox44::SElement;
using namespace Dox44::StateKit;

namespace KitStates {

enum class GameState { Null = 0, Standby = 1, Playing = 2, Win = 3, Lose = 4 };
inline std::string ToString(GameState s) {
  switch (s) {
    case GameState::Null: return "Null";
    case GameState::Standby: return "Standby";
    case GameState::Playing: return "Playing";
    case GameState::Win: return "Win";
    case GameState::Lose: return "Lose";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return "?";
}

class Game;
// Points at the running test's log. SetUp must set it before a state begins or ends, because the
// hooks write through it without a null check.
std::vector<std::string>* journal = nullptr;

struct Recording : SKState<Game> {
  void begin() override { journal->push_back("begin " + Name()); }
  void end() override { journal->push_back("end " + Name()); }
  // typeid of *this gives the dynamic type, so the one pair of hooks in the base journals the name
  // of the derived state, for example "begin Standby".
  std::string Name() const { return SKStateMachine<Game>::TypeName(typeid(*this)); }
};
struct Standby : Recording {};
struct Win : Recording {};
// Keeps what the machine answers from inside the hooks, since the next state is known only while a
// change is running.
struct Playing : Recording {
  bool sawNextWin = false;
  bool sawPreviousStandby = false;
  void begin() override {
    Recording::begin();
    sawPreviousStandby = _machine->isPreviouslyInState<Standby>();
  }
  void end() override {
    Recording::end();
    sawNextWin = _machine->isNextInState<Win>();
  }
};
// Leaves itself from reason, the hook that runs before update, so updates shows whether the
// machine still goes on to update a state it has just left.
struct Quitting : Recording {
  int updates = 0;
  void reason() override { _machine->changeNullState(); }
  void update(float) override { ++updates; }
};

// Three values get a state and three transitions are allowed. Lose is left unbound and Standby to
// Win is not listed, which gives the tests two different kinds of refusal.
class Game : public GenericSceneElement<Game, GameState> {
 public:
  void OnInit(std::any) override {
    AddState<Standby>(GameState::Standby);
    AddState<Playing>(GameState::Playing);
    AddState<Win>(GameState::Win);
    AddStateTransition<Standby, Playing>();
    AddStateTransition<Playing, Win>();
    AddStateTransition<Win, Playing>();
  }
};

}  // namespace KitStates

namespace {

using namespace KitStates;

class StateKitTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    journal = &log;
    game = world.CreateWith<Game>("game");
    // The state log puts this ID in brackets, as in "[game] changes from None to Standby".
    game->ID = "game";
    game->Init(std::any());
    game->StateModel().OnStateChange += [this](GameState from, GameState to) {
      changes.emplace_back(from, to);
      log.push_back("event");
    };
  }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
  std::vector<std::pair<GameState, GameState>> changes;
  Game* game = nullptr;
};

TEST_F(StateKitTest, WhitelistSequence) {
  auto& model = game->StateModel();
  // The step from Null to Standby needs no listed transition, as no state is current yet. The
  // other three steps follow the whitelist.
  for (auto s : {GameState::Standby, GameState::Playing, GameState::Win, GameState::Playing}) {
    model.SetCurrentState(s);
    EXPECT_EQ(model.CurrentState(), s);
  }
  EXPECT_TRUE(game->StateMachine().isInState<Playing>());
  // Within a change the old state ends before the new one begins, and the event comes last, when
  // both the value and the state are already new.
  EXPECT_EQ(log, (std::vector<std::string>{"begin Standby", "event", "end Standby", "begin Playing", "event",
                                           "end Playing", "begin Win", "event", "end Win", "begin Playing", "event"}));
  EXPECT_EQ(changes.back(), std::make_pair(GameState::Win, GameState::Playing));
  EXPECT_EQ(model.PreviousState, GameState::Win);
}

TEST_F(StateKitTest, RefusedChangeKeepsValueAndRaisesNothing) {
  auto& model = game->StateModel();
  model.SetCurrentState(GameState::Standby);
  // The allowed change to Standby has filled both lists; emptied here, they can only show what the
  // refused changes add.
  changes.clear();
  log.clear();
  model.SetCurrentState(GameState::Win);  // no Standby -> Win transition
  EXPECT_EQ(model.CurrentState(), GameState::Standby);
  EXPECT_EQ(model.PreviousState, GameState::Null);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "StateMachine not`t have transition from Standby to Win"));

  model.SetCurrentState(GameState::Lose);  // no state bound
  EXPECT_EQ(model.CurrentState(), GameState::Standby);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                   "Failed to change state to [Lose] because it's not added in StateMachine."));
  EXPECT_TRUE(game->StateMachine().isInState<Standby>());
}

TEST_F(StateKitTest, EqualValueChangesNothing) {
  // Null is the value the model starts with, so this is no change. No error for an unbound value
  // is needed and no state is entered.
  game->StateModel().SetCurrentState(GameState::Null);  // the first zero too
  EXPECT_EQ(game->StateMachine().currentState(), nullptr);
  EXPECT_TRUE(changes.empty());
}

TEST_F(StateKitTest, EndSeesNextAndBeginSeesPrevious) {
  auto& model = game->StateModel();
  model.SetCurrentState(GameState::Standby);
  model.SetCurrentState(GameState::Playing);
  auto* playing = game->StateMachine().getState<Playing>();
  EXPECT_TRUE(playing->sawPreviousStandby);
  model.SetCurrentState(GameState::Win);
  EXPECT_TRUE(playing->sawNextWin);
  // The next state is set only for the length of a change and is null again afterwards.
  EXPECT_EQ(game->StateMachine().nextState, nullptr);
}

TEST_F(StateKitTest, RevertIgnoresTheWhitelist) {
  auto& machine = game->StateMachine();
  int changed = 0;
  machine.onStateChanged += [&] { ++changed; };
  EXPECT_EQ(machine.revertToPreviousState(), nullptr);  // nothing to go back to
  machine.changeState<Standby>();
  machine.changeState<Playing>();
  // Playing to Standby is not in the whitelist, yet going back is allowed. It counts as a change
  // like the others: two calls of changeState and this one make three, and the revert without a
  // previous state adds none.
  auto* back = machine.revertToPreviousState();
  EXPECT_TRUE(machine.isInState<Standby>());
  EXPECT_EQ(back, machine.currentState());
  EXPECT_TRUE(machine.isPreviouslyInState<Playing>());
  EXPECT_EQ(changed, 3);
}

TEST_F(StateKitTest, ChangeNullStateInsideReasonSkipsUpdate) {
  // A machine of its own, apart from the element's. Its constructor enters the given state at
  // once, as the journal shows before any update.
  SKStateMachine<Game> machine(game, std::make_unique<Quitting>());
  auto* q = machine.getState<Quitting>();
  EXPECT_EQ(log, (std::vector<std::string>{"begin Quitting"}));
  machine.update(0.1f);
  EXPECT_EQ(machine.currentState(), nullptr);
  // q can still be read: leaving a state for none does not remove it from the machine.
  EXPECT_EQ(q->updates, 0);
  EXPECT_TRUE(machine.isPreviouslyInState<Quitting>());
  machine.update(0.1f);  // no state: nothing
  EXPECT_EQ(q->updates, 0);
}

TEST_F(StateKitTest, PrintStateLogNamesBothStates) {
  game->PrintStateLog = true;
  game->StateModel().SetCurrentState(GameState::Standby);
  game->StateModel().SetCurrentState(GameState::Playing);
  EXPECT_TRUE(world.log().Contains("[game] changes from None to Standby"));
  EXPECT_TRUE(world.log().Contains("[game] changes from Standby to Playing"));
}

TEST_F(StateKitTest, BindingOneValueTwiceIsAnError) {
  // OnInit has already bound Win, and a value can have only one binding.
  EXPECT_THROW(game->AddState<Win>(GameState::Win), std::logic_error);
}

}  // namespace

namespace {

using namespace KitStates;

// Replacing a state that is bound, current or previous must not leave the machine or the bindings
// pointing at freed memory; a second value bound to a state of the same type enters the stored one.
TEST_F(StateKitTest, ReplacedStatesStayUsable) {
  game->StateModel().SetCurrentState(GameState::Standby);
  game->StateModel().SetCurrentState(GameState::Playing);
  // Standby is now the previous state, Playing the current one; both get replaced.
  auto* newStandby = game->StateMachine().addState<Standby>();
  auto* newPlaying = game->StateMachine().addState<Playing>();
  game->StateMachine().update(0.1f);  // runs the replaced current state's hooks
  EXPECT_EQ(game->StateMachine().getState<Playing>(), newPlaying);
  EXPECT_TRUE(game->StateMachine().isInState<Playing>());
  EXPECT_TRUE(game->StateMachine().isPreviouslyInState<Standby>());

  // Leaving the replaced current state, then entering a value whose bound state was replaced.
  game->StateModel().SetCurrentState(GameState::Win);
  EXPECT_EQ(game->StateModel().CurrentState(), GameState::Win);
  // Lose is a new value, so this does not throw as a repeated value would. The type is already
  // stored, so its object is replaced while Playing is the machine's previous state.
  game->AddState<Playing>(GameState::Lose);  // a second value bound to a Playing, replacing it again
  // The binding of the value Playing was made before both replacements and must lead to the object
  // stored now.
  game->StateModel().SetCurrentState(GameState::Playing);
  EXPECT_EQ(game->StateModel().CurrentState(), GameState::Playing);
  EXPECT_NE(game->StateMachine().currentState(), newStandby);
  // The previous state is Win, which was never replaced, so going back must enter it again.
  game->StateMachine().revertToPreviousState();
  EXPECT_TRUE(game->StateMachine().isInState<Win>());
}

}  // namespace
