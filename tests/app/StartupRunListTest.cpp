// The "/R" run list: each record by its type, the confirmations, the pause
// after every entry and a number that names no row.
#include <gtest/gtest.h>

#include "app/StartupRunList.h"
#include "core/EventRecord.h"
#include "support/ScriptedHost.h"

namespace zelvaret {
namespace {

using testing::ScriptedHost;

// Never waits; it only counts how often the list lets pending events through.
class NullPump : public EventPump {
  public:
    int processed = 0;
    void processPendingEvents() override { ++processed; }
    void waitForEvents(int) override {}
};

// Notes the runners in the order they are called. They take no arguments, so the row can only
// reach them through state.runRow, which has to be set before each call.
class NotingRunners : public RecordRunners {
  public:
    explicit NotingRunners(const AppState& state) : state_(state) {}
    std::vector<std::string> runs;  // runner and row, "event 0"
    void runEvent() override { note("event"); }
    void runTask() override { note("task"); }
    void runMulti() override { note("multi"); }

  private:
    void note(const std::string& runner) {
        // Has to be checked during the run, because the flag is down again once the list has
        // ended.
        EXPECT_TRUE(state_.editInProgress) << "no due check while the list runs";
        runs.push_back(runner + " " + std::to_string(state_.runRow));
    }
    const AppState& state_;
};

// Fields not set here stay empty. The ask flag is stored as the text "T" or "F".
EventRecord record(const std::string& type, bool ask, const std::string& description = "Rec") {
    EventRecord r{};
    r[field::Description] = description;
    r[field::Type] = type;
    r[field::AskFirst] = ask ? "T" : "F";
    return r;
}

// Bundles everything runStartupList() needs. The wait is replaced by a function that notes the
// seconds, so the tests take no real time.
struct RunListFixture : ::testing::Test {
    Status run(std::vector<std::string> list) {
        // Replaces the list of an earlier run, so one test can call run() more than once.
        state.runList = std::move(list);
        return runStartupList(
            {state, host, runners, pump, [this](double s) { waits.push_back(s); }});
    }
    // Declared before runners, which keep a reference to it, and so destroyed after them.
    AppState state;
    ScriptedHost host;
    NullPump pump;
    NotingRunners runners{state};
    std::vector<double> waits;
};

TEST_F(RunListFixture, RunsEachRecordByItsTypeWithASecondAfterEach) {
    // List numbers count from 1 and rows from 0: "3" is row 2. The types are spelled in mixed case
    // on purpose, since "alarm" and "TASK" have to match as well.
    state.table.replaceAll({record("Event", false), record("alarm", false), record("TASK", false),
                            record("Multi", false), record("Other", false)});
    EXPECT_TRUE(run({"1", "2", "3", "4", "5"}).ok());
    EXPECT_EQ(runners.runs, (std::vector<std::string>{"event 0", "task 2", "multi 3"}));
    EXPECT_EQ(host.alarmsShown, std::vector<int>{1});
    // The row stays noted in the state after the list has ended.
    EXPECT_EQ(state.alarmRow, 1);
    EXPECT_TRUE(host.questions.empty()) << "nothing asks without \"T\"; alarms never do";
    EXPECT_EQ(waits, std::vector<double>(5, 1.0)) << "also after the unknown type";
    EXPECT_EQ(pump.processed, 5);
    EXPECT_FALSE(state.editInProgress);
}

TEST_F(RunListFixture, AConfirmationRunsTheRecordOnlyOnYes) {
    state.table.replaceAll({record("Event", true, "Backup"), record("Task", true),
                            record("Multi", true), record("Alarm", true)});
    // Used up in order: No for the Event, Yes for the Task and the Multi. The Alarm needs none.
    host.answers = {false, true, true};
    EXPECT_TRUE(run({"1", "2", "3", "4"}).ok());
    EXPECT_EQ(runners.runs, (std::vector<std::string>{"task 1", "multi 2"}));
    ASSERT_EQ(host.questions.size(), 3u) << "the Alarm is not asked about";
    EXPECT_EQ(host.questions[0].title, "Zelvaret");
    EXPECT_NE(host.questions[0].text.find("Event : Backup"), std::string::npos)
        << host.questions[0].text;
    // No is the default, so a careless Enter does not run the record.
    EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::No);
    EXPECT_EQ(waits.size(), 4u) << "a declined record still waits its second";
}

TEST_F(RunListFixture, EntriesAreReadAsTheCommandLineJudgedThem) {
    // "1e1" passed the command line's numeric test as ten; " 2.6 " as three.
    std::vector<EventRecord> rows(10, record("Event", false));
    // Ten rows, so that the number ten names the last one, row 9. 2.6 is rounded to 3 and gives
    // row 2; cutting off the fraction would give row 1.
    state.table.replaceAll(rows);
    EXPECT_TRUE(run({"1e1", " 2.6 "}).ok());
    EXPECT_EQ(runners.runs, (std::vector<std::string>{"event 9", "event 2"}));
}

TEST_F(RunListFixture, ANumberThatNamesNoRowStopsTheList) {
    state.table.replaceAll({record("Event", false), record("Task", false)});
    // "2" runs row 1, "7" is beyond the two rows and stops the list, and so "1" is not reached.
    const Status ran = run({"2", "7", "1"});
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().number, 9);
    EXPECT_EQ(runners.runs, std::vector<std::string>{"task 1"});
    EXPECT_FALSE(run({"0"}).ok()) << "record numbers count from 1";
    // The flag comes down on the failing path too; left up, it would go on holding back the due
    // check.
    EXPECT_FALSE(state.editInProgress);
}

}  // namespace
}  // namespace zelvaret
