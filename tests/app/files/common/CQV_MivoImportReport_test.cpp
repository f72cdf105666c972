/*
 * Checks what an import tells the user: the sentence on what was left out, the text for a failure,
 * and the cancel state. A report collects counts through Omit and a failure through Fail, and the
 * tests read them back as text or as a resource id. The string bundle has to be loaded before
 * texts are asked for, so the tests on wording load it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "app/files/common/CQV_MivoImportReport.h"
#include "app/files/common/CQV_MivoObjectImporter.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace {

struct OmissionCase {
    const char* name;
    // Passed to Omit in this order; a kind may appear twice.
    std::vector<std::pair<QV_ImportOmission, int64_t>> omitted;
    const char* text;
};

class ImportOmissions : public ::testing::TestWithParam<OmissionCase> {
protected:
    void SetUp() override { QV_LoadDefaultStringBundle(); }
};

} // namespace

TEST_P(ImportOmissions, ToldInOneSentence)
{
    CQV_MivoImportReport report;
    for (const auto& [kind, count] : GetParam().omitted)
        report.Omit(kind, count);
    EXPECT_EQ(report.OmissionText(), GetParam().text);
    // An omission with a count of 0 must not register: it gives no sentence, and HasOmissions
    // stays false.
    EXPECT_EQ(report.HasOmissions(), std::string(GetParam().text).size() > 0);
}

// The sentence has its own order of kinds: the picture is reported before the text runs yet told
// after them. The verb follows the total, so 1 picture "was" and 12 runs with 1 picture "were".
INSTANTIATE_TEST_SUITE_P(
    Report, ImportOmissions,
    ::testing::Values(
        OmissionCase{"nothing", {}, ""},
        OmissionCase{"one_picture", {{QV_ImportOmission::kPictures, 1}}, "1 picture was not imported."},
        OmissionCase{"texts_and_a_picture",
                     {{QV_ImportOmission::kPictures, 1}, {QV_ImportOmission::kTextRuns, 12}},
                     "12 text runs and 1 picture were not imported."},
        OmissionCase{"three_kinds",
                     {{QV_ImportOmission::kHatches, 2},
                      {QV_ImportOmission::kTextRuns, 3},
                      {QV_ImportOmission::kShapesOverLimit, 1500}},
                     "3 text runs, 2 hatches and 1500 shapes past the import's limit were not imported."},
        OmissionCase{"counts_add_up",
                     {{QV_ImportOmission::kCommands, 2}, {QV_ImportOmission::kCommands, 3}},
                     "5 plotter commands that are not read were not imported."},
        OmissionCase{"nothing_counted", {{QV_ImportOmission::kGradients, 0}}, ""},
        OmissionCase{"a_malformed_spline",
                     {{QV_ImportOmission::kMalformedSplines, 1}},
                     "1 spline whose points and knots do not make a curve was not imported."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportReport, FirstFailureStandsAndEachHasItsWords)
{
    QV_LoadDefaultStringBundle();
    CQV_MivoImportReport report;
    // 10521 is the text id of a report without a failure; the loop below checks that no listed
    // failure falls back to it.
    EXPECT_EQ(report.FailureTextId(), 10521u);
    report.Fail(QV_ImportFailure::kBinaryDxf);
    report.Fail(QV_ImportFailure::kEmpty);
    EXPECT_EQ(report.GetFailure(), QV_ImportFailure::kBinaryDxf);
    // Written out by hand, so a new failure kind is tested once it is added here.
    const QV_ImportFailure all[] = {QV_ImportFailure::kCannotOpen, QV_ImportFailure::kDamaged,
                                    QV_ImportFailure::kVersion,    QV_ImportFailure::kBinaryDxf,
                                    QV_ImportFailure::kEmpty,      QV_ImportFailure::kTooLong,
                                    QV_ImportFailure::kNotSupported, QV_ImportFailure::kTooLarge};
    for (QV_ImportFailure f : all) {
        CQV_MivoImportReport one;
        one.Fail(f);
        const std::string text = CQV_String(one.FailureTextId()).GetString();
        EXPECT_NE(one.FailureTextId(), 10521u);
        // Each text must keep its %s, the place for an inserted string.
        EXPECT_NE(text.find("%s"), std::string::npos) << text;
    }
    report.Clear();
    EXPECT_EQ(report.GetFailure(), QV_ImportFailure::kNone);
}

TEST(ImportReport, CancelIsAskedOrLookedAt)
{
    CQV_MivoObjectImporter importer;
    EXPECT_FALSE(importer.IsCancelled());
    std::atomic<bool> outside{false};
    // The importer keeps the address and reads the flag at each question, so the later change
    // shows without another call. The flag must outlive that use.
    importer.SetCancelFlag(&outside);
    EXPECT_FALSE(importer.IsCancelled());
    outside = true;
    EXPECT_TRUE(importer.IsCancelled());
    CQV_MivoObjectImporter other;
    // Cancelling from within works with no outside flag set.
    other.RequestCancel();
    EXPECT_TRUE(other.IsCancelled());
}
