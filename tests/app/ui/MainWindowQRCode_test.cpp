// Effects > QR Code... in the real main window: every kind of data typed into the
// window and OK pressed (without Update) puts one shape named "QR" on the page as one
// undo step, its dark modules spanning the size asked; the page exported by File >
// Export as SVG, drawn by rsvg-convert, decodes with zbarimg to the payload of the
// typed data, card fields holding ';', ':', ',' and accents included.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/Mivo_QRCode.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_qrcode {

// Runs the QR code window from the menu command mOQR and follows its data out of the program
// again. In the kinds test a case is picked from the list, typed and confirmed with OK, the page
// is exported to SVG and the expected payload is written beside it; the insertion is then undone,
// and after the loop one Python checker reads the listing of the file pairs. The other two tests
// stay in the program and look at units, a refused width, Cancel and data that does not fit.
constexpr const char* kWindow = "CQVNS_MivoQRCodeWindowController";

struct Field {
    const char* box;
    const char* text;
};

class MainWindowQRCode : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // The path is queued before the command, since the command opens the file dialog that takes
    // it. The wait ends as soon as the file exists, so the path must not exist beforehand; after
    // 10 seconds without it the result is false.
    bool ExportTo(const std::string& path)
    {
        m_Panels.Queue({path});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        return PumpUntil([&] { return std::filesystem::exists(path); }, 10000);
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand. A failed ASSERT leaves this helper alone; the caller goes on.
    static void PickKind(QWidget* w, int kind)
    {
        auto* list = w->findChild<QComboBox*>("mDat");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(kind);
        emit list->activated(kind);
    }
    // A child that is not found counts as hidden, so a false result does not prove that the box
    // exists.
    static bool Shown(QWidget* w, const char* name)
    {
        QWidget* child = w->findChild<QWidget*>(name);
        return child && child->isVisible();
    }
    static std::string LabelText(QWidget* w, const char* name)
    {
        auto* label = w->findChild<QLabel*>(name);
        return label ? label->text().toStdString() : std::string("(no ") + name + ")";
    }
    mivora_test::TempDir m_Files;
};

// Card fields in the boxes of the window, and where each lands in the data.
struct CardField {
    const char* box;
    const char* text;
    // A pointer to member, so that one entry fills the same field of three card structs.
    std::string QRCODE_CONTACT::*field;
};
// The last name holds ';', the title ':' and the company ',', whose escaping the payload check in
// the kinds test looks for.
const std::vector<CardField> kCardFields = {
    {"eVfn", "Zoë", &QRCODE_CONTACT::strFirstName},
    {"eVln", "O'Brien; Jr.", &QRCODE_CONTACT::strLastName},
    {"eVjt", "Head: Design", &QRCODE_CONTACT::strTitle},
    {"eVcm", "Cut, Fold & Co", &QRCODE_CONTACT::strCompany},
    {"eVpw", "+1 555 0100", &QRCODE_CONTACT::strPhoneWork},
    {"eVpc", "+1 555 0199", &QRCODE_CONTACT::strPhoneCell},
    {"eVem", "zoe@example.org", &QRCODE_CONTACT::strEmail},
    {"eVad", "12 Rue de l'Église", &QRCODE_CONTACT::strAddress},
    {"eVci", "Montréal", &QRCODE_CONTACT::strCity},
    {"eVst", "QC", &QRCODE_CONTACT::strState},
    {"eVzp", "H2X 1Y4", &QRCODE_CONTACT::strZip},
    {"eVcn", "Canada", &QRCODE_CONTACT::strCountry},
    {"eVwb", "https://example.org/a;b", &QRCODE_CONTACT::strWebsite},
};

// The kinds in three runs of the program, so that no test entry holds them all; each
// run opens the window again after another kind was picked.
struct KindRun {
    const char* name;
    // Indices into the list of cases in the test below, not kinds: index 0 is a case of kind 8.
    std::vector<size_t> cases;
};

// Each index from 0 to 9 stands in one run. A new case needs its index added here; the test
// compares totals, not the indices themselves.
const std::vector<KindRun> kKindRuns = {{"urls_and_two_cards", {0, 1, 2, 3}},
                                        {"vcard_email_and_place", {4, 5, 6}},
                                        {"text_sms_and_phone", {7, 8, 9}}};

// A class of its own, so that the parameter applies to the kinds test and the plain TEST_F tests
// run once.
class MainWindowQRCodeKinds : public MainWindowQRCode, public ::testing::WithParamInterface<KindRun> {};

