// Font use counts: what each operation answers and when the changed flag is set.

#include <gtest/gtest.h>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoFontUsageCount.h"

namespace {

CQV_MivoFontRef Font(const char* name)
{
    CQV_MivoFontRef f;
    f.m_Name.SetString(name);
    return f;
}

}  // namespace

TEST(FontUsageCount, AddAndRemoveAnswerTheCountAndFlagOnlyEntryAndExit)
{
    CQV_MivoFontUsageCount count;
    const CQV_MivoFontRef a = Font("Alpha"), lower = Font("alpha"), never = Font("Never");
    // A null font answers -1 and leaves the changed flag clear, so callers can tell it from a real
    // count, which starts at 1.
    EXPECT_EQ(count.AddFont(nullptr), -1);
    EXPECT_FALSE(count.IsChanged());
    EXPECT_EQ(count.AddFont(&a), 1);
    EXPECT_TRUE(count.IsChanged());
    // The flag is cleared by hand so the next check proves that going from 1 to 2 uses does not
    // raise it again.
    count.SetChanged(false);
    EXPECT_EQ(count.AddFont(&a), 2);
    EXPECT_FALSE(count.IsChanged());
    // Letter case makes another name.
    EXPECT_EQ(count.AddFont(&lower), 1);
    // Cleared again, so that the refused removals and the step from 2 to 1 are seen to leave it
    // clear. Only the last step, from 1 to 0, sets it.
    count.SetChanged(false);
    EXPECT_EQ(count.RemoveFont(&never), -1);
    EXPECT_EQ(count.RemoveFont(nullptr), -1);
    EXPECT_EQ(count.RemoveFont(&a), 1);
    EXPECT_FALSE(count.IsChanged());
    EXPECT_EQ(count.RemoveFont(&a), 0);
    EXPECT_TRUE(count.IsChanged());
    // At zero uses the name leaves the map instead of staying with a count of 0.
    EXPECT_EQ(count.GetCounts().count("Alpha"), 0u);
    EXPECT_EQ(count.GetCount("alpha"), 1);
}

TEST(FontUsageCount, ClearFlagsOnlyAMapThatHeldNamesAndMergeAddsPerName)
{
    CQV_MivoFontUsageCount empty;
    empty.Clear();
    EXPECT_FALSE(empty.IsChanged());

    const CQV_MivoFontRef a = Font("A"), b = Font("B");
    CQV_MivoFontUsageCount from, into;
    from.AddFont(&a);
    from.AddFont(&a);
    from.AddFont(&b);
    for (int i = 0; i < 3; ++i)
        into.AddFont(&b);
    into.SetChanged(false);
    // B has 3 uses here and 1 in the source, giving 4; A is new here and arrives with 2. Even a
    // new name does not set the flag on this path.
    into.Merge(&from);
    into.Merge(nullptr);
    EXPECT_EQ(into.GetCounts(), (std::map<std::string, int64_t>{{"A", 2}, {"B", 4}}));
    EXPECT_FALSE(into.IsChanged());
    into.Clear();
    EXPECT_TRUE(into.IsChanged());
    EXPECT_TRUE(into.GetCounts().empty());
}
