// The PDF objects of a page that Ghostscript's EPS and PS writers wrap in
// PostScript, kept as they are read: the page content names its forms through
// resource dictionaries that come before it, so the content can draw them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CQV_PostscriptVM_Object;

// One PDF value: a number, a name, a reference to an object, a dictionary or an array.
struct QV_PSVM_PDF_VALUE {
    enum Kind { kNone, kNumber, kName, kRef, kDict, kArray };
    Kind kind = kNone;
    double number = 0;
    std::string text;
    int64_t ref = -1;
    std::map<std::string, QV_PSVM_PDF_VALUE> dict;
    std::vector<QV_PSVM_PDF_VALUE> array;

    const QV_PSVM_PDF_VALUE* Get(const std::string& key) const;
    // Six numbers of a matrix entry, or false.
    bool GetMatrix(double* m) const;
};

struct QV_PSVM_PDF_OBJECT {
    QV_PSVM_PDF_VALUE value;
    bool bStream = false;
    std::string data; // the decoded stream of a form
};

class CQV_PostscriptVM_PdfObjects {
public:
    // A reference as the "R" operator leaves it: a name no PDF name can be.
    static std::string RefName(int64_t nObject);
    // The PostScript object as a PDF value (references from RefName); deep or
    // cyclic structures end in kNone.
    static QV_PSVM_PDF_VALUE Convert(CQV_PostscriptVM_Object* pObject);

    // Keeps an object; false once the store holds as much data as it may.
    bool Store(int64_t nObject, QV_PSVM_PDF_OBJECT object);
    const QV_PSVM_PDF_OBJECT* Find(int64_t nObject) const;
    // The value, or the object it refers to (followed a few times).
    const QV_PSVM_PDF_VALUE* Resolve(const QV_PSVM_PDF_VALUE* pValue) const;
    // The entry of a resource category ("XObject") by name, searched from the
    // innermost form's resources out to the page's; null when not there.
    const QV_PSVM_PDF_VALUE* FindResource(const std::string& category, const std::string& name) const;
    void Clear();

    // The object whose "obj" was read last, while it is read; -1 between objects.
    int64_t m_nCurrent = -1;
    // While the prolog is read: its streams are shared objects, never page content.
    bool m_bInProlog = false;
    // The last page dictionary read: its resources serve the content that follows.
    int64_t m_nLastPage = -1;
    // Resource dictionaries in force, innermost last.
    std::vector<const QV_PSVM_PDF_VALUE*> m_Resources;
    // The forms being drawn, innermost last: a form met again inside itself is not redrawn.
    std::vector<int64_t> m_OpenForms;

private:
    static QV_PSVM_PDF_VALUE Convert(CQV_PostscriptVM_Object* pObject, int nDepth, int64_t& nBudget);
    std::map<int64_t, QV_PSVM_PDF_OBJECT> m_Objects;
    size_t m_nBytes = 0;
};
