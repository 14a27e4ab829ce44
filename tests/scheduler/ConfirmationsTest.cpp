/*
 * Checks the wording of the question asked before a scheduled record runs, and the two decisions
 * around it. The record's type picks the event, task or list text, or none at all, and a separate
 * flag in the record says whether to ask. These are plain functions of one record, so the tests
 * change single fields and call them again.
 */
#include <gtest/gtest.h>

#include "TestRecords.h"
#include "scheduler/Confirmations.h"

namespace zelvaret {
namespace {

TEST(Confirmations, TextsOfEachKind) {
    EventRecord r = test::byDay("7*-01001", "09", "00", "00");
    r[field::Description] = "Backup";
    r[field::ProgramFile] = "backup.sh";
    r[field::TaskArgument] = "Shut Down";
    r[field::TargetWindow] = "Untitled - Editor";

    EXPECT_EQ(eventConfirmationText(r),
              "Zelvaret is scheduled to run \nEvent : Backup\nProgr : backup.sh\n\nIs this OK?");
    EXPECT_EQ(listConfirmationText(r),
              "Zelvaret is scheduled to run \nList : Backup\n\nIs this OK?");

    struct TaskCase {
        const char* function;
        const char* extra;
    };
    // ExitWin, in any letter case, shows the task argument. The other functions here, including an
    // empty one, show the target window instead.
    for (const TaskCase& c : std::vector<TaskCase>{{"ExitWin", "Function : Shut Down"},
                                                   {"exitwin", "Function : Shut Down"},
                                                   {"RunCPLA", "Send Keys to Untitled - Editor"},
                                                   {"SendKeys", "Send Keys to Untitled - Editor"},
                                                   {"", "Send Keys to Untitled - Editor"}}) {
        r[field::TaskFunction] = c.function;
        EXPECT_EQ(taskConfirmationText(r),
                  std::string("Zelvaret is scheduled to run \nTask : Backup\n") + c.extra +
                      "\n\nIs this OK?")
            << c.function;
    }
}

TEST(Confirmations, ChosenByTypeInAnyLetterCase) {
    EventRecord r{};
    r[field::Description] = "x";
    for (const char* type : {"Event", "event", "Task", "TASK", "Multi", "mULTI"}) {
        r[field::Type] = type;
        EXPECT_TRUE(confirmationTextFor(r).has_value()) << type;
    }
    // The whole word has to match: "Events" gets no text although it starts with "Event".
    for (const char* type : {"Alarm", "", "Events"}) {
        r[field::Type] = type;
        EXPECT_FALSE(confirmationTextFor(r).has_value()) << type;
    }
    r[field::Type] = "multi";
    // A Multi record is worded as a list.
    EXPECT_EQ(*confirmationTextFor(r), listConfirmationText(r));
    for (const char* ask : {"T", "t"}) {
        r[field::AskFirst] = ask;
        EXPECT_TRUE(wantsConfirmation(r));
    }
    // The flag is the single letter T in either case; the word "True" does not count.
    for (const char* ask : {"F", "", "True"}) {
        r[field::AskFirst] = ask;
        EXPECT_FALSE(wantsConfirmation(r));
    }
}

}  // namespace
}  // namespace zelvaret
