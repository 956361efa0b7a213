// The developer terminal: command parsing and running, help, the bounded buffer with its counters, the
// window as the recording painter saw it, and the 3 x 3 unlock grid driven by scripted taps.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/imgui/ImGuiLayer.h"
#include "engine/testing/TestWorld.h"
#include "services/terminal/CommandHelper.h"
#include "services/terminal/CommandHistory.h"
#include "services/terminal/CommandLog.h"
#include "services/terminal/TerminalModule.h"
#include "services/terminal/TerminalVerify.h"

namespace Dox44::Terminal {
namespace {

// What the test commands were called with.
struct Calls {
  // Exercises the developer terminal from typed text to drawn window. A line goes to the shell,
  // which finds the command by its lower-case name, converts the arguments and calls it; output
  // and engine log messages land in a bounded buffer that the window lists. TerminalVerify opens
  // the terminal when the digits tapped on a grid match its code. Test commands append to this
  // static list to show what ran. It is cleared in set-up along with the shown log kinds and
  // height settings, which are static too.
  static inline std::vector<std::string> seen;
};
// The sum and the label share one entry, so a single comparison proves the conversion of both
// arguments and that the command ran once.
void CommandAdd(int a, int b) { Calls::seen.push_back("add " + std::to_string(a + b)); }
void Repeat(std::string word, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += word;
  Calls::seen.push_back(out);
}
void Quiet() { Calls::seen.push_back("quiet"); }

// The three texts of an entry are name, help and hint. Without a name the shell takes the
// function's and drops "Command", so CommandAdd becomes add and QuietCommand becomes quiet, while
// "Twice" replaces Repeat.
CommandType TestCommands() {
  return CommandType{"Tests", "Tests.Commands", [] {
                       return std::vector<CommandFunction>{
                           {{std::nullopt, "加法", "两个数"}, Method("CommandAdd", &CommandAdd, {ParameterSpec{"a"}, ParameterSpec{"b"}})},
                           {{"Twice", "重复", std::nullopt},
                            Method("Repeat", &Repeat, {ParameterSpec{"word"}, ParameterSpec{"times", CommandValue(2)}})},
                           {{std::nullopt, std::nullopt, std::nullopt}, Method("QuietCommand", &Quiet)},
                       };
                     }};
}

class TerminalTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // Messages, warnings and errors are left out here; the window's toggles or a test add them.
    CommandLog::ShowLogTypes = {TerminalLogType::Assert, TerminalLogType::Exception, TerminalLogType::Input,
                                TerminalLogType::ShellMessage};
    CommandHelper::flexibleType = FlexibleType::Short;
    CommandHelper::IsCanFlexible = false;
    engine::platform::Platform::Reset();
    Calls::seen.clear();
    auto* object = world.Create("Terminal");
    terminal = object->AddComponent<TerminalModule>();
    verify = object->AddComponent<TerminalVerify>();
    // One frame lets both components run before a test looks at them.
    world.Step();
  }
  void TearDown() override { engine::platform::Platform::Reset(); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& item : terminal->Buffer->GetLogItems()) out.push_back(item.Message);
    return out;
  }
  // Needs a buffer with at least one line.
  std::string LastMessage() const { return terminal->Buffer->GetLogItems().back().Message; }
  // Dereferenced without a check, so it needs a terminal that draws through the recording painter,
  // as in this fixture, where no ImGui layer is current.
  RecordingPainter& painter() { return *terminal->recorder(); }

  // Taps the cells of the digits, one tap (press, release) after another.
  void TapDigits(engine::InputInjector& in, const std::string& digits) {
    for (char d : digits) {
      // Digits count from 1 and cells from 0, by rows from the bottom on a 1920 x 1080 screen. The
      // digit 8 is cell 7, column 1 and row 2, and is tapped at its centre (960, 900).
      const int cell = d - '1';
      in.Tap({(static_cast<float>(cell % 3) + 0.5f) * 640.0f, (static_cast<float>(cell / 3) + 0.5f) * 360.0f});
    }
  }
  void Play(engine::InputInjector& in) {
    while (!in.Idle()) world.Step();
    // One frame more, so that the components react to the last injected event.
    world.Step();
  }

  TerminalModule* terminal = nullptr;
  TerminalVerify* verify = nullptr;
};

