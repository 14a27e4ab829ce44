/*
 * Builds the list of findings for a table and the text line for each. A first pass parses every
 * row's schedule, because whether a row is hidden depends on the other rows; a second pass
 * collects the texts of each switched-on row and turns them into findings.
 */
#include "engine/TableCheck.h"

#include <optional>

#include "engine/RecordCheck.h"
#include "engine/ScheduleCheck.h"
#include "scheduler/Schedule.h"

namespace zelvaret {

std::vector<Finding> checkTable(const EventTable& table, RecordFacts& facts, std::int64_t today) {
    std::vector<Schedule> schedules;
    schedules.reserve(static_cast<std::size_t>(table.rowCount()));
    // Switched-off rows are parsed too, so that an index in schedules and in hiding is the row
    // number.
    for (int row = 0; row < table.rowCount(); ++row)
        schedules.push_back(Schedule::parse(table.row(row)));
    const std::vector<int> hiding = findHidingRows(schedules, today);

    std::vector<Finding> findings;
    std::vector<std::string> texts;
    for (int row = 0; row < table.rowCount(); ++row) {
        const Schedule& schedule = schedules[static_cast<std::size_t>(row)];
        if (!schedule.enabled()) continue;
        texts.clear();
        // A row gets at most one schedule text: a fault of its own comes before being hidden. Row
        // 0 can hide others, hence the test for >= 0.
        if (std::optional<std::string> fault = scheduleFault(table.row(row), schedule, today)) {
            texts.push_back(std::move(*fault));
        } else if (const int lower = hiding[static_cast<std::size_t>(row)]; lower >= 0) {
            const std::string named = "#" + std::to_string(lower);
            std::string text = "hidden: " + named;
            text += " falls due in the same second on every day this record could run, so only ";
            text += named;
            text += " runs";
            texts.push_back(std::move(text));
        }
        checkRecordActions(table, row, facts, texts);
        for (std::string& text : texts) findings.push_back({row, std::move(text)});
    }
    return findings;
}

std::string findingLine(const EventTable& table, const Finding& finding) {
    std::string line = "#" + std::to_string(finding.row) + "  ";
    // For a row the table does not have, the line keeps only number and text, as in "#3  : text".
    if (table.validRow(finding.row)) {
        line += table.field(finding.row, field::Type);
        line += "  ";
        line += table.field(finding.row, field::Description);
    }
    return line + ": " + finding.text;
}

}  // namespace zelvaret
