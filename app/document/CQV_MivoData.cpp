#include "app/document/CQV_MivoData.h"
#include "app/records/Mivo_HookLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoOwnerRegistry_p.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "toolkit/core/QV_Resources.h"

namespace {

uint64_t s_DocumentCounter = 0;
// Page colours handed out in turn; all white.
constexpr uint32_t kPageColors[6] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                     0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

CQV_MivoOwnerRegistry<CQV_MivoDataList>& Registry()
{
    static CQV_MivoOwnerRegistry<CQV_MivoDataList> lists;
    return lists;
}

// Moves element from -> to with the rules shared by pages and documents.
template <typename T>
bool MoveInVector(std::vector<T*>& v, int64_t from, int64_t to)
{
    if (from == to)
        return false;
    from = std::max<int64_t>(from, 0);
    to = std::max<int64_t>(to, 0);
    const int64_t count = static_cast<int64_t>(v.size());
    if (from < to) {
        // A target beyond the end moves to the end; never past it.
        to = std::min(to, count);
        if (to > 0 && from < count) {
            T* item = v[static_cast<size_t>(from)];
            v.erase(v.begin() + from);
            v.insert(v.begin() + (to - 1), item);
        }
    } else if (from < count && to < count) {
        T* item = v[static_cast<size_t>(from)];
        v.erase(v.begin() + from);
        v.insert(v.begin() + to, item);
    }
    return true;
}

} // namespace

double Mivo_MilsToInches(int64_t mils) { return static_cast<double>(mils / 1000) + (mils % 1000) / 1000.0; }

int64_t Mivo_InchesToMils(double inches) { return static_cast<int64_t>(inches * 1000.0); }

namespace {

QV_MivoCutterFrameHook g_CutterFrameHook = nullptr;

bool ActiveCutterFrame(QV_MIVO_CUTTER_FRAME* pFrame)
{
    if (!g_CutterFrameHook) {
        Mivo_HookEmpty("cutter frame");
        return false;
    }
    return g_CutterFrameHook(pFrame);
}

} // namespace

void Mivo_SetCutterFrameHook(QV_MivoCutterFrameHook hook) { g_CutterFrameHook = hook; }

QV_MivoCutterFrameHook Mivo_GetCutterFrameHook() { return g_CutterFrameHook; }

// ---------------------------------------------------------------- construction

CQV_MivoData::CQV_MivoData(CQV_MivoDataList* owner)
    : m_SerialNumber(++s_DocumentCounter), m_pOwner(owner), m_UndoManager(this, 0)
{
    InitDefaults();
    m_ParentProcessId = static_cast<int64_t>(getppid());
    CQV_Path temp;
    if (QV_GetAppTempFolderPath(&temp)) {
        const std::string name = "_mivoauto_" + std::to_string(static_cast<long long>(m_ParentProcessId));
        m_AutoSavePath.SetPathInFolder(temp, name.c_str());
    }
    m_Title = "Untitled";
}

CQV_MivoData::~CQV_MivoData()
{
    // A closed document leaves no undo data behind: its actions go, then its folder.
    m_UndoManager.CQV_UndoManager::Clear();
    m_UndoManager.CleanFolder(true);
    DeletePages();
    if (!m_AutoSavePath.GetPathString().empty() && m_AutoSavePath.FileExists())
        m_AutoSavePath.DeleteFile();
}

void CQV_MivoData::InitDefaults()
{
    m_PageColorIndex = 0;
    m_NextPageId = 1;
    m_NextPageNumber = 1;
    if (!m_AutoSavePath.GetPathString().empty() && m_AutoSavePath.FileExists())
        m_AutoSavePath.DeleteFile();
    m_MatWidth = m_MatHeight = 12000;
    m_MatKind = 1;
    m_Orientation = 1;
    m_MaterialX = m_MaterialY = 0;
    m_MaterialWidth = m_MaterialHeight = 12000;
    m_Units = 0;
    m_ToolData.Reset();
    m_ToolData.SetTool(0);
    UpdateCutArea();
    m_TextInsertX = m_CutAreaLeft;
    m_TextInsertY = m_CutAreaTop;
    m_pCurrentPage = nullptr;
    DeletePages();
}

void CQV_MivoData::Reset()
{
    m_PageColorIndex = 0;
    m_NextPageId = 1;
    m_NextPageNumber = 1;
    m_pCurrentPage = nullptr;
    DeletePages();
    m_ProjectInfo.Clear();
}