TEST_F(TerminalTest, CommandLinesParseAsTheShellSays) {
  terminal->Shell->RegisterCommands(TestCommands());
  struct Case {
    const char* line;
    std::optional<std::string> error;   // the shell's error text afterwards
    std::optional<std::string> called;  // what the command did
  };
  // Names match in any case and are echoed in lower case. Numbers must convert completely, so 2.5
  // is refused for an int instead of being cut to 2. A blank line runs nothing and reports
  // nothing.
  const Case cases[] = {
      {"ADD 2 3", std::nullopt, "add 5"},
      {"add  2   3", std::nullopt, "add 5"},  // repeated blanks are one separator
      {"add 2 3 9", std::nullopt, "add 5"},   // surplus arguments are ignored
      {"twice ab", std::nullopt, "abab"},     // an optional parameter takes its default
      {"Twice ab 3", std::nullopt, "ababab"},
      {"quiet", std::nullopt, "quiet"},       // "COMMAND" taken out of the function's name
      {"Nothing", "命令 nothing 没找到", std::nullopt},
      {"add 1", "此函数至少包含2个非可选参数，请使用help命令检查核对一下\n    -> 提示:两个数\t例:add Int32Int32", std::nullopt},
      {"add 1 x", "不能将类型 x 转换为 Int32", std::nullopt},
      {"add 1 2.5", "不能将类型 2.5 转换为 Int32", std::nullopt},
      {"twice ab many", "不能将类型 many 转换为 Int32", std::nullopt},
      {"   ", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Calls::seen.clear();
    terminal->Shell->RunCommand(c.line);
    // Compared after lines that succeed as well, which proves that an earlier error does not
    // survive into the next line.
    EXPECT_EQ(terminal->Shell->IssuedErrorMessage, c.error);
    if (c.called) {
      EXPECT_EQ(Calls::seen, std::vector<std::string>{*c.called});
    } else {
      EXPECT_TRUE(Calls::seen.empty());
    }
  }
}

TEST_F(TerminalTest, AnErrorBecomesAnErrorLineAfterTheInputLine) {
  // ExecuteCommand adds the typed line to the buffer and turns the shell's error into an error
  // line. RunCommand, used in the tests around it, does neither by itself.
  terminal->ExecuteCommand("Nothing here");
  const auto& items = terminal->Buffer->GetLogItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].LogType, TerminalLogType::Input);
  // The input line keeps the case as typed, unlike the name in the error.
  EXPECT_EQ(items[0].Message, "- > Nothing here");
  EXPECT_EQ(items[1].LogType, TerminalLogType::Error);
  EXPECT_EQ(items[1].Message, "- 错误: 命令 nothing 没找到");
  EXPECT_EQ(terminal->Buffer->ErrorNumber, 1);
  EXPECT_TRUE(terminal->IssuedError());
  // A line that succeeds clears the error state.
  terminal->ExecuteCommand("help close");
  EXPECT_FALSE(terminal->IssuedError());
}

