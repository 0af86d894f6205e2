/*
 * Checks how many processors the process may use, given its affinity count, the text that names
 * its cgroup and the folder with the cgroup tree. Quotas come from cpu.max files in the process's
 * group and in the groups above it, and the smallest limit wins. The input is made up here, so the
 * machine's own limits don't matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/process/ProcessorCount.h"
#include "support/TestSupport.h"

namespace {

using platform::ProcessorsAllowedBy;
using platform::UsableProcessorCount;

// The text holds quota and period: 150000 / 100000 is 1.5 and gives 2.
TEST(ProcessorCount, AQuotaAllowsItsShareOfProcessorsRoundedUp) {
    EXPECT_EQ(ProcessorsAllowedBy("200000 100000\n"), 2);
    EXPECT_EQ(ProcessorsAllowedBy("150000 100000\n"), 2);
    EXPECT_EQ(ProcessorsAllowedBy("50000 100000\n"), 1);
    EXPECT_EQ(ProcessorsAllowedBy("max 100000\n"), std::nullopt);
    for (const char* unreadable : {"", "100000", "0 100000", "-5 100000", "1 x", "1e5 100000"}) {
        EXPECT_EQ(ProcessorsAllowedBy(unreadable), std::nullopt) << unreadable;
    }
}

// A cgroup v2 tree in a folder: the process's group is /outer/inner.
class FakeCgroups : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_root.Path() / "outer/inner"); }

    void SetQuota(const char* group, const char* text) {
        // An empty group name means the root's own cpu.max. The temporary stream closes at the end
        // of the statement, so the text is written before Count() reads it.
        std::ofstream(m_root.Path() / group / "cpu.max") << text;
    }
    int Count(int affinity) {
        // The 0:: line names the v2 group; the v1 line before it must be passed over.
        return UsableProcessorCount(affinity, "1:cpu:/\n0::/outer/inner\n", m_root.Path());
    }

    testsupport::TempDir m_root;
};

TEST_F(FakeCgroups, WithoutAQuotaTheAffinityMaskCounts) {
    EXPECT_EQ(Count(15), 15);
    SetQuota("outer/inner", "max 100000\n");
    EXPECT_EQ(Count(15), 15);
    EXPECT_EQ(Count(0), 1);
}

TEST_F(FakeCgroups, TheSmallestQuotaOnTheWayToTheRootCounts) {
    SetQuota("outer/inner", "800000 100000\n");
    EXPECT_EQ(Count(15), 8);
    SetQuota("outer", "300000 100000\n");
    EXPECT_EQ(Count(15), 3);
    SetQuota("", "100000 100000\n");
    EXPECT_EQ(Count(15), 1);
}

TEST_F(FakeCgroups, AQuotaAboveTheAffinityMaskLeavesTheMask) {
    SetQuota("outer", "1600000 100000\n");
    EXPECT_EQ(Count(4), 4);
}

TEST(ProcessorCount, WithoutACgroupV2LineOnlyTheMaskCounts) {
    EXPECT_EQ(UsableProcessorCount(6, "4:memory:/x\n", "/nonexistent"), 6);
}

}  // namespace
