// The stored form of lattice settings and their comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

// Gives the exact text WriteXml produces, for comparing and for feeding to LatticeFromXml. The
// declaration is switched off so that the text begins with the lattice element itself. The copy
// takes the writer's own length, so the buffer needs no terminating zero.
std::string LatticeXmlText(const QV_LATTICE_SETTINGS& s)
{
    CQV_XmlWriterMemory writer;
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    writer.Open(settings);
    s.WriteXml(writer);
    writer.Close();
    return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
}

// The checks are EXPECTs because gtest's ASSERT macros cannot be used in a function that returns a
// value. A failed parse is therefore recorded, and the caller still gets whatever the record holds
// by then.
QV_LATTICE_SETTINGS LatticeFromXml(const std::string& text)
{
    QV_LATTICE_SETTINGS s;
    s.fWidth = 9;  // ReadXml starts from the defaults, whatever the record held
    CQV_XmlReader reader;
    CQV_XmlNodeHandle root;
    EXPECT_TRUE(reader.OpenMemory(text.data(), static_cast<int>(text.size())));
    EXPECT_TRUE(reader.GetRootElement(root));
    EXPECT_TRUE(s.ReadXml(root));
    return s;
}

}  // namespace

TEST(LatticeSettingsXml, DefaultsAreWrittenInTheStoredFormAndReadBackEqual)
{
    const QV_LATTICE_SETTINGS defaults;
    const std::string text = LatticeXmlText(defaults);
    const std::string expected = "<lattice line=\"a\" w=\"0.1\" g=\"0.3\" a=\"30\" r=\"0\" i=\"false\" />\n";
    // The memory writer ends its buffer with one more line break of its own.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    // With the prefix compared above, this bound leaves room for one extra byte only, so no
    // further element or attribute can slip in.
    EXPECT_LE(text.size(), expected.size() + 1);
    EXPECT_EQ(LatticeFromXml(text), defaults);
}

TEST(LatticeSettingsXml, EveryFieldSurvivesTheRoundTrip)
{
    // The line values combine as bits: 1 is horizontal, 2 is vertical, and 1 + 2 = 3 is both,
    // stored as "a".
    struct Case {
        const char* name;
        int32_t lines;
        const char* word;
    } cases[] = {{"horizontal", 1, "h"}, {"vertical", 2, "v"}, {"both", 3, "a"}, {"none", 0, ""}};
    for (const Case& c : cases) {
        QV_LATTICE_SETTINGS s;
        s.nLines = c.lines;
        // These values differ from the defaults, so a field dropped on either side shows up. They
        // are also exact in binary, so the round trip can be compared with plain equality.
        s.fWidth = 0.125;
        s.fGap = 0.5;
        s.fAngle = -15;
        s.fRotate = 7.5;
        s.bInverse = true;
        const std::string text = LatticeXmlText(s);
        EXPECT_NE(text.find(std::string("line=\"") + c.word + "\""), std::string::npos) << c.name << ": " << text;
        const QV_LATTICE_SETTINGS back = LatticeFromXml(text);
        if (c.lines == 0) {
            // An empty word is no direction the reader knows: both are taken.
            EXPECT_EQ(back.nLines, 3) << c.name;
            // Only the direction is replaced, so the comparison still proves that the other five
            // fields came back.
            QV_LATTICE_SETTINGS expected = s;
            expected.nLines = 3;
            EXPECT_EQ(back, expected) << c.name;
        } else {
            EXPECT_EQ(back, s) << c.name;
        }
    }
}

TEST(LatticeSettingsXml, UnknownLineWordKeepsBothDirections)
{
    const QV_LATTICE_SETTINGS s = LatticeFromXml("<lattice line=\"x\" w=\"0.2\" />");
    EXPECT_EQ(s.nLines, 3);
    EXPECT_EQ(s.fWidth, 0.2);
    EXPECT_EQ(s.fGap, 0.3);
}

TEST(LatticeSettingsXml, MissingOrBrokenValuesKeepTheDefaults)
{
    // A number parser may accept "nan" and "inf", yet the width and angle must stay at 0.1 and 30.
    // The flag is read whatever its letter case.
    const QV_LATTICE_SETTINGS s = LatticeFromXml("<lattice w=\"nan\" g=\"abc\" a=\"inf\" i=\"TRUE\" />");
    EXPECT_EQ(s.fWidth, 0.1);
    EXPECT_EQ(s.fGap, 0.3);
    EXPECT_EQ(s.fAngle, 30.0);
    EXPECT_TRUE(s.bInverse);
    // A pitch of 0 is kept as stored: the builder refuses it, and the file saves back as it was.
    const QV_LATTICE_SETTINGS zero = LatticeFromXml("<lattice w=\"0\" g=\"0\" />");
    EXPECT_EQ(zero.fWidth, 0.0);
    EXPECT_EQ(zero.fGap, 0.0);
}

TEST(LatticeSettingsCompare, EachFieldMakesSettingsUnequal)
{
    const QV_LATTICE_SETTINGS a;
    QV_LATTICE_SETTINGS b;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.bInverse = true;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // Resetting b before each change leaves one differing field, so the inequality can come from
    // that field alone.
    b = a;
    b.nLines = 1;
    EXPECT_TRUE(a != b);
    b = a;
    b.fRotate = 1;
    EXPECT_TRUE(a != b);
    QV_LATTICE_SETTINGS n;
    n.fAngle = std::nan("");
    // NaN is unequal to itself, so comparing the record's raw bytes instead of its values would
    // fail here.
    EXPECT_FALSE(n == n);
}

TEST(PierceSettingsCompare, EqualOnlyForEqualSpacings)
{
    QV_PIERCE_SETTINGS a, b;
    EXPECT_TRUE(a == b);
    // There is no tolerance: a change in the eighth decimal already counts as different.
    b.fSpacing = 0.05000001;
    EXPECT_TRUE(a != b);
    const QV_PIERCE_SETTINGS copy = b;
    EXPECT_TRUE(copy == b);
}

TEST(PierceSettingsCompanion, NullObjectGivesNullAndAnOutlineGivesBoundPoints)
{
    const QV_PIERCE_SETTINGS settings;
    EXPECT_EQ(settings.MakeCompanion(nullptr), nullptr);
    CQV_MivoObjectShape square;
    square.m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
    square.m_PathList.UpdateBounds();
    square.RecomputeBounds();
    // The caller owns the companion, which keeps a plain pointer to the square. Declared after the
    // square, it is destroyed first.
    std::unique_ptr<CQV_MivoObjectPierce> pierce(settings.MakeCompanion(&square));
    ASSERT_NE(pierce, nullptr);
    EXPECT_EQ(pierce->m_pSelectionSource, &square);
    // One point every 4.8 units of the 384-unit outline, and the start.
    ASSERT_EQ(pierce->m_PathList.GetSubPathCount(), 1);
    // Four sides of 96 make 384, and 384 / 4.8 = 80 steps plus the start gives 81. The margin
    // accepts 80 to 82.
    EXPECT_NEAR(double(pierce->m_PathList.GetSubPath(0)->GetPointCount()), 81, 1);
}