TEST_F(TerminalTest, HelpListsEveryCommandOrExplainsOne) {
  terminal->Shell->RegisterCommands(TestCommands());
  terminal->Shell->RunCommand("help");
  // A copy, since the commands run below add more lines to the buffer.
  const std::vector<std::string> listed(Messages());
  // Commands are listed in order of registration, the built-in ones first. A command without help
  // text keeps its line, with nothing after the tab.
  EXPECT_EQ(listed, (std::vector<std::string>{"- close:\t关闭控制台", "- clear:\t清空控制台", "- help:\t显示命令帮助信息",
                                              "- add:\t加法", "- twice:\t重复", "- quiet:\t"}));
  struct Case {
    const char* line;
    std::string shown;
  };
  const Case cases[] = {
      {"HELP CLOSE", "- 关闭控制台"},
      {"help  close", "- 关闭控制台"},
      {"help quiet", "- 没有关于 quiet 的帮助信息"},
      // Help and hint; the buffer keeps each message on one line.
      {"help help", "- 显示命令帮助信息使用: \t例:help （可选参数）String"},
      {"help add", "- 加法使用: 两个数\t例:add Int32Int32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    terminal->Shell->RunCommand(c.line);
    EXPECT_FALSE(terminal->Shell->IssuedErrorMessage);
    EXPECT_EQ(LastMessage(), c.shown);
    EXPECT_EQ(terminal->Buffer->GetLogItems().back().LogType, TerminalLogType::ShellMessage);
  }
  terminal->Shell->RunCommand("help Missing");
  EXPECT_EQ(terminal->Shell->IssuedErrorMessage, "命令 missing 没找到");
  // The hint is generated from the parameter list and marks the optional argument. As that
  // argument may be missing, the minimum count is 0 and a bare "help" is valid.
  EXPECT_EQ(terminal->Shell->Find("help")->Hint, "\t例:help （可选参数）String");
  EXPECT_EQ(terminal->Shell->Find("help")->MinArgCount, 0);
}

TEST_F(TerminalTest, ASecondRegistrationOfANameIsRefusedUntilTheNextLine) {
  // Names are compared without case, so CLOSE collides with the built-in close and is refused.
  terminal->Shell->AddCommand("CLOSE", Method("Other", &Quiet), "x", std::nullopt);
  EXPECT_EQ(terminal->Shell->IssuedErrorMessage, "命令 close 已经存在了");
  EXPECT_EQ(terminal->Shell->GetCommandInfos().size(), 3u);
  terminal->Shell->RunCommand("close");
  EXPECT_FALSE(terminal->Shell->IssuedErrorMessage);
  // The refused function did not replace the first one: Quiet was not called and the built-in
  // command hid the window.
  EXPECT_TRUE(Calls::seen.empty());
  EXPECT_EQ(terminal->terminalState, TerminalState::Hide);
}

TEST_F(TerminalTest, ClearEmptiesTheBufferAndItsCounters) {
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  ASSERT_EQ(terminal->Buffer->WarnNumber, 1);
  // Run directly through the shell, so no input line is involved.
  terminal->Shell->RunCommand("clear");
  EXPECT_TRUE(terminal->Buffer->GetLogItems().empty());
  EXPECT_EQ(terminal->Buffer->LogNumber + terminal->Buffer->WarnNumber + terminal->Buffer->ErrorNumber, 0);
}

TEST(CommandLogTest, TheBufferKeepsTheNewest500AndTheCountersGoOn) {
  CommandLog log(500);
  // The 501st message pushes out the first, so the list begins with message 2.
  for (int i = 1; i <= 501; ++i) log.HandleLog("message " + std::to_string(i), TerminalLogType::Message, "");
  ASSERT_EQ(log.GetLogItems().size(), 500u);
  EXPECT_EQ(log.GetLogItems().front().Message, "- message 2");
  EXPECT_EQ(log.GetLogItems().back().Message, "- message 501");
  EXPECT_EQ(log.LogNumber, 501);
  for (int i = 0; i < 10; ++i) log.HandleLog("w", TerminalLogType::Warning, "");
  log.HandleLog("e", TerminalLogType::Error, "");
  log.HandleLog("> typed", TerminalLogType::Input, "");
  EXPECT_EQ(log.GetLogItems().size(), 500u);
  // Twelve more lines make 513 in all, of which the oldest 13 are gone. The counters do not shrink
  // with them.
  EXPECT_EQ(log.GetLogItems().front().Message, "- message 14");
  // An input line takes a place in the buffer but raises none of the three counters.
  EXPECT_EQ(log.LogNumber, 501);
  EXPECT_EQ(log.WarnNumber, 10);
  EXPECT_EQ(log.ErrorNumber, 1);
}

TEST_F(TerminalTest, EngineLogMessagesAreCapturedOnOneLineWithTheirKind) {
  // Drops whatever was logged during set-up, so the indexes below start at 0.
  terminal->Buffer->Clear();
  engine::Log::Write(engine::LogLevel::Info, "first\nsecond\n", "at Game.Update()");
  engine::Log::Warning("low battery");
  engine::Log::Error("no file");
  // A reference, not a copy: the last check sees the buffer as it is after the terminal was
  // switched off.
  const auto& items = terminal->Buffer->GetLogItems();
  ASSERT_EQ(items.size(), 3u);
  // Line breaks are removed without a blank in their place, the trailing one included.
  EXPECT_EQ(items[0].Message, "- firstsecond");
  EXPECT_EQ(items[0].StackTrace, "at Game.Update()");
  EXPECT_EQ(items[0].LogType, TerminalLogType::Message);
  EXPECT_EQ(items[1].LogType, TerminalLogType::Warning);
  EXPECT_EQ(items[2].LogType, TerminalLogType::Error);
  // Switched off, the terminal hears nothing more.
  terminal->SetEnabled(false);
  engine::Log::Info("unheard");
  EXPECT_EQ(items.size(), 3u);
}

// The unlock grid.
TEST_F(TerminalTest, TappingTheCodeOpensTheTerminalWithTheHelpList) {
  EXPECT_EQ(verify->TerminalPassword, 358172946);
  engine::InputInjector in;
  TapDigits(in, "358172946");
  Play(in);
  EXPECT_EQ(terminal->terminalState, TerminalState::Open);
  std::vector<std::string> help;
  // Filtered by kind, because other captured messages may share the buffer with the help lines.
  for (const auto& item : terminal->Buffer->GetLogItems())
    if (item.LogType == TerminalLogType::ShellMessage) help.push_back(item.Message);
  EXPECT_EQ(help, (std::vector<std::string>{"- close:\t关闭控制台", "- clear:\t清空控制台", "- help:\t显示命令帮助信息"}));
  const engine::Color green = CommandHelper::GetLogColor(TerminalLogType::ShellMessage);
  EXPECT_EQ(green.g, 1.0f);
  EXPECT_EQ(green.r + green.b, 0.0f);
  // Just the help lines are drawn, since ordinary messages are not among the kinds shown by the
  // fixture.
  const auto drawn = painter().ItemsOfKind("item");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].color.g, 1.0f);
}