void CQV_MivoData::DeletePages()
{
    m_pCurrentPage = nullptr;
    std::vector<CQV_MivoPage*> pages;
    pages.swap(m_Pages);
    for (CQV_MivoPage* p : pages)
        delete p;
}

void CQV_MivoData::SetAutoSaveName(const CQV_Path& folder)
{
    m_ParentProcessId = static_cast<int64_t>(getppid());
    CQV_String name;
    name.Format("_mivoauto_%lld", static_cast<long long>(m_ParentProcessId));
    m_AutoSavePath.SetPathInFolder(folder, name.GetString());
}

void CQV_MivoData::SetFilePath(const CQV_Path& path)
{
    m_FilePath = path;
    m_Title = path.GetFilenameString(true).c_str();
}

void CQV_MivoData::ResetFileName()
{
    m_FilePath = CQV_Path("");
    m_Title = "Untitled";
}

// ---------------------------------------------------------------- pages

CQV_MivoPage* CQV_MivoData::GetPage(int64_t index) const
{
    return index >= 0 && index < GetPageCount() ? m_Pages[static_cast<size_t>(index)] : nullptr;
}

int64_t CQV_MivoData::GetPageIndex(const CQV_MivoPage* page) const
{
    auto it = std::find(m_Pages.begin(), m_Pages.end(), page);
    return it == m_Pages.end() ? -1 : static_cast<int64_t>(it - m_Pages.begin());
}

int64_t CQV_MivoData::GetCurrentPageIndex() const
{
    const int64_t i = m_pCurrentPage ? GetPageIndex(m_pCurrentPage) : -1;
    return i < 0 ? 0 : i;
}

void CQV_MivoData::SetCurrentPage(int64_t index)
{
    if (CQV_MivoPage* p = GetPage(index))
        m_pCurrentPage = p;
}

CQV_MivoPage* CQV_MivoData::FindPageById(int64_t id) const
{
    for (CQV_MivoPage* p : m_Pages)
        if (p->m_PageId == id)
            return p;
    return nullptr;
}

void CQV_MivoData::AddPage(CQV_MivoPage* page)
{
    if (!page)
        return;
    page->m_pDocument = this;
    m_Pages.push_back(page);
    m_pCurrentPage = page;
    Mivo_AddModifyCount(1);
}

bool CQV_MivoData::ReplacePage(CQV_MivoPage* page, int64_t id)
{
    CQV_MivoPage* old = FindPageById(id);
    if (!page || !old || old == page)
        return false;
    const int64_t i = GetPageIndex(old);
    m_Pages[static_cast<size_t>(i)] = page;
    page->m_pDocument = this;
    if (m_pCurrentPage == old)
        m_pCurrentPage = page;
    delete old;
    return true;
}

bool CQV_MivoData::DeletePage(CQV_MivoPage* page, CQV_UndoAction_Mivo* action)
{
    if (m_Pages.empty())
        return false;
    if (m_Pages.size() == 1) {
        if (page != m_Pages.front())
            return false;
        m_pCurrentPage = nullptr;
        if (action)
            action->AddItem(new CQV_UndoActionItem_Mivo_DeletePage(page));
        else
            delete page;
        m_Pages.clear();
        if (action) {
            // A recorded deletion never leaves the document without a page.
            auto* fresh = new CQV_MivoPage(this);
            AddPage(fresh);
            action->AddItem(new CQV_UndoActionItem_Mivo_AddPage(fresh));
        }
    } else {
        const int64_t i = GetPageIndex(page);
        if (i < 0)
            return false;
        m_pCurrentPage = nullptr;
        // The item takes the page's place while the page still stands in the list.
        CQV_UndoActionItem_Mivo_DeletePage* item = action ? new CQV_UndoActionItem_Mivo_DeletePage(page) : nullptr;
        m_Pages.erase(m_Pages.begin() + i);
        if (item)
            action->AddItem(item);
        else
            delete page;
        m_pCurrentPage = m_Pages[static_cast<size_t>(i == 0 ? 0 : i - 1)];
    }
    Mivo_AddModifyCount(1);
    return true;
}

bool CQV_MivoData::DeletePageAt(int64_t index)
{
    CQV_MivoPage* p = GetPage(index);
    return p ? DeletePage(p, nullptr) : false;
}

bool CQV_MivoData::MovePage(int64_t from, int64_t to) { return MoveInVector(m_Pages, from, to); }

int64_t CQV_MivoData::NextPageId(bool advance)
{
    const int64_t id = m_NextPageId;
    if (advance)
        ++m_NextPageId;
    return id;
}