TEST_P(MainWindowQRCodeKinds, EveryKindTypedAndOkDecodesToItsPayload)
{
    struct Case {
        int kind;
        std::vector<Field> fields;
        const char* width;   // typed in inches, or null for the 1 inch the window opens with
        double inches;
        std::string payload;
    };
    QRCODE_DATA card;
    std::vector<Field> typedCard;
    for (const CardField& f : kCardFields) {
        card.BizCard.*f.field = card.MeCard.*f.field = card.VCard.*f.field = f.text;
        typedCard.push_back({f.box, f.text});
    }
    // Card payloads come from the program's own Mivo_QRMakePayload, so the card cases show that
    // the typed fields reach the symbol; the other payloads are spelled out by hand.
    std::string biz, me, vcard;
    card.nKind = 0;
    ASSERT_TRUE(Mivo_QRMakePayload(card, &biz));
    card.nKind = 1;
    ASSERT_TRUE(Mivo_QRMakePayload(card, &me));
    card.nKind = 2;
    ASSERT_TRUE(Mivo_QRMakePayload(card, &vcard));
    const std::vector<Case> cases = {
        {8, {{"eVl1", "www.x.org"}}, nullptr, 1.0, "http://www.x.org"},
        {8, {{"eVl1", "HTTP://x"}}, "2", 2.0, "HTTP://x"},
        {0, typedCard, "3", 3.0, biz},
        {1, typedCard, "2.5", 2.5, me},
        {2, typedCard, "4", 4.0, vcard},
        {3, {{"eVl1", "zoe@example.org"}, {"eVl2", "See you at 5, ok?"}}, nullptr, 1.0,
         "mailto:zoe@example.org?body=See%20you%20at%205%2C%20ok%3F"},
        {4, {{"eVl1", "45.5017"}, {"eVl2", "-73.5673"}}, "1.5", 1.5, "geo:45.5017:-73.5673"},
        {5, {{"eVl1", "Plain text: ümlaut, ; and 日本"}}, "2", 2.0, "Plain text: ümlaut, ; and 日本"},
        {6, {{"eVl1", "+15550100"}, {"eVl2", "On my way"}}, nullptr, 1.0, "sms:+15550100:On my way"},
        {7, {{"eVl1", "+1 555 0100"}}, nullptr, 1.0, "tel:+1 555 0100"},
    };
    // The payloads in the card's formats; a change of format shows here first.
    EXPECT_NE(biz.find("N:Zoë;X:O'Brien\\; Jr.;T:Head\\: Design;C:Cut\\, Fold & Co;"), std::string::npos) << biz;
    size_t inRuns = 0;
    for (const KindRun& run : kKindRuns)
        inRuns += run.cases.size();
    ASSERT_EQ(inRuns, cases.size()) << "every case belongs to one run";
    StartRunningApp();
    std::ostringstream listing;
    for (size_t i : GetParam().cases) {
        ASSERT_LT(i, cases.size());
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        // A new project per case, so the page starts empty and the count of objects after the undo
        // can be 0.
        QV_SendMainMenuCommand(QV_FourCC("new "));
        ASSERT_NE(Page(), nullptr);
        EXPECT_TRUE(Offered("mOQR")) << "a page without a selection offers the QR code";
        const int64_t steps = UndoSteps();
        std::string title, opening;
        bool cardShown = false, valuesShown = false, titleShown = true, cellShown = true;
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            // Three facts in one text, read before a kind is picked: "URL:" alone means that
            // neither the second value box nor the card boxes show.
            opening = LabelText(w, "sVl1") + (Shown(w, "eVl2") ? " +2" : "") + (Shown(w, "eVfn") ? " +card" : "");
            PickKind(w, c.kind);
            cardShown = Shown(w, "eVfn") && Shown(w, "eVwb");
            titleShown = Shown(w, "eVjt");
            cellShown = Shown(w, "eVpc");
            valuesShown = Shown(w, "eVl1");
            EXPECT_FALSE(Shown(w, "eVl3"));
            // The card fields go in for kind 1 too, though the boxes for title and cell phone are
            // hidden then; its payload is made from the same values.
            for (const Field& f : c.fields)
                mivora_test::TypeInto(w, f.box, f.text);
            if (c.width) {
                mivora_test::TypeInto(w, "eWid", c.width);
                mivora_test::TypeInto(w, "eHei", c.width);
            }
            if (c.kind == 1) {
                const char* folder = std::getenv("MIVORA_TEST_SHOTS");
                mivora_test::ClickShown(w, "bUpd");
                w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/qrcode_window.png"));
            }
            // OK at once: what was typed goes in, Update or not.
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOQR", ok));
        EXPECT_EQ(title, "QR Code");
        EXPECT_EQ(opening, "URL:") << "every opening starts with the URL kind";
        EXPECT_EQ(cardShown, c.kind <= 2);
        EXPECT_EQ(valuesShown, c.kind > 2);
        EXPECT_EQ(titleShown, c.kind == 0 || c.kind == 2) << "meCard has no title";
        EXPECT_EQ(cellShown, c.kind == 0 || c.kind == 2) << "meCard has no cell phone";
        EXPECT_EQ(UndoSteps(), steps + 1) << "the insertion is one undo step";
        ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
        CQV_MivoObject* qr = Page()->m_Selection.GetAt(0);
        EXPECT_EQ(std::string(qr->m_Name.GetString()), "QR");
        EXPECT_TRUE(qr->m_Children.empty()) << "one compound shape";
        EXPECT_GT(qr->GetPathList(255)->GetSubPathCount(), 1);
        EXPECT_NEAR(qr->GetWidth(), c.inches, 1e-6);
        EXPECT_NEAR(qr->GetHeight(), c.inches, 1e-6);
        // The case index makes the names unique within the run, which the wait in ExportTo relies
        // on.
        const std::string svg = m_Files.File(("qr" + std::to_string(i) + ".svg").c_str());
        const std::string payload = m_Files.File(("qr" + std::to_string(i) + ".txt").c_str());
        ASSERT_TRUE(ExportTo(svg));
        // The temporary stream closes at the end of the statement, so the payload is complete on
        // disk when the checker reads it; binary mode keeps its bytes as they are.
        std::ofstream(payload, std::ios::binary) << c.payload;
        listing << svg << ' ' << payload << ' ' << c.inches << " 200 480\n";
        EXPECT_EQ(UndoWords(), "Undo (Add Objects)");
        Send("undV");
        EXPECT_EQ(Page()->m_pRoot->m_Children.size(), 0u) << Design(true);
    }
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_qr_export.py", m_Files.File("qr.txt"), listing.str());
    // The skip comes after the loop, so what the loop checked still counts, and a failure there
    // still fails the test.
    if (status == 77)
        GTEST_SKIP() << "PIL, zbarimg (zbar-tools) or rsvg-convert (librsvg2-bin) is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

// The function ends each test's name with that of its run, such as /vcard_email_and_place, in
// place of a number; run names therefore keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, MainWindowQRCodeKinds, ::testing::ValuesIn(kKindRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowQRCode, MillimetreBoxesASizeRefusedAndCancelAddNothing)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    // Set before the window opens, so its boxes show millimetres: the opening 1 inch reads 25.400.
    Document()->SetUnits(1);
    const int64_t steps = UndoSteps();
    std::string shown, typed, zero;
    WindowSteps cancel;
    cancel.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        shown = w->findChild<QLineEdit*>("eWid")->text().toStdString();
        mivora_test::TypeInto(w, "eWid", "50");
        typed = w->findChild<QLineEdit*>("eWid")->text().toStdString();
        // A width of 0 is refused: the box shows the size in force again.
        mivora_test::TypeInto(w, "eWid", "0");
        // Expected to be 50.000, not the opening 25.400: the size in force is the last one
        // accepted.
        zero = w->findChild<QLineEdit*>("eWid")->text().toStdString();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOQR", cancel));
    EXPECT_EQ(shown.substr(0, 6), "25.400");
    EXPECT_EQ(typed.substr(0, 6), "50.000");
    EXPECT_EQ(zero.substr(0, 6), "50.000");
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), 0u);

    // 50 mm typed, OK: the modules span 50 mm.
    WindowSteps ok;
    ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eWid", "50");
        mivora_test::TypeInto(w, "eHei", "50");
        mivora_test::TypeInto(w, "eVl1", "x.org");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mOQR", ok));
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    // The shape's width is in inches whatever the units shown: 50 / 25.4 is about 1.9685.
    EXPECT_NEAR(Page()->m_Selection.GetAt(0)->GetWidth(), 50 / 25.4, 1e-6);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ExpectNoMessages();
}

TEST_F(MainWindowQRCode, DataTooLongIsToldInWordsAndKeepsTheWindowOpen)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    const int64_t steps = UndoSteps();
    bool stillOpen = false;
    WindowSteps ok;
    ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        PickKind(w, 2);
        // Eight boxes of 500 characters make 4000 bytes, above the 2953 that the largest QR symbol
        // can hold.
        const std::string longText(500, 'y');
        for (const char* box : {"eVfn", "eVln", "eVjt", "eVcm", "eVad", "eVci", "eVst", "eVcn"})
            mivora_test::TypeInto(w, box, longText.c_str());
        mivora_test::ClickShown(w, "bOk");
        // The value has to be read here, because the Cancel on the next line ends the window.
        stillOpen = w->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOQR", ok));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "QR Code");
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("too long"), std::string::npos);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), 0u);
}

}  // namespace main_window_qrcode