TEST_F(TerminalTest, APauseOverThreeSecondsStartsTheEntryOver) {
  struct Case {
    int pauseFrames;
    bool opens;
  };
  // 1/30 s frames: 84 frames keep the pause under 3 s, 93 take it past.
  for (const Case& c : {Case{84, true}, Case{93, false}}) {
    SCOPED_TRACE(c.pauseFrames);
    // The first case leaves the terminal open, which would make the second one pass or fail for
    // the wrong reason.
    terminal->terminalState = TerminalState::Close;
    engine::InputInjector in;
    TapDigits(in, "358");
    // 84 frames are 2.8 s and 93 are 3.1 s. After the longer pause 358 is dropped, and the six
    // digits that follow cannot match the code.
    in.Wait(c.pauseFrames);
    TapDigits(in, "172946");
    Play(in);
    EXPECT_EQ(terminal->terminalState == TerminalState::Open, c.opens);
    // Holds for both cases: a matched entry is not kept, and a restarted one has at most the six
    // later digits.
    EXPECT_FALSE(verify->inputPassword() && verify->inputPassword()->size() > 6);
  }
}

TEST_F(TerminalTest, APressHeldOverThreeSecondsDropsTheEntry) {
  engine::InputInjector in;
  TapDigits(in, "3581");
  // The centre of the bottom left cell, digit 1.
  in.Press({320, 180});
  // 95 frames are about 3.2 s, past the limit of three seconds.
  in.Wait(95);
  in.Release({320, 180});
  Play(in);
  EXPECT_EQ(verify->inputPassword(), "1");  // the held press dropped 3581; its release counts anew
}

TEST_F(TerminalTest, ADigitBeyondTheCodesLengthDiscardsTheEntry) {
  engine::InputInjector in;
  TapDigits(in, "135817294");
  Play(in);
  // A wrong entry of full length is kept; reaching nine digits does not reject it.
  EXPECT_EQ(verify->inputPassword(), "135817294");
  // The ten digits 1358172946 end in the valid code, yet the terminal stays closed: the whole
  // entry is compared, not its last nine digits. The extra digit is discarded too and does not
  // begin a new entry.
  TapDigits(in, "6");
  Play(in);
  EXPECT_EQ(verify->inputPassword(), std::nullopt);
  EXPECT_EQ(terminal->terminalState, TerminalState::Close);
}

