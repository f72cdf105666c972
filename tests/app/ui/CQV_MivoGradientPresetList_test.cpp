// The gradient presets as files: the built-in pair, the ".grad" files a folder
// holds (hand-written in the form the program writes), the name rules, names
// that must never become paths outside the folder, and presets written, checked
// by xmllint and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/effects/CQV_MivoGradientPresetList.h"
#include "tests/support/TestTempDir.h"

namespace {

namespace fs = std::filesystem;
using mivora_test::TempDir;

// The colours are packed numbers in decimal with red in the lowest byte: 255 is red, 65280
// (0x00FF00) green and 16711680 (0xFF0000) blue. The opening "xml" is an ordinary element without
// question marks, which is why it is closed at the end.
const char* const kGradientPresetFile =
    "<xml version=\"1.0\" encoding=\"UTF-8\"><gradient name=\"%s\" type=\"radial\">"
    "<stop offset=\"0\" opacity=\"1\" color=\"255\"/><stop offset=\"0.4\" opacity=\"0.5\" color=\"65280\"/>"
    "<stop offset=\"1\" opacity=\"1\" color=\"16711680\"/></gradient></xml>";

// The folder must exist already, as a stream doesn't create one. The name goes in unescaped, so it
// must not hold characters such as & or < that XML reserves.
void GradientPresetWrite(const std::string& path, const std::string& name)
{
    std::string text = kGradientPresetFile;
    text.replace(text.find("%s"), 2, name);
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test loads the folder.
    std::ofstream(path) << text;
}

std::vector<std::string> GradientPresetNames(const CQV_MivoGradientPresetList& list)
{
    std::vector<std::string> names;
    // An unset name can come back as null, which std::string can't be built from, so it is listed
    // as an empty one.
    for (int64_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->m_Name.GetString() ? list.GetAt(i)->m_Name.GetString() : "");
    return names;
}

// A list holding just the built-in pair, aimed at a folder that doesn't exist yet. Tests that need
// files in it beforehand create it themselves.
struct GradientPresetFolder {
    TempDir dir;
    // Built from dir.path, so dir has to stay declared above it: members are initialised in the
    // order of their declaration.
    std::string folder = dir.path + "/Gradients";
    CQV_MivoGradientPresetList list;
    GradientPresetFolder()
    {
        list.Reset();
        list.SetFolder(CQV_Path(folder.c_str()));
    }
};

} // namespace

TEST(GradientPresets, AFirstStartWithoutAFolderShowsExactlyTheTwoBuiltInPresets)
{
    GradientPresetFolder f;
    // A missing folder counts as success, not as a failed load.
    ASSERT_TRUE(f.list.LoadFolder(CQV_Path(f.folder.c_str())));
    EXPECT_EQ(GradientPresetNames(f.list), (std::vector<std::string>{"BW Linear", "BW Radial"}));
    EXPECT_EQ(f.list.GetAt(0)->m_nKind, 0);
    EXPECT_EQ(f.list.GetAt(1)->m_nKind, 1);
    EXPECT_TRUE(f.list.GetAt(0)->m_bBuiltIn && f.list.GetAt(1)->m_bBuiltIn);
    EXPECT_EQ(f.list.m_pDefault, f.list.GetAt(0));
}

