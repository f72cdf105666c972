#pragma once
// What an import could not do, for the user: why a file brought nothing in, or
// what of it was left out when the rest came in. Importers fill it while they
// read; the workspace words it once the reader is done.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class QV_ImportFailure : int {
    kNone = 0,
    kCannotOpen,      // missing, unreadable or too large to read
    kDamaged,         // not a file of its kind, or broken beyond reading
    kVersion,         // a version of the format that is not read
    kBinaryDxf,       // binary DXF
    kEmpty,           // read, but nothing in it can be drawn
    kTooLong,         // stopped after its time or work budget
    kNotSupported,    // a kind of file with no reader here (DWG)
    kTooLarge,        // larger than the reader takes
    kEmptyFile,       // no bytes, or only blanks
    kWebPage,         // a web page (HTML) under a drawing's name
    kNotDrawing,      // well-formed, but not the kind of document its name says
    kNestedTooDeep,   // elements nested past the reader's depth limit
    kFarBeyondMat,    // coordinates far beyond any mat: damaged, or wrong units
};

// Kinds of content a reader may leave out; each is told with its count.
enum class QV_ImportOmission : int {
    kTextRuns = 0,
    kPictures,
    kGradients,
    kPatterns,
    kHatches,
    kEntities,         // drawing entities of kinds that are not read
    kCommands,         // plotter commands that are not read
    kShapesOverLimit,  // shapes past a safety limit
    kStitchesOverLimit,
    kProjectTexts,      // texts of project pages, which are not imported
    kComponentShapes,   // project shapes whose component library is not installed
    kMissingPageFiles,  // project page objects whose file is not in the project
    kMalformedSplines,  // splines whose degree, knots or points do not fit
    kStitchesCutShort,  // stitches a header counts past where the file's data ends
    kFillRulesOverBudget,  // non-zero fills whose curves would flatten past the budget
    kCount
};

class CQV_MivoImportReport {
public:
    // The first failure stands: a later one is its consequence.
    void Fail(QV_ImportFailure failure);
    void Omit(QV_ImportOmission kind, int64_t count = 1);
    // A picture left out, named in the text (the first few names).
    void OmitPicture(const std::string& name);
    void Clear();

    QV_ImportFailure GetFailure() const { return m_Failure; }
    int64_t GetOmitted(QV_ImportOmission kind) const { return m_Omitted[size_t(kind)]; }
    bool HasOmissions() const;

    // "12 text runs and 1 picture were not imported.", empty without omissions.
    std::string OmissionText() const;
    // The message of the failure, with a "%s" for the file's name; the plain
    // "could not be imported" without one.
    unsigned long FailureTextId() const;

private:
    QV_ImportFailure m_Failure = QV_ImportFailure::kNone;
    std::array<int64_t, size_t(QV_ImportOmission::kCount)> m_Omitted{};
    std::vector<std::string> m_PictureNames;
};