TEST_F(TerminalTest, CellsCountFromTheBottomLeftAndBordersCountZero) {
  struct Case {
    engine::Vec2 at;
    int cell;
  };
  // Cells are 640 x 360 with inner borders at x = 640 and 1280 and y = 360 and 720. (960, 540) is
  // column 1, row 1, so 3 + 1 + 1 = 5. A point exactly on a border, on the top edge or outside the
  // screen belongs to no cell and gives 0.
  const Case cases[] = {{{10, 10}, 1}, {{700, 10}, 2}, {{1900, 10}, 3}, {{10, 400}, 4}, {{960, 540}, 5},
                        {{10, 1000}, 7}, {{1900, 1070}, 9}, {{640, 100}, 0}, {{100, 360}, 0}, {{-5, 100}, 0},
                        {{100, 1080}, 0}, {{2000, 100}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(verify->CellAt(c.at), c.cell);
  }
}

TEST_F(TerminalTest, ACodeSetByTheSceneUnlocksInstead) {
  // Set after the component has started, so the code must be read when digits are tapped, not once
  // at the beginning. Its length sets the longest entry as well.
  verify->TerminalPassword = 951;
  engine::InputInjector in;
  TapDigits(in, "358172946");
  Play(in);
  EXPECT_EQ(terminal->terminalState, TerminalState::Close);
  world.RunFor(3.5);  // lets the wrong entry lapse
  TapDigits(in, "951");
  Play(in);
  EXPECT_EQ(terminal->terminalState, TerminalState::Open);
}

// The window.
TEST_F(TerminalTest, PressingALineSelectsItAndCopiesItsTextAndStackTrace) {
  terminal->terminalState = TerminalState::Open;
  // Warnings are not among the kinds set by the fixture, so the line would not be drawn without
  // this.
  CommandLog::SetShowLogType(true, TerminalLogType::Warning);
  engine::Log::Write(engine::LogLevel::Warning, "<b>slow</b> frame", "at Loop.Step()\nat Main()");
  world.Step();
  const auto items = painter().ItemsOfKind("item");
  ASSERT_EQ(items.size(), 1u);
  painter().Press(items[0].id);
  // A press on the painter is only queued; the window acts on it in its next frame.
  world.Step();
  // The copied text loses its rich text tags but keeps the "- " prefix, and the stack trace
  // follows on a new line.
  EXPECT_EQ(engine::platform::Platform::ClipboardText(), "- slow frame\nat Loop.Step()\nat Main()");
  ASSERT_TRUE(terminal->selectedLog());
  // The details are drawn by the frame after the selection.
  world.Step();
  const auto labels = painter().ItemsOfKind("label");
  ASSERT_EQ(labels.size(), 2u);
  // Unlike the clipboard text, the label keeps the tags of the message, inside the colour and bold
  // tags of the warning kind.
  EXPECT_EQ(labels[0].text, "<color=#ffeb04ff><b>- <b>slow</b> frame</b></color>");
  EXPECT_EQ(labels[1].text, "at Loop.Step()\nat Main()");
}

TEST_F(TerminalTest, TheWarningToggleHidesWarningsAtOnceAndKeepsTheCounter) {
  terminal->terminalState = TerminalState::Open;
  engine::Log::Warning("w1");
  engine::Log::Info("m1");
  world.Step(2);  // the first pass shows the toggles' kinds
  EXPECT_EQ(painter().ItemsOfKind("item").size(), 2u);
  painter().Press("warn");
  world.Step();
  // The first frame takes the press and the second draws the list without warnings.
  world.Step();
  const auto items = painter().ItemsOfKind("item");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "- m1");
  // The button text begins with the counter, which goes on counting a kind that is hidden.
  EXPECT_EQ(painter().Find("warn")->text.substr(0, 1), "1");
  EXPECT_FALSE(painter().Find("warn")->value);
  EXPECT_EQ(terminal->Buffer->WarnNumber, 1);
}

TEST_F(TerminalTest, TheWindowRunsTypedLinesAndWalksTheHistory) {
  terminal->terminalState = TerminalState::Open;
  world.Step();
  // Opening gives the command field the focus, so typing works without a click.
  EXPECT_TRUE(painter().focused(TerminalModule::kCommandField));
  painter().Type(TerminalModule::kCommandField, "help close");
  painter().Press("Enter");
  world.Step();
  EXPECT_EQ(LastMessage(), "- 关闭控制台");
  // The field is emptied after the line has run, ready for the next one.
  EXPECT_EQ(terminal->commandText(), "");
  painter().Type(TerminalModule::kCommandField, "clear");
  // A line feed character submits the line as the Enter key does.
  painter().PressLineFeed();
  world.Step();
  // The input line is added before the command runs, so clear removes its own line as well.
  EXPECT_TRUE(terminal->Buffer->GetLogItems().empty());
  // The history is separate from the buffer and survives clear. Its two entries are walked back to
  // the older one and forward again.
  painter().Press("previous");
  world.Step();
  EXPECT_EQ(terminal->commandText(), "clear");
  painter().Press("previous");
  world.Step();
  EXPECT_EQ(terminal->commandText(), "help close");
  painter().Press("next");
  world.Step();
  EXPECT_EQ(terminal->commandText(), "clear");
}