TEST(GradientPresets, GradFilesLoadInAnyLetterCaseAndOthersDoNot)
{
    GradientPresetFolder f;
    fs::create_directories(f.folder);
    GradientPresetWrite(f.folder + "/lower.grad", "lower");
    GradientPresetWrite(f.folder + "/UPPER.GRAD", "upper");
    GradientPresetWrite(f.folder + "/Mixed.GrAd", "mixed");
    GradientPresetWrite(f.folder + "/x.grad.bak", "backup");
    GradientPresetWrite(f.folder + "/y.txt", "text");
    // Cut off in the middle of a tag, so it can't be parsed. It must be skipped without stopping
    // the other files from loading.
    std::ofstream(f.folder + "/broken.grad") << "<xml><gradient name=\"broken\"";
    // Decided: a file without a gradient element is left out like one that does not parse.
    std::ofstream(f.folder + "/empty.grad") << "<xml version=\"1.0\"><nothing/></xml>";
    ASSERT_TRUE(f.list.LoadFolder(CQV_Path(f.folder.c_str())));
    std::vector<std::string> names = GradientPresetNames(f.list);
    // Of the seven files three load, and the built-in pair makes five. This has to hold before the
    // sort below steps over the first two entries.
    ASSERT_EQ(names.size(), 5u);
    // A directory lists its files in no fixed order, so only the part after the built-in pair is
    // sorted for the comparison.
    std::sort(names.begin() + 2, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BW Linear", "BW Radial", "lower", "mixed", "upper"}));
    for (int64_t i = 2; i < 5; ++i) {
        EXPECT_FALSE(f.list.GetAt(i)->m_bBuiltIn);
        // Three stops, as in the template, show that the file's content was read and not just its
        // name.
        EXPECT_EQ(f.list.GetAt(i)->m_Stops.size(), 3u);
    }
}

TEST(GradientPresets, BuiltInNamesNeverBlockWhileUserNamesDoInAnyLetterCase)
{
    GradientPresetFolder f;
    const struct {
        const char* name;
        unsigned long answer;
    } cases[] = {
        {"bw linear", 0}, {"BW RADIAL", 0}, {"Sunset", 0}, {"", CQV_MivoGradientPresetList::kNameEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.list.CheckNewName(CQV_String(c.name)), c.answer);
    }
    CQV_MivoGradient working;
    ASSERT_NE(f.list.AddUserPreset(working, CQV_String("Sunset"), nullptr), nullptr);
    EXPECT_EQ(f.list.CheckNewName(CQV_String("SUNSET")), CQV_MivoGradientPresetList::kNameTaken);
    // Adding applies the name rule itself and returns null, so a caller that skips CheckNewName
    // can't create a duplicate; the count stays at the pair plus "Sunset".
    EXPECT_EQ(f.list.AddUserPreset(working, CQV_String("sunset"), nullptr), nullptr);
    EXPECT_EQ(f.list.GetCount(), 3);
}

// A typed name became the file name as it stood, so "../x" wrote outside the folder.
TEST(GradientPresets, NamesThatAreNoFileOfTheirOwnAreRefusedAndNothingIsWrittenOutside)
{
    GradientPresetFolder f;
    // Names with a separator, a leading dot or a control character; "." and ".." are directories
    // and can't be files at all.
    const char* names[] = {"../x", "a/b", ".hidden", "tab\there", "bell\x07", "..", "."};
    CQV_MivoGradient working;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(f.list.CheckNewName(CQV_String(name)), CQV_MivoGradientPresetList::kNameUnsafe);
        EXPECT_EQ(f.list.AddUserPreset(working, CQV_String(name), nullptr), nullptr);
    }
    EXPECT_EQ(f.list.GetCount(), 2);
    // Nothing at all was written, in the folder or beside it.
    EXPECT_TRUE(fs::is_empty(f.dir.path));
}

