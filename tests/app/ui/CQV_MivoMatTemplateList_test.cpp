/*
 * Checks the list of mat templates against real folders and XML text. Tests share a fixture that
 * makes a fresh folder under /tmp, fills it through Touch, and afterwards removes both the folder
 * and the template lists still registered for the process. One group scans the folder and follows
 * entries by id and index, another follows the registry from creation to removal, and the last
 * writes a name attribute and reads it back by two separate parsers.
 */
#include "app/ui/CQV_MivoMatTemplateList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/toolkit/core/XmlMemory_p.h"

namespace {

class MatTemplateListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/mivora-mats-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override
    {
        // With an error_code, a failed removal is not thrown out of TearDown, so the registry is
        // still emptied after it.
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
        Mivo_RemoveAllTemplateLists();
    }
    void Touch(const std::string& name) { std::ofstream(m_Dir / name) << "<mivomat/>"; }
    std::filesystem::path m_Dir;
};

// Two mat files (one named in capitals), an SVG, a sub-folder of the same extension, a
// named pipe and a name that is no UTF-8 give two entries, at once and with empty names.
TEST_F(MatTemplateListTest, ScanCountsTheMatFilesWithoutOpeningAnything)
{
    Touch("a.mivomat");
    Touch("B.MIVOMAT");
    Touch("c.svg");
    Touch("mivomat");
    Touch("d.mivomat.bak");
    Touch(std::string("\xff\xfe odd.txt"));
    std::filesystem::create_directory(m_Dir / "folder.mivomat");
    // Opening a pipe for reading blocks until somebody opens it for writing. A scan that opened
    // files by extension would stall here.
    ASSERT_EQ(mkfifo((m_Dir / "pipe.mivomat").c_str(), 0600), 0);
    CQV_MivoMatTemplateList list;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(list.ScanMatFolder(CQV_Path(m_Dir.c_str())));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the pipe was opened";
    // Only "a.mivomat" and "B.MIVOMAT" count: "mivomat" has no dot before it and "d.mivomat.bak"
    // ends in another extension.
    ASSERT_EQ(list.m_Entries.size(), 2u);
    for (const auto& entry : list.m_Entries) {
        EXPECT_EQ(entry->m_Name.GetLength(), 0u);
        EXPECT_EQ(entry->m_Text.GetLength(), 0u);
    }
    EXPECT_EQ(list.m_Entries[1]->m_Id, list.m_Entries[0]->m_Id + 1);
    // A folder that cannot be listed adds nothing and still answers true.
    EXPECT_TRUE(list.ScanMatFolder(CQV_Path((m_Dir / "no such folder").c_str())));
    EXPECT_EQ(list.m_Entries.size(), 2u);
}