TEST_F(TerminalTest, QuitHidesTheWindowAndTheReopenButtonBringsItBack) {
  terminal->terminalState = TerminalState::Open;
  world.Step();
  ASSERT_NE(painter().Find("1"), nullptr);  // window number 1
  painter().Press("quit");
  world.Step();
  EXPECT_EQ(terminal->terminalState, TerminalState::Hide);
  world.Step();
  ASSERT_NE(painter().Find("hide"), nullptr);
  // A gap of 300 comes first and pushes the reopen button down from the top edge.
  EXPECT_EQ(painter().items().front().kind, "space");
  EXPECT_EQ(painter().items().front().height, 300);
  painter().Press("hide");
  world.Step();
  EXPECT_EQ(terminal->terminalState, TerminalState::Open);
  terminal->terminalState = TerminalState::Close;
  world.Step();
  // Closed draws nothing at all, while hidden still offers the button to reopen.
  EXPECT_TRUE(painter().items().empty());
}

TEST_F(TerminalTest, TheHeightButtonStepsTheWindowTowardsTheNextThird) {
  terminal->terminalState = TerminalState::Open;
  // A third of the 1080 high screen, the short size.
  EXPECT_EQ(terminal->terminalHeight(), 360);
  // Picks the next size, short to middle, and lets the window start moving; the height itself
  // changes in later frames.
  CommandHelper::SetTerminalHeight();
  world.Step();
  EXPECT_EQ(terminal->terminalHeight(), 380);
  // From 380 to 720 at 20 a frame takes 17 frames; the rest show that the window stays at its
  // target.
  world.Step(30);
  EXPECT_EQ(terminal->terminalHeight(), 720);
  EXPECT_FALSE(CommandHelper::IsCanFlexible);
  EXPECT_EQ(terminal->window().height, 720);
}

TEST(CommandHelperTest, HeightsStepAndStop) {
  int start = 100;
  bool going = true;
  // start is passed by reference and moves along: 100 becomes 120. The next call has only 10 left,
  // less than a step of 20, so it lands on 130 exactly and clears the flag.
  EXPECT_EQ(CommandHelper::CalculateHeight(start, 130, 20, going), 120);
  EXPECT_TRUE(going);
  EXPECT_EQ(CommandHelper::CalculateHeight(start, 130, 20, going), 130);
  EXPECT_FALSE(going);
  start = 130;
  going = true;
  // Downwards with a fractional step: 130 - 20.7 = 109.3, cut to 109.
  EXPECT_EQ(CommandHelper::CalculateHeight(start, 100, 20.7f, going), 109);
  CommandHelper::flexibleType = FlexibleType::Short;
  std::vector<FlexibleType> steps;
  for (int i = 0; i < 3; ++i) {
    CommandHelper::SetTerminalHeight();
    steps.push_back(CommandHelper::flexibleType);
  }
  EXPECT_EQ(steps, (std::vector<FlexibleType>{FlexibleType::Middle, FlexibleType::Long, FlexibleType::Short}));
  // Each SetTerminalHeight call lets the window move, and the flag is static, so it is switched
  // off for the tests that follow.
  CommandHelper::IsCanFlexible = false;
}

TEST(CommandHelperTest, TextHelpers) {
  struct Size {
    uint64_t bytes;
    const char* text;
  };
  // Below 1024 the count is shown whole; from there on it is divided by 1024 per unit and gets two
  // decimals, so 1536 is 1.50 KB. The last case needs the full 64 bits.
  for (const auto& c : {Size{0, "0 Bytes"}, Size{1023, "1023 Bytes"}, Size{1024, "1.00 KB"}, Size{1536, "1.50 KB"},
                        Size{1048576, "1.00 MB"}, Size{5368709120ULL, "5.00 GB"}, Size{1ULL << 40, "1.00 TB"},
                        Size{1ULL << 50, "1.00 PB"}, Size{3ULL << 60, "3.00 EB"}}) {
    EXPECT_EQ(CommandHelper::GetByteLengthString(c.bytes), c.text);
  }
  EXPECT_EQ(CommandHelper::RemoveRichText("<color=#ff0000>red</color> <b>a</b>"), "red a");
  // At least one character between the brackets: "<>" opens a tag that the next ">" closes.
  EXPECT_EQ(CommandHelper::RemoveRichText("1 <> 2 <b>3"), "1 3");
  // A tag does not reach across a line break, so these brackets are ordinary text.
  EXPECT_EQ(CommandHelper::RemoveRichText("a < b\n> c"), "a < b\n> c");
  // Arguments are picked by index, not by order, and doubled braces stand for single ones.
  EXPECT_EQ(CommandHelper::Format("{1}-{0} {{x}}", "a", "b"), "b-a {x}");
  EXPECT_THROW(CommandHelper::Format(nullptr, "a"), std::invalid_argument);
  // The cast selects the overload taking a list of arguments; a null list is refused like a null
  // format.
  EXPECT_THROW(CommandHelper::Format("{0}", static_cast<const std::vector<std::string>*>(nullptr)),
               std::invalid_argument);
}