TEST(GradientPresets, SavedPresetsPassXmllintAndLoadBackEqual)
{
    GradientPresetFolder f;
    CQV_MivoGradient working;
    working.SetKind(1);
    // Different opacities and a stop away from both ends make sure that a value dropped or swapped
    // on the way through the file shows up in the comparison.
    working.SetTwoStops(CQV_Color(1.0, 0.0, 0.0), CQV_Color(0.0, 0.0, 1.0), 1.0f, 0.5f);
    working.SetStop(CQV_Color(0.0, 1.0, 0.0), 0.25f, 1.0f);
    bool written = false;
    // The characters & and < must be escaped inside the XML, yet they stay as they are in the file
    // name.
    CQV_MivoGradient* saved = f.list.AddUserPreset(working, CQV_String("Red & <blue>"), &written);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(written);
    // The saved preset is a copy with an id of its own, so it can be found or removed without
    // being mistaken for the working gradient.
    EXPECT_NE(saved->m_GradientId, working.m_GradientId);
    const std::string file = f.folder + "/Red & <blue>.grad";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file + "'").c_str()), 0);

    // A second list has only the files to go by, so nothing held in memory by the first can hide a
    // loss.
    CQV_MivoGradientPresetList back;
    back.Reset();
    back.LoadFolder(CQV_Path(f.folder.c_str()));
    ASSERT_EQ(back.GetCount(), 3);
    const CQV_MivoGradient* read = back.GetAt(2);
    EXPECT_STREQ(read->m_Name.GetString(), "Red & <blue>");
    EXPECT_EQ(read->m_nKind, 1);
    // Equal sizes are required before the loop indexes both lists with the same i.
    ASSERT_EQ(read->m_Stops.size(), saved->m_Stops.size());
    for (size_t i = 0; i < read->m_Stops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(read->m_Stops[i]->fOffset, saved->m_Stops[i]->fOffset);
        EXPECT_FLOAT_EQ(read->m_Stops[i]->fOpacity, saved->m_Stops[i]->fOpacity);
        EXPECT_EQ(read->m_Stops[i]->color.GetPackedRgb(), saved->m_Stops[i]->color.GetPackedRgb());
    }
}

// Names differing only after their last dot shared one file, the later overwriting the earlier.
TEST(GradientPresets, ANewPresetNeverReplacesAnExistingFile)
{
    GradientPresetFolder f;
    fs::create_directories(f.folder);
    // The name inside the file differs from its file name, and the folder isn't loaded, so the
    // list doesn't know "Taken". The name is accepted and the clash exists only on disk.
    GradientPresetWrite(f.folder + "/Taken.grad", "someone else's");
    CQV_MivoGradient working;
    for (const char* name : {"Warm.light", "Warm.dark", "Taken"})
        ASSERT_NE(f.list.AddUserPreset(working, CQV_String(name), nullptr), nullptr) << name;
    // The extension is added after the whole name, dot included, so "Warm.light" and "Warm.dark"
    // keep separate files.
    EXPECT_TRUE(fs::exists(f.folder + "/Warm.light.grad"));
    EXPECT_TRUE(fs::exists(f.folder + "/Warm.dark.grad"));
    // The preset gets a numbered file name when the plain one is in use.
    EXPECT_TRUE(fs::exists(f.folder + "/Taken 2.grad"));
    std::ifstream kept(f.folder + "/Taken.grad");
    const std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_NE(text.find("someone else's"), std::string::npos);
}

TEST(GradientPresets, RemovingDeletesAUserPresetAndItsFileButNeverABuiltInOne)
{
    GradientPresetFolder f;
    CQV_MivoGradient working;
    CQV_MivoGradient* mine = f.list.AddUserPreset(working, CQV_String("Mine"), nullptr);
    ASSERT_NE(mine, nullptr);
    // The id and the path are copied while the preset exists, because removal deletes it and mine
    // must not be read after that.
    const uint64_t id = mine->m_GradientId;
    const std::string file = mine->m_File.GetPathString();
    ASSERT_TRUE(fs::exists(file));
    // Refused for a built-in preset, with the count still at three.
    EXPECT_FALSE(f.list.RemoveUserPreset(f.list.GetAt(0)->m_GradientId));
    EXPECT_EQ(f.list.GetCount(), 3);
    EXPECT_TRUE(f.list.RemoveUserPreset(id));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(f.list.FindById(id), nullptr);
    EXPECT_EQ(f.list.GetCount(), 2);
    // An id that is already gone is answered with false.
    EXPECT_FALSE(f.list.RemoveById(id));
}
