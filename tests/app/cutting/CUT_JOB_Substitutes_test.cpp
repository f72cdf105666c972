/*
 * Checks which shape an object gives for output: itself, a substitute kept per job, its weld
 * partner, or null.
 */
#include <gtest/gtest.h>

#include "app/cutting/drivers/CUT_JOB.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/app/document/MivoTestShapes_p.h"

TEST(ObjectOutput, SubstitutesByJobWeldAndPrintAndCut)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
    s->m_CutDrawType = 3;
    EXPECT_EQ(s->GetOutputSubstitute(2, nullptr), nullptr);
    EXPECT_EQ(s->GetOutputSubstitute(0, nullptr), s.get());

    CUT_JOB job, child;
    child.pReferredJob = &job;
    auto* sub = new CQV_MivoObjectShape();
    s->SetJobSubstitute(sub, &job);
    // Selected only after the substitute was stored, so the flag seen on it below must come from
    // the lookup.
    s->m_Selected = true;
    // The substitute is stored under job; child finds it through pReferredJob.
    EXPECT_EQ(s->GetOutputSubstitute(0, &child), sub);
    EXPECT_TRUE(sub->m_Selected);
    s->SetJobSubstitute(new CQV_MivoObjectShape(), &job);  // replaces and frees the earlier one
    // Null erases the job's entry instead of storing a null.
    s->SetJobSubstitute(nullptr, &job);
    EXPECT_TRUE(s->m_JobSubstitutes.empty());

    auto partner = Mivo_TestOwnedSquare(0, 0, 1, 1);
    s->m_Weld = true;
    // Welded without a partner gives null, no longer the shape itself.
    EXPECT_EQ(s->GetOutputSubstitute(0, nullptr), nullptr);
    s->SetLayoutPartner(partner.get(), false);
    EXPECT_EQ(s->GetOutputSubstitute(0, nullptr), partner.get());
    EXPECT_EQ(s->GetLayoutPartner(), partner.get());
}
