// Pages that carry their drawing as embedded PDF objects (the files Ghostscript's
// EPS and PS writers make): their prolog is a PDF reader written in PostScript,
// which the interpreter leaves out; instead these operators read the objects
// that follow it and run each content stream with the page-description
// operators of PDF, most of which are the Illustrator ones already present.
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/CQV_PostscriptVM_Scanner.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// Operands taken and dropped by the operators that change nothing imported.
struct DISCARD_ENTRY {
    const char* pName;
    int nOperands;
    bool bText; // a text run that is left out
};

const DISCARD_ENTRY kDiscarded[] = {
    {"BT", 0, false}, {"ET", 0, false}, {"Tf", 2, false}, {"Td", 2, false}, {"TD", 2, false},
    {"Tm", 6, false}, {"T*", 0, false}, {"Tc", 1, false}, {"Tw", 1, false}, {"Tz", 1, false},
    {"TL", 1, false}, {"Tr", 1, false}, {"Ts", 1, false}, {"Tj", 1, true},  {"'", 1, true},
    {"\"", 3, true},  {"TJ", 1, true},  {"cs", 1, false}, {"CS", 1, false}, {"gs", 1, false},
    {"sh", 1, false}, {"ri", 1, false}, {"MP", 1, false}, {"DP", 2, false}, {"BMC", 1, false},
    {"BDC", 2, false}, {"EMC", 0, false}, {"BX", 0, false}, {"EX", 0, false}, {"d0", 2, false},
    {"d1", 6, false}, {"EI", 0, false}, {"endstream", 0, false},
};

} // namespace