TEST(CommandHistoryTest, WalksBackAndForth) {
  CommandHistory history;
  EXPECT_EQ(history.Previous(), "");
  EXPECT_EQ(history.Next(), "");
  history.Push("a");
  // Empty lines are not kept: walking back from b leads straight to a.
  history.Push("");
  history.Push("b");
  EXPECT_EQ(history.Previous(), "b");
  EXPECT_EQ(history.Previous(), "a");
  // Walking back stops at the oldest entry and repeats it.
  EXPECT_EQ(history.Previous(), "a");
  EXPECT_EQ(history.Next(), "b");
  // Going forward past the newest entry gives an empty line, and from there the next step back is
  // b again.
  EXPECT_EQ(history.Next(), "");
  EXPECT_EQ(history.Previous(), "b");
  history.Clear();
  EXPECT_EQ(history.Previous(), "");
}

}  // namespace
}  // namespace Dox44::Terminal

namespace Dox44::Terminal {
namespace {

bool HasWindow(const engine::render::ImGuiFrameRecord& record, const std::string& name) {
  return std::find(record.windows.begin(), record.windows.end(), name) != record.windows.end();
}

TEST(TerminalImGui, TheTerminalDrawsOnTheDeveloperLayerAndTakesTypedLines) {
  engine::testing::TestWorld world;
  engine::render::ImGuiLayer layer(engine::render::ImGuiLayer::Backend::Recording);
  ASSERT_TRUE(layer.Init());
  // Made current before the terminal is added, because the component is expected to draw with
  // ImGui from the moment it exists.
  engine::render::ImGuiLayer::SetCurrent(&layer);
  auto* object = world.Create("Terminal");
  auto* terminal = object->AddComponent<TerminalModule>();
  EXPECT_TRUE(terminal->drawsWithImGui());
  EXPECT_EQ(layer.drawerCount(), 1u);
  auto frame = [&] {
    // The world goes first, so the layer draws the state the terminal has reached in this frame.
    // The lambda returns a copy of the record, which stays valid when later frames are added.
    world.Step();
    layer.Frame(1920, 1080, 1 / 30.0f);
    return layer.records().back();
  };
  EXPECT_TRUE(frame().windows.empty());  // closed: nothing drawn
  terminal->terminalState = TerminalState::Open;
  const auto open = frame();
  // ImGui does not show text after ##, so the name serves as an identifier here.
  EXPECT_TRUE(HasWindow(open, "##Terminal1"));
  EXPECT_GT(open.vertices, 0);
  frame();  // the command field asks for the keyboard focus and has it from the next frame on
  frame();
  layer.AddText("help close");
  frame();
  EXPECT_EQ(terminal->commandText(), "help close");
  constexpr int kReturn = 40;  // SDL_SCANCODE_RETURN
  // Press and release each get their own frame, so that ImGui sees the key go down before it goes
  // up.
  layer.AddKey(kReturn, true);
  frame();
  layer.AddKey(kReturn, false);
  frame();
  ASSERT_FALSE(terminal->Buffer->GetLogItems().empty());
  EXPECT_EQ(terminal->Buffer->GetLogItems().back().Message, "- 关闭控制台");
  terminal->terminalState = TerminalState::Hide;
  EXPECT_TRUE(HasWindow(frame(), "##TerminalButtons"));
  // The layer was declared after the world and is destroyed before it. Destroying the terminal
  // here removes its drawer while the layer still exists.
  engine::SceneObject::DestroyImmediate(object);
  EXPECT_EQ(layer.drawerCount(), 0u);
  // The layer is a local variable, so the static pointer must not outlast this test.
  engine::render::ImGuiLayer::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Dox44::Terminal