uint32_t CQV_MivoData::GetDefaultPageColor(bool advance)
{
    const uint32_t colour = kPageColors[m_PageColorIndex];
    if (advance)
        m_PageColorIndex = (m_PageColorIndex + 1 >= 6) ? 0 : m_PageColorIndex + 1;
    return colour;
}

void CQV_MivoData::GetDefaultPageName(CQV_String& name, bool advance)
{
    name.Format("Page %lld", static_cast<long long>(m_NextPageNumber));
    if (advance)
        ++m_NextPageNumber;
}

// ---------------------------------------------------------------- walks

void CQV_MivoData::CollectIds(std::vector<uint32_t>& ids, int flags)
{
    ids.clear();
    if (flags & 2) {
        if (m_pCurrentPage && m_pCurrentPage->m_pRoot)
            m_pCurrentPage->m_pRoot->CollectIds(ids, true);
    } else {
        for (CQV_MivoPage* p : m_Pages)
            if (p->m_pRoot)
                p->m_pRoot->CollectIds(ids, true);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void CQV_MivoData::PropagateIdToPages(uint32_t id)
{
    for (CQV_MivoPage* p : m_Pages)
        if (p->m_pRoot)
            p->m_pRoot->PropagateId(id, true);
}

void CQV_MivoData::RemapPages(void* table, void* arg)
{
    for (CQV_MivoPage* p : m_Pages)
        if (p->m_pRoot)
            p->m_pRoot->RemapChildren(table, arg);
}

void CQV_MivoData::UpdateMaterialPresets(const CQV_MivoCutMaterialPreset* preset,
                                         const CQV_MivoCutMaterialPreset* replacement)
{
    for (CQV_MivoPage* p : m_Pages)
        p->UpdateMaterialPresets(preset, replacement);
}

// ---------------------------------------------------------------- mat and material

void CQV_MivoData::GetMatSize(double* w, double* h) const
{
    *w = Mivo_MilsToInches(m_MatWidth);
    *h = Mivo_MilsToInches(m_MatHeight);
}

void CQV_MivoData::GetOrientedMatSize(double* a, double* b) const
{
    GetMatSize(a, b);
    if (m_Orientation == 1)
        std::swap(*a, *b);
}

void CQV_MivoData::GetMatCenter(double* x, double* y) const
{
    GetMatSize(x, y);
    *x /= 2.0;
    *y /= 2.0;
}

void CQV_MivoData::GetMatSizeRaw(int64_t* w, int64_t* h) const
{
    *w = m_MatWidth;
    *h = m_MatHeight;
}

bool CQV_MivoData::SetMatSizeRaw(int64_t w, int64_t h)
{
    if (w < CQV_MivoMatSizeLimits::s_MinWidth || w > CQV_MivoMatSizeLimits::s_MaxWidth ||
        h < CQV_MivoMatSizeLimits::s_MinHeight || h > CQV_MivoMatSizeLimits::s_MaxHeight)
        return false;
    m_MatWidth = w;
    m_MatHeight = h;
    UpdateCutArea();
    m_MaterialWidth = w;
    m_MaterialHeight = h;
    return true;
}

void CQV_MivoData::GetMaterialSize(double* w, double* h) const
{
    *w = Mivo_MilsToInches(m_MaterialWidth);
    *h = Mivo_MilsToInches(m_MaterialHeight);
}

void CQV_MivoData::GetOrientedMaterialSize(double* a, double* b) const
{
    GetMaterialSize(a, b);
    if (m_Orientation == 1)
        std::swap(*a, *b);
}

void CQV_MivoData::GetMaterialSizeRaw(int64_t* w, int64_t* h) const
{
    *w = m_MaterialWidth;
    *h = m_MaterialHeight;
}

bool CQV_MivoData::SetMaterialSizeRaw(int64_t w, int64_t h)
{
    if (w < 1000 || w > m_MatWidth || h < 1000 || h > m_MatHeight)
        return false;
    m_MaterialWidth = w;
    m_MaterialHeight = h;
    return true;
}

void CQV_MivoData::SetOrientation(int32_t orientation, bool adjustObjects)
{
    double angle = 0.0;
    if (orientation != m_Orientation)
        angle = orientation == 0 ? 90.0 : -90.0;
    m_Orientation = orientation;
    UpdateCutArea();
    if (angle == 0.0 || !adjustObjects)
        return;
    double W = 0, H = 0;
    GetMatSize(&W, &H);
    const double A = orientation == 1 ? H : W;
    const double B = orientation == 1 ? W : H;
    for (CQV_MivoPage* p : m_Pages) {
        if (!p->m_pRoot)
            continue;
        for (CQV_MivoObject* o : p->m_pRoot->m_Children) {
            double x = 0, y = 0, w = 0, h = 0;
            o->GetPosition(&x, &y);
            o->GetSize(&w, &h);
            o->Rotate(kMivoXfStore, angle, angle);
            o->UpdateBounds();
            if (angle > 0)
                o->SetPosition(y, B - (x + w));
            else
                o->SetPosition(A - (y + h), x);
        }
    }
}

void CQV_MivoData::UpdateCutArea()
{
    double W = 0, H = 0;
    GetMatSize(&W, &H);
    double l = 0, r = 0, t = 0, b = 0;
    QV_MIVO_CUTTER_FRAME frame;
    if (ActiveCutterFrame(&frame)) {
        l = frame.left;
        r = frame.right;
        t = frame.top;
        b = frame.bottom;
    }
    m_CutAreaLeft = l;
    m_CutAreaTop = t;
    m_CutAreaRight = W - r;
    m_CutAreaBottom = H - b;
}

bool CQV_MivoData::ClampMatSize()
{
    const int64_t w = std::clamp(m_MatWidth, CQV_MivoMatSizeLimits::s_MinWidth, CQV_MivoMatSizeLimits::s_MaxWidth);
    const int64_t h = std::clamp(m_MatHeight, CQV_MivoMatSizeLimits::s_MinHeight, CQV_MivoMatSizeLimits::s_MaxHeight);
    const bool changed = w != m_MatWidth || h != m_MatHeight;
    m_MatWidth = w;
    m_MatHeight = h;
    m_MaterialWidth = std::min(m_MaterialWidth, w);
    m_MaterialHeight = std::min(m_MaterialHeight, h);
    UpdateCutArea();
    return changed;
}

void CQV_MivoData::GetCutterOrigin(double* x, double* y) const
{
    *x = *y = 0.0;
    QV_MIVO_CUTTER_FRAME frame;
    if (!ActiveCutterFrame(&frame))
        return;
    const int corner = frame.originCorner;
    if (corner < 0 || corner > 3)
        return;
    double W = 0, H = 0;
    GetMatSize(&W, &H);
    static const int kVertical[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};   // (H or 0, W or 0)
    static const int kHorizontal[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}}; // (W or 0, H or 0)
    if (m_Orientation == 1) {
        *x = kVertical[corner][0] ? H : 0.0;
        *y = kVertical[corner][1] ? W : 0.0;
    } else {
        *x = kHorizontal[corner][0] ? W : 0.0;
        *y = kHorizontal[corner][1] ? H : 0.0;
    }
}

bool CQV_MivoData::SetZoom(double z)
{
    if (!(z > 0.01 && z < 100.0))
        return false;
    m_Zoom = z;
    Mivo_SetZoom(z);
    return true;
}

void CQV_MivoData::GetTextInsertPoint(double* x, double* y) const
{
    *x = m_TextInsertX;
    *y = m_TextInsertY;
}

void CQV_MivoData::SetTextInsertPoint(double x, double y)
{
    m_TextInsertX = x;
    m_TextInsertY = y;
}

void CQV_MivoData::GetTextStartPoint(double* x, double* y) const
{
    *x = m_TextStartX;
    *y = m_TextStartY;
}

void CQV_MivoData::SetTextStartPoint(double x, double y)
{
    m_TextStartX = x;
    m_TextStartY = y;
}

// ---------------------------------------------------------------- open-document list

CQV_MivoDataList::~CQV_MivoDataList()
{
    m_pCurrentDocument = nullptr;
    std::vector<CQV_MivoData*> docs;
    docs.swap(m_Documents);
    for (CQV_MivoData* d : docs)
        delete d;
}

bool CQV_MivoDataList::AddDocument(CQV_MivoData* document, bool nameIt)
{
    if (!document)
        return false;
    document->m_pOwner = this;
    if (nameIt) {
        CQV_String name;
        NextUntitledName(name);
        document->SetTitle(name);
    }
    document->SetAutoSaveName(document->m_UndoManager.GetFolder());
    document->m_UndoManager.SetCapacity(500);
    m_Documents.push_back(document);
    m_pCurrentDocument = document;
    return true;
}

void CQV_MivoDataList::NextUntitledName(CQV_String& name) const
{
    std::vector<long> taken;
    for (const CQV_MivoData* d : m_Documents) {
        const char* title = d->m_Title.GetString();
        const char* at = title ? std::strstr(title, "Untitled-") : nullptr;
        if (!at)
            continue;
        at += 9;
        long n = 0;
        while (*at >= '0' && *at <= '9' && n < 100000000)
            n = n * 10 + (*at++ - '0');
        taken.push_back(n);
    }
    std::sort(taken.begin(), taken.end());
    const long count = static_cast<long>(taken.size());
    long chosen = count + 1;
    for (long j = 1; j <= count; ++j) {
        if (!std::binary_search(taken.begin(), taken.end(), j)) {
            chosen = j;
            break;
        }
    }
    name.Format("Untitled-%ld", chosen);
}

bool CQV_MivoDataList::CloseDocument(uint64_t serialNumber)
{
    auto it = std::find_if(m_Documents.begin(), m_Documents.end(),
                           [serialNumber](const CQV_MivoData* d) { return d->m_SerialNumber == serialNumber; });
    if (it == m_Documents.end())
        return false;
    const int64_t i = it - m_Documents.begin();
    CQV_MivoData* doc = *it;
    m_Documents.erase(it);
    if (m_pCurrentDocument == doc)
        m_pCurrentDocument = nullptr;
    delete doc;
    if (m_Documents.empty())
        m_pCurrentDocument = nullptr;
    else
        m_pCurrentDocument = m_Documents[static_cast<size_t>(i == 0 ? 0 : i - 1)];
    return true;
}

CQV_MivoData* CQV_MivoDataList::SetCurrentDocument(int64_t index)
{
    CQV_MivoData* d = GetDocument(index);
    if (d)
        m_pCurrentDocument = d;
    return d;
}

CQV_MivoData* CQV_MivoDataList::GetDocument(int64_t index) const
{
    return index >= 0 && index < GetDocumentCount() ? m_Documents[static_cast<size_t>(index)] : nullptr;
}

namespace {

// The absolute form with ".", ".." and links resolved as far as the path exists.
std::string DocumentListCanonicalPath(const CQV_Path& path)
{
    std::string text = path.GetPathString();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text.empty())
        return text;
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(text, ec);
    return ec ? text : canonical.string();
}

} // namespace

