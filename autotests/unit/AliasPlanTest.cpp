// What defining an alias may do with the name's current definitions: define
// a free name, leave its own, undo what older versions stacked, and never
// take a name another device holds.
#include "AliasPlan.h"
#include "TestRows.h"

#include <gtest/gtest.h>

namespace {

using px9test::PrintTo;

struct PlanRow {
    std::string name;
    std::vector<std::string> targets;  // newest first
    int ownToRemove;
    bool define;
    std::string holder;
};

class AliasPlanTable : public testing::TestWithParam<PlanRow> {};

TEST_P(AliasPlanTable, DefinesOnlyAFreeNameAndNeverStacks)
{
    const PlanRow& row = GetParam();
    const AliasPlan plan = planAlias(row.targets, "\\Device\\Serial2");
    EXPECT_EQ(plan.ownToRemove, row.ownToRemove);
    EXPECT_EQ(plan.define, row.define);
    EXPECT_EQ(plan.holder, row.holder);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AliasPlanTable,
    testing::Values(PlanRow{"Free", {}, 0, true, ""},
                    PlanRow{"AlreadyItsOwn", {"\\Device\\Serial2"}, 0, false, ""},
                    PlanRow{"ItsOwnInAnotherCase", {"\\DEVICE\\serial2"}, 0, false, ""},
                    PlanRow{"TakenByAUsbAdapter", {"\\Device\\VCP0"}, 0, false, "\\Device\\VCP0"},
                    PlanRow{"TakenByAnotherSerialPort", {"\\Device\\Serial3"}, 0, false, "\\Device\\Serial3"},
                    PlanRow{"StackedByAnOlderVersion",
                            {"\\Device\\Serial2", "\\Device\\Serial2", "\\Device\\Serial2"}, 2, false, ""},
                    PlanRow{"OlderVersionHidAnAdapter",
                            {"\\Device\\Serial2", "\\Device\\Serial2", "\\Device\\VCP0"}, 2, false, "\\Device\\VCP0"},
                    PlanRow{"AnotherProgramStackedOverIt", {"\\Device\\VCP0", "\\Device\\Serial2"}, 0, false,
                            "\\Device\\VCP0"}),
    px9test::rowName);

} // namespace
