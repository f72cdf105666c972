/*
 * Checks the registry that finds a media importer by file extension. The fixture creates a
 * registry under an owner's address, fills it with the five image importers before each test and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/CQV_MediaImporterManager.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace {

class ImporterRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pManager = Mivo_CreateImporterRegistry(&m_Owner);
        ASSERT_NE(m_pManager, nullptr);
        Mivo_RegisterImageImporters(m_pManager);
    }
    void TearDown() override { Mivo_RemoveImporterRegistry(&m_Owner); }
    // The address of this byte is the key the registry is filed under.
    char m_Owner = 0;
    CQV_MediaImporterManager* m_pManager = nullptr;
};

TEST_F(ImporterRegistryTest, ExtensionsFindTheirImporterInEitherMap)
{
    const struct {
        const char* file;
        const char* sameAs;
    } cases[] = {{"/x/SCAN.TIFF", "/x/a.tif"}, {"/x/photo.jpg", "/x/b.jpeg"}, {"/x/Logo.PNG", "/x/c.png"}};
    for (const auto& c : cases)
        for (int map : {0, 1}) {
            // Compared by pointer: both spellings must lead to the same registered object, not
            // just to one of the same type.
            CQV_MediaImporter* found = m_pManager->FindImporter(CQV_Path(c.file), false, map);
            ASSERT_NE(found, nullptr) << c.file;
            EXPECT_EQ(found, m_pManager->FindImporter(CQV_Path(c.sameAs), false, map)) << c.file;
        }
}

TEST_F(ImporterRegistryTest, CopyIsANewImporter)
{
    // With true the caller owns the result, hence the unique_ptr; with false the registry keeps
    // it.
    std::unique_ptr<CQV_MediaImporter> copy(m_pManager->FindImporter(CQV_Path("/x/a.gif"), true, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), m_pManager->FindImporter(CQV_Path("/x/a.gif"), false, 0));
}

TEST_F(ImporterRegistryTest, OneRecordPerOwner)
{
    // A second registry for the same owner is refused, and the first stays in place.
    EXPECT_EQ(Mivo_CreateImporterRegistry(&m_Owner), nullptr);
    EXPECT_EQ(Mivo_GetImporterRegistry(&m_Owner), m_pManager);
    EXPECT_EQ(m_pManager->GetImporterCount(), 5u);
    EXPECT_FALSE(m_pManager->AddImporter(nullptr));
    EXPECT_FALSE(m_pManager->MapFileType(CQV_MediaFileTypeKey{"x"}, nullptr, 0));
    char other = 0;
    EXPECT_FALSE(Mivo_RemoveImporterRegistry(&other));
}

} // namespace