CQV_MivoData* CQV_MivoDataList::FindDocumentByPath(const CQV_Path& path)
{
    // Exact comparison: on this system "A.vesk5" and "a.vesk5" are two files.
    const std::string wanted = DocumentListCanonicalPath(path);
    if (wanted.empty())
        return nullptr;
    for (CQV_MivoData* d : m_Documents) {
        if (DocumentListCanonicalPath(d->m_FilePath) == wanted) {
            m_pCurrentDocument = d;
            return d;
        }
    }
    return nullptr;
}

bool CQV_MivoDataList::MoveDocument(int64_t from, int64_t to) { return MoveInVector(m_Documents, from, to); }

void CQV_MivoDataList::UpdateMaterialPresets(const CQV_MivoCutMaterialPreset* preset,
                                             const CQV_MivoCutMaterialPreset* replacement)
{
    if (!preset || !replacement)
        return;
    for (CQV_MivoData* d : m_Documents)
        d->UpdateMaterialPresets(preset, replacement);
}

CQV_MivoDataList* Mivo_CreateDataList(const void* ownerKey) { return Registry().Create(ownerKey); }

CQV_MivoDataList* Mivo_FindDataList(const void* ownerKey) { return Registry().Find(ownerKey); }

bool Mivo_DeleteDataList(const void* ownerKey) { return Registry().Delete(ownerKey); }

void Mivo_GetCurrentTextInsertPoint(CQV_MivoDataList* list, double* x, double* y)
{
    if (list && list->m_pCurrentDocument)
        list->m_pCurrentDocument->GetTextInsertPoint(x, y);
}

void Mivo_SetCurrentTextInsertPoint(CQV_MivoDataList* list, double x, double y)
{
    if (list && list->m_pCurrentDocument)
        list->m_pCurrentDocument->SetTextInsertPoint(x, y);
}

int64_t CQV_MivoData::RelinkImages(const std::map<std::string, std::vector<CQV_MivoObjectImage*>>& located)
{
    int64_t done = 0;
    for (const auto& [file, images] : located)
        for (CQV_MivoObjectImage* image : images)
            if (image && image->RelinkImageFile(CQV_Path(file)))
                ++done;
    return done;
}
