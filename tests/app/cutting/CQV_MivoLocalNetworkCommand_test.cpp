/*
 * Checks how the XML body of a cut job turns into a cutter pointer and a list of decoded data
 * blocks. The fixture puts one cutter into the shared catalogue list, and parsing finds it there
 * by the company attribute, with letter case counting. The job then points at that same object, so
 * the cutter has to stay registered and alive while the job is used.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestCutter_p.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"

namespace {

// A catalogue holding one cutter with the key "Sess" for the length of a test.
class CutSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pCatalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
        // The list is created only if none is registered yet; it stays in place for later tests.
        if (!m_pCatalogue)
            m_pCatalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
        ASSERT_NE(m_pCatalogue, nullptr);
        m_Cutter.m_Key.SetString("Sess");
        m_pCatalogue->Add(&m_Cutter);
    }
    // The list outlives the fixture, so the pointer to the member has to be taken out before
    // m_Cutter is destroyed.
    void TearDown() override { m_pCatalogue->Remove(&m_Cutter, false); }

    static bool Parse(CQV_MivoLocalNetworkCommand_CutJob& job, const std::string& text)
    {
        return job.Parse(text.data(), static_cast<int64_t>(text.size()));
    }

    CQV_MivoCutterList* m_pCatalogue = nullptr;
    TestCutter m_Cutter{"Sess"};
};

// Opens the outer xml element and leaves it open, so a body built on it must end with </xml>.
const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xml version=\"1.0\" encoding=\"UTF-8\">\n";

TEST_F(CutSessionTest, CutterAndBlocksInOrder)
{
    // "SU4=" is "IN", "UEEwLDA7" is "PA0,0;".
    const std::string doc = std::string(kHead) +
                            "<mivo_cut_session>\n<cutter company=\"Sess\" model=\"Sess\" >\n"
                            "<settings multicut=\"1\" software_sp=\"false\" />\n</cutter>\n"
                            "<data c=\"SU4=\" />\n<data c=\"UEEwLDA7\" />\n</mivo_cut_session>\n</xml>\n";
    CQV_MivoLocalNetworkCommand_CutJob job;
    EXPECT_EQ(job.m_nKind, 1);
    ASSERT_TRUE(Parse(job, doc));
    EXPECT_EQ(job.m_pCutter, &m_Cutter);
    ASSERT_EQ(job.m_DataBlocks.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(job.m_DataBlocks[0]->pBytes), job.m_DataBlocks[0]->nLength), "IN");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(job.m_DataBlocks[1]->pBytes), job.m_DataBlocks[1]->nLength),
              "PA0,0;");
    // The text has six bytes, at 0 to 5, so index 6 lies just past nLength.
    EXPECT_EQ(job.m_DataBlocks[1]->pBytes[6], 0) << "a NUL follows the bytes";
}

TEST_F(CutSessionTest, Cases)
{
    struct Case {
        const char* name;
        std::string body;
        bool parsed;
        bool cutter;
        size_t blocks;
    };
    // A true result says only that the body was XML; a caller must still check the cutter and the
    // blocks. An unknown cutter ends the reading: in the "Nope" row the block before it is kept
    // and the one after it is not, which gives 1. Two sessions add up, 1 + 1 = 2.
    const Case cases[] = {
        {"not XML", "cmd:cutjob;12;", false, false, 0},
        {"empty body", "", false, false, 0},
        {"key differs in letter case", std::string(kHead) +
         "<mivo_cut_session><cutter company=\"sess\" /><data c=\"SU4=\" /></mivo_cut_session></xml>",
         true, false, 0},
        {"data before a failing cutter is kept", std::string(kHead) +
         "<mivo_cut_session><data c=\"SU4=\" /><cutter company=\"Nope\" /><data c=\"SU4=\" /></mivo_cut_session></xml>",
         true, false, 1},
        {"no cutter element", std::string(kHead) + "<mivo_cut_session><data c=\"SU4=\" /></mivo_cut_session></xml>",
         true, false, 1},
        {"session as the root yields nothing",
         "<mivo_cut_session><cutter company=\"Sess\" /><data c=\"SU4=\" /></mivo_cut_session>", true, false, 0},
        {"two sessions collect both", std::string(kHead) +
         "<mivo_cut_session><data c=\"SU4=\" /></mivo_cut_session>"
         "<mivo_cut_session><cutter company=\"Sess\" /><data c=\"SU4=\" /></mivo_cut_session></xml>",
         true, true, 2},
        {"missing or broken data adds nothing", std::string(kHead) +
         "<mivo_cut_session><cutter company=\"Sess\" /><data /><data x=\"1\" /></mivo_cut_session></xml>",
         true, true, 0},
    };
    for (const Case& c : cases) {
        CQV_MivoLocalNetworkCommand_CutJob job;
        EXPECT_EQ(Parse(job, c.body), c.parsed) << c.name;
        EXPECT_EQ(job.m_pCutter != nullptr, c.cutter) << c.name;
        EXPECT_EQ(job.m_DataBlocks.size(), c.blocks) << c.name;
    }
}

// The base class has kind 0 and accepts no body; the parsing comes from the derived messages.
TEST(CutSessionBase, BaseParseRefuses)
{
    CQV_MivoLocalNetworkCommand base;
    EXPECT_FALSE(base.Parse("x", 1));
    EXPECT_EQ(base.m_nKind, 0);
}

} // namespace