bool CQV_PostscriptVM_Object_Operator_PdfDiscard::Execute(CQV_PostscriptVM& vm)
{
    for (const DISCARD_ENTRY& entry : kDiscarded) {
        if (m_Text != entry.pName)
            continue;
        QV_PSVM_Ref operands[6];
        if (!QV_PSVM_PopOperands(vm, operands, entry.nOperands))
            return false;
        if (entry.bText && operands[0]->GetLength() > 0)
            ++vm.m_nTextsLeftOut;
        if (m_Text == "sh")
            ++vm.m_nGradientsLeftOut;
        return true;
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PdfConcat::Execute(CQV_PostscriptVM& vm)
{
    double v[6];
    if (!QV_PSVM_PopNumbers(vm, v, 6))
        return false;
    CQV_Matrix product;
    product.SetAffine(v[0], v[1], v[2], v[3], v[4], v[5]);
    CQV_Matrix& ctm = QV_PSVM_GS(vm).m_CTM;
    product.Multiply(ctm);
    ctm = product;
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PdfRect::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<4>(vm, [](auto& gs, const double* v) { gs.Rect(v[0], v[1], v[2], v[3]); });
}

bool CQV_PostscriptVM_Object_Operator_PdfSetColor::Execute(CQV_PostscriptVM& vm)
{
    // sc, scn, SC, SCN: one, three or four components (gray, RGB, CMYK); a
    // pattern name on top leaves the colour as it was.
    const bool bFill = !m_Text.empty() && std::islower(static_cast<unsigned char>(m_Text[0]));
    QV_PSVM_Ref top(vm.m_OperandStack.Pop());
    if (!top)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    const bool bPattern = !top->IsNumber();
    std::vector<double> components;
    if (!bPattern)
        components.push_back(top->GetReal());
    while (components.size() < 4) {
        CQV_PostscriptVM_Object* p = vm.m_OperandStack.Peek(0);
        if (!p || !p->IsNumber())
            break;
        QV_PSVM_Ref number(vm.m_OperandStack.Pop());
        components.insert(components.begin(), number->GetReal());
    }
    if (bPattern) {
        // The file's importer draws no pattern cells (it has no clips to keep them
        // inside the fill): the fill keeps its colour and the user is told.
        if (bFill)
            ++vm.m_nPatternsLeftOut;
        return true;
    }
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    if (components.size() == 1 || components.size() == 2)
        gs.SetGray(bFill, components.back());
    else if (components.size() == 3)
        gs.SetRgb(bFill, components[0], components[1], components[2]);
    else
        gs.SetCmyk(bFill, components[0], components[1], components[2], components[3]);
    return true;
}

namespace {

// Forms inside forms deeper than this are not drawn.
constexpr size_t kMaxFormDepth = 16;
// A form's content past this is not kept (real forms hold a few kilobytes).
constexpr size_t kMaxFormBytes = size_t(16) << 20;

// Runs decoded page-description data as content: in a saved state, with whatever
// it leaves on the stack and every unbalanced "q" dropped after it.
bool RunPdfContent(CQV_PostscriptVM& vm, QV_PSVM_SOURCE pData, const double* pMatrix)
{
    const int64_t nStates = vm.m_GStateStack.GetDepth();
    vm.m_GStateStack.Save();
    if (pMatrix) {
        CQV_Matrix product;
        product.SetAffine(pMatrix[0], pMatrix[1], pMatrix[2], pMatrix[3], pMatrix[4], pMatrix[5]);
        CQV_Matrix& ctm = QV_PSVM_GS(vm).m_CTM;
        product.Multiply(ctm);
        ctm = product;
    }
    const int64_t nDepth = vm.m_OperandStack.GetCount();
    QV_PSVM_Ref file(new CQV_PostscriptVM_Object_File(std::move(pData)));
    file->m_nExec = 1;
    const bool bResult = file->Execute(vm);
    while (vm.m_OperandStack.GetCount() > nDepth)
        QV_PSVM_DiscardOperands(vm, 1);
    while (vm.m_GStateStack.GetDepth() > nStates && vm.m_GStateStack.Restore()) {
    }
    return bResult;
}

// Draws the form that the resources name, as PDF readers do: its content in a
// saved state, mapped by its matrix, its names looked up in its own resources
// first. False only when the run must end; a form that cannot be drawn counts as
// a picture left out.
bool DrawPdfForm(CQV_PostscriptVM& vm, const std::string& name)
{
    CQV_PostscriptVM_PdfObjects& objects = vm.m_PdfObjects;
    const QV_PSVM_PDF_VALUE* pEntry = objects.FindResource("XObject", name);
    const QV_PSVM_PDF_OBJECT* pForm = pEntry && pEntry->kind == QV_PSVM_PDF_VALUE::kRef ? objects.Find(pEntry->ref)
                                                                                       : nullptr;
    const QV_PSVM_PDF_VALUE* pSubtype = pForm ? pForm->value.Get("Subtype") : nullptr;
    if (!pForm || !pForm->bStream || !pSubtype || pSubtype->text != "Form") {
        // A picture: counted when its data was read past.
        if (!pSubtype || pSubtype->text != "Image")
            ++vm.m_nPicturesLeftOut;
        return true;
    }
    for (int64_t nOpen : objects.m_OpenForms)
        if (nOpen == pEntry->ref)
            return true;
    if (objects.m_OpenForms.size() >= kMaxFormDepth)
        return true;
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    if (const QV_PSVM_PDF_VALUE* pMatrix = objects.Resolve(pForm->value.Get("Matrix")))
        pMatrix->GetMatrix(matrix);
    const QV_PSVM_PDF_VALUE* pResources = objects.Resolve(pForm->value.Get("Resources"));
    objects.m_OpenForms.push_back(pEntry->ref);
    if (pResources)
        objects.m_Resources.push_back(pResources);
    const bool bResult = RunPdfContent(vm, QV_PSVM_MakeStringSource(pForm->data), matrix);
    if (pResources)
        objects.m_Resources.pop_back();
    objects.m_OpenForms.pop_back();
    return bResult || !vm.IsAborted();
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_PdfXObject::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref name;
    if (!QV_PSVM_PopOperands(vm, &name, 1))
        return false;
    if (!name->IsTextual()) {
        ++vm.m_nPicturesLeftOut;
        return true;
    }
    return DrawPdfForm(vm, name->GetText());
}

bool CQV_PostscriptVM_Object_Operator_PdfInlineData::Execute(CQV_PostscriptVM& vm)
{
    // "ID": the picture's parameters lie on the stack down to the mark of "BI";
    // its data follows in the content, up to "EI".
    std::string filter;
    int64_t nWidth = 0, nHeight = 0, nBits = 8, nComponents = 1;
    bool bMask = false;
    while (CQV_PostscriptVM_Object* pValue = vm.m_OperandStack.Peek(0)) {
        if (pValue->m_nType == QV_PSVM_TYPE_MARK)
            break;
        CQV_PostscriptVM_Object* pKey = vm.m_OperandStack.Peek(1);
        if (!pKey || pKey->m_nType == QV_PSVM_TYPE_MARK)
            break;
        const std::string& key = pKey->m_Text;
        if (key == "F" || key == "Filter") {
            CQV_PostscriptVM_Object* pFirst = pValue;
            if (pValue->m_nType == QV_PSVM_TYPE_ARRAY)
                pFirst = static_cast<CQV_PostscriptVM_Object_Array*>(pValue)->GetAt(0);
            if (pFirst)
                filter = pFirst->GetText();
        } else if (key == "W" || key == "Width") {
            nWidth = pValue->GetInt();
        } else if (key == "H" || key == "Height") {
            nHeight = pValue->GetInt();
        } else if (key == "BPC" || key == "BitsPerComponent") {
            nBits = pValue->GetInt();
        } else if (key == "CS" || key == "ColorSpace") {
            const std::string& space = pValue->GetText();
            nComponents = space == "RGB" || space == "DeviceRGB" ? 3 : space == "CMYK" || space == "DeviceCMYK" ? 4 : 1;
        } else if (key == "IM" || key == "ImageMask") {
            bMask = pValue->GetInt() != 0;
        }
        QV_PSVM_DiscardOperands(vm, 2);
    }
    vm.m_OperandStack.ClearToMark();
    if (bMask)
        nBits = nComponents = 1;
    CQV_PostscriptVM_Scanner& scanner = *vm.m_pCurrentScanner;
    QV_PSVM_SOURCE pData = QV_PSVM_MakeScannerSource(&scanner);
    if (QV_PSVM_SOURCE pText = QV_PSVM_MakeFilter(filter, pData); pText && (filter == "A85" || filter == "AHx" ||
                                                                           filter == "ASCII85Decode" ||
                                                                           filter == "ASCIIHexDecode")) {
        // Text-encoded data ends at its own marker.
        pText->Drain(vm);
    } else if (filter.empty() && nWidth > 0 && nHeight > 0 && nBits > 0 && nWidth < (1 << 24) && nBits <= 16) {
        const int64_t nBytes = (nWidth * nComponents * nBits + 7) / 8 * nHeight;
        for (int64_t n = 0; n < nBytes && pData->Get() >= 0; ++n) {
        }
    } else {
        // Binary data of a codec: up to white space, "EI" and white space.
        int nSeen = 0; // 1 after white space, 2 after "E", 3 after "I"
        for (int c; (c = pData->Get()) >= 0;) {
            const bool bSpace = std::isspace(c) != 0;
            if (nSeen == 3 && bSpace)
                break;
            nSeen = bSpace ? 1 : (nSeen == 1 && c == 'E') ? 2 : (nSeen == 2 && c == 'I') ? 3 : 0;
        }
    }
    ++vm.m_nPicturesLeftOut;
    return !vm.IsAborted();
}

bool CQV_PostscriptVM_Object_Operator_PdfObject::Execute(CQV_PostscriptVM& vm)
{
    // "obj" begins an object after its number and generation; "endobj" keeps the
    // value the object left and drops the rest.
    QV_PSVM_Ref operands[2];
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    vm.m_PdfObjects.m_nCurrent = operands[1]->m_nType == QV_PSVM_TYPE_INTEGER ? operands[1]->GetInt() : -1;
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Mark("["));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PdfEndObject::Execute(CQV_PostscriptVM& vm)
{
    CQV_PostscriptVM_PdfObjects& objects = vm.m_PdfObjects;
    CQV_PostscriptVM_Object* pValue = vm.m_OperandStack.Peek(0);
    CQV_PostscriptVM_Object* pMark = vm.m_OperandStack.Peek(1);
    // A stream was kept when its data was read.
    if (objects.m_nCurrent >= 0 && pValue && pValue->m_nType != QV_PSVM_TYPE_MARK && pMark &&
        pMark->m_nType == QV_PSVM_TYPE_MARK && !objects.Find(objects.m_nCurrent)) {
        QV_PSVM_PDF_OBJECT object;
        object.value = CQV_PostscriptVM_PdfObjects::Convert(pValue);
        const QV_PSVM_PDF_VALUE* pType = object.value.Get("Type");
        if (pType && pType->text == "Page")
            objects.m_nLastPage = objects.m_nCurrent;
        objects.Store(objects.m_nCurrent, std::move(object));
    }
    objects.m_nCurrent = -1;
    vm.m_OperandStack.ClearToMark();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PdfReference::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2];
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    // Kept as a name that no PDF name can be, which the object store reads back.
    vm.m_OperandStack.Push(
        new CQV_PostscriptVM_Object_Name(CQV_PostscriptVM_PdfObjects::RefName(operands[1]->GetInt()), 0));
    return true;
}

namespace {

// The filters a stream dictionary names, outermost first.
std::vector<std::string> StreamFilters(CQV_PostscriptVM_Object_Dict* pDict)
{
    std::vector<std::string> names;
    CQV_PostscriptVM_Object* pFilter = pDict->Get("Filter");
    if (!pFilter)
        return names;
    if (pFilter->m_nType == QV_PSVM_TYPE_ARRAY) {
        auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(pFilter);
        for (int64_t i = 0; i < pArray->GetLength(); ++i)
            names.push_back(pArray->GetAt(i)->GetText());
    } else {
        names.push_back(pFilter->GetText());
    }
    return names;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_PdfStream::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref dict;
    if (!QV_PSVM_PopChecked(vm, dict, QV_PSVM_IsDict))
        return false;
    auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(dict.Get());
    // The data runs from the line after "stream" to "endstream"; a stored length
    // may be a reference to an object further on, so the keyword is what counts.
    QV_PSVM_SOURCE pData =
        QV_PSVM_MakeFilter("SubFileDecode", QV_PSVM_MakeScannerSource(vm.m_pCurrentScanner), 0, "endstream");
    QV_PSVM_SOURCE pDecoded = pData;
    bool bDecodable = true;
    for (const std::string& name : StreamFilters(pDict)) {
        QV_PSVM_SOURCE pNext = QV_PSVM_MakeFilter(name, pDecoded);
        if (!pNext || name == "DCT" || name == "DCTDecode") {
            bDecodable = false;
            break;
        }
        pDecoded = pNext;
    }
    // Pictures, fonts and other data: read past; page content is run, and forms are
    // kept for the content that draws them.
    CQV_PostscriptVM_PdfObjects& objects = vm.m_PdfObjects;
    const bool bContent = bDecodable && !objects.m_bInProlog && !pDict->Get("Subtype") && !pDict->Get("Type") &&
                          !pDict->Get("Length1") && !pDict->Get("Length2") && !pDict->Get("N") &&
                          !pDict->Get("FunctionType") && !pDict->Get("PatternType") && !pDict->Get("ShadingType");
    CQV_PostscriptVM_Object* pSubtype = pDict->Get("Subtype");
    if (pSubtype && pSubtype->GetText() == "Image")
        ++vm.m_nPicturesLeftOut;
    bool bResult = true;
    if (bContent) {
        // The content draws with the resources of the page read before it.
        const QV_PSVM_PDF_OBJECT* pPage = objects.Find(objects.m_nLastPage);
        const QV_PSVM_PDF_VALUE* pResources = pPage ? objects.Resolve(pPage->value.Get("Resources")) : nullptr;
        objects.m_Resources.clear();
        if (pResources)
            objects.m_Resources.push_back(pResources);
        bResult = RunPdfContent(vm, pDecoded, nullptr);
        objects.m_Resources.clear();
    } else if (objects.m_nCurrent >= 0) {
        QV_PSVM_PDF_OBJECT object;
        object.value = CQV_PostscriptVM_PdfObjects::Convert(pDict);
        object.bStream = true;
        if (bDecodable && pSubtype && pSubtype->GetText() == "Form") {
            for (int c; (c = pDecoded->Get()) >= 0 && object.data.size() <= kMaxFormBytes;)
                object.data.push_back(char(c));
        }
        objects.Store(objects.m_nCurrent, std::move(object));
    }
    pData->Drain(vm);
    return bResult && !vm.IsAborted();
}

bool CQV_PostscriptVM_Object_DictPdf::Populate()
{
    for (const DISCARD_ENTRY& entry : kDiscarded)
        Register(entry.pName, new CQV_PostscriptVM_Object_Operator_PdfDiscard());
    static const QV_PSVM_OPERATOR_ENTRY kEntries[] = {
        {"q", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_GSave>},
        {"Q", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_GRestore>},
        {"cm", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfConcat>},
        {"re", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfRect>},
        {"rg", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetRgbColor>},
        {"RG", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetRgbColor>},
        {"sc", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfSetColor>},
        {"scn", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfSetColor>},
        {"SC", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfSetColor>},
        {"SCN", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfSetColor>},
        {"f*", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintFill>},
        {"B*", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintFillStroke>},
        {"b*", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintClosePathFillStroke>},
        {"n", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintNoFillNoStroke>},
        {"W", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_Clip>},
        {"W*", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_EoClip>},
        {"Do", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfXObject>},
        {"BI", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_Mark>},
        {"ID", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfInlineData>},
        {"obj", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfObject>},
        {"endobj", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfEndObject>},
        {"R", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfReference>},
        {"stream", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_PdfStream>},
    };
    for (const QV_PSVM_OPERATOR_ENTRY& entry : kEntries)
        Register(entry.pName, entry.pfnMake());
    return true;
}