TEST_F(MatTemplateListTest, EntriesKeepTheirIdsInOrder)
{
    CQV_MivoMatTemplateList list;
    auto* a = new QV_MAT_TEMPLATE_ENTRY();
    auto* b = new QV_MAT_TEMPLATE_ENTRY();
    auto* c = new QV_MAT_TEMPLATE_ENTRY();
    // Ids are given when an entry is constructed, before the list sees it, so they follow the
    // order of the three new expressions.
    EXPECT_EQ(b->m_Id, a->m_Id + 1);
    EXPECT_EQ(c->m_Id, b->m_Id + 1);
    EXPECT_FALSE(list.AppendEntry(nullptr));
    ASSERT_TRUE(list.AppendEntry(a));
    ASSERT_TRUE(list.AppendEntry(b));
    ASSERT_TRUE(list.AppendEntry(c));
    // The ids are copied first so that the checks after the removal need not read through b.
    const long idA = a->m_Id, idB = b->m_Id, idC = c->m_Id;
    EXPECT_TRUE(list.RemoveEntry(idB));
    EXPECT_FALSE(list.RemoveEntry(idB));
    // Removing b closes the gap: a stays at 0, c moves from 2 to 1, and index 2 is now past the
    // end.
    ASSERT_NE(list.EntryAt(1), nullptr);
    EXPECT_EQ(list.EntryAt(1)->m_Id, idC);
    EXPECT_EQ(list.EntryAt(0)->m_Id, idA);
    EXPECT_EQ(list.EntryAt(2), nullptr);
    EXPECT_EQ(list.EntryAt(-1), nullptr);
    long index = -1;
    EXPECT_EQ(list.FindEntry(idC, &index), list.EntryAt(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.FindEntry(idB), nullptr);
    // Ids are never reused.
    QV_MAT_TEMPLATE_ENTRY later;
    EXPECT_GT(later.m_Id, idC);
    list.DeleteEntries();
    EXPECT_TRUE(list.m_Entries.empty());
    // The template folder lies in the program's own temporary folder.
    EXPECT_EQ(std::filesystem::path(list.GetPath().GetPathText()).filename(), "mivotemplate");
}

TEST_F(MatTemplateListTest, RegistryHoldsOneListPerKey)
{
    // Only the address of this variable serves as the key; its value plays no part.
    int key = 0;
    CQV_MivoMatTemplateList* first = Mivo_CreateTemplateList(&key);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Mivo_CreateTemplateList(&key), nullptr);
    EXPECT_EQ(Mivo_FindTemplateList(&key), first);
    // An entry goes into the first list so that the list made later under the same key can be seen
    // to start empty.
    first->AppendEntry(new QV_MAT_TEMPLATE_ENTRY());
    EXPECT_TRUE(Mivo_RemoveTemplateList(&key));
    EXPECT_FALSE(Mivo_RemoveTemplateList(&key));
    CQV_MivoMatTemplateList* again = Mivo_CreateTemplateList(&key);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->m_Entries.empty());
}

// The name written after an open attribute value reads back, through the reader and
// through python3's XML parser, as the text it was.
TEST_F(MatTemplateListTest, NameAttributeRoundTrip)
{
    const CQV_String name("R&D <\"mat\"> caf\xc3\xa9");
    // The text stops inside the id value, without its closing quote. The function under test
    // supplies that quote, the name attribute and the end of the tag.
    const std::string text = XmlWrittenText([&](CQV_XmlWriter& w) {
        w.WriteText("<mat id=\"7");
        EXPECT_TRUE(Mivo_WriteNameAttribute(w, name));
    });
    // The 19 characters run from the tag's start to the R of the name, so they cover the quote
    // that closes the id.
    EXPECT_EQ(text.substr(0, 19), "<mat id=\"7\" name=\"R");
    EXPECT_EQ(text.substr(text.size() - 5), "\" />\n");
    // The start value differs from the name, so a reader that answers true without storing
    // anything is noticed.
    CQV_String read("untouched");
    EXPECT_TRUE(XmlWithFirstElement(text, [&](const CQV_XmlElement& e) { return Mivo_ReadNameAttribute(e, read); }));
    EXPECT_STREQ(read.GetString(), name.GetString());
    // No name: true, and the string stays.
    CQV_String kept("kept");
    EXPECT_TRUE(XmlWithFirstElement("<mat id=\"1\"/>", [&](const CQV_XmlElement& e) {
        return Mivo_ReadNameAttribute(e, kept);
    }));
    EXPECT_STREQ(kept.GetString(), "kept");

    const std::filesystem::path file = m_Dir / "name.xml";
    std::ofstream(file) << text;
    // Python writes the encoded bytes straight to the binary output, so the comparison does not
    // depend on the locale's encoding.
    const std::string cmd = "/usr/bin/python3 -c 'import sys,xml.etree.ElementTree as E;"
                            "sys.stdout.buffer.write(E.parse(sys.argv[1]).getroot().get(\"name\").encode())' '" +
                            file.string() + "'";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    // A parse error or a missing attribute ends python with a non-zero status, which shows here.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(out, name.GetString());
}

} // namespace
