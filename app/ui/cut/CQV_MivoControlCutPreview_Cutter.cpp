/*
 * Builds the picture of a cutter around the mat from SVG pieces and draws it. A frame's Load
 * stores the extents, imports the pieces, sets them in a row of left side, bar and right side with
 * the bottom behind the bar, turns the row for orientation 0, and leaves the margins for the mat
 * in m_fLeftWidth, m_fTopHeight and m_fRightWidth. The bottom is drawn by DrawBackground and the
 * rest by DrawForeground, so the caller can paint between them. Parsed pictures sit in one
 * mutex-guarded map that hands out clones, and PicturesReady can fill it ahead on a worker thread.
 */
#include "app/ui/cut/CQV_MivoControlCutPreview_Cutter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Draws a piece when it is there (the extras are optional).
void DrawPiece(CQV_MivoGfxContext& g, const QV_FramePiece& piece, uint64_t flags)
{
    if (piece)
        piece->Draw(g, flags, nullptr, nullptr);
}

// Draws with the dimmed-fill opacity at a value of its own, giving the old one back.
class FrameOpacityScope {
public:
    // The opacity is a global that other drawing reads too, so it is changed only for the life of
    // this object. Copying is deleted because a second destructor would write the saved value back
    // again at the wrong time.
    explicit FrameOpacityScope(double opacity) : m_fSaved(g_MivoDimOpacity) { g_MivoDimOpacity = opacity; }
    ~FrameOpacityScope() { g_MivoDimOpacity = m_fSaved; }
    FrameOpacityScope(const FrameOpacityScope&) = delete;
    FrameOpacityScope& operator=(const FrameOpacityScope&) = delete;

private:
    double m_fSaved;
};

// Sides with their own flags, then the carriage pieces dimmed at an opacity of their own.
void DrawSidesAndCarriage(CQV_MivoGfxContext& g, const QV_FRAME_PIECES& p, uint64_t sideFlags, double opacity,
                          const QV_FramePiece* pCarriageExtra)
{
    DrawPiece(g, p.left, sideFlags);
    DrawPiece(g, p.right, sideFlags);
    // Opened after the sides are drawn, so they keep the opacity in force before; it lasts to the
    // end of the function and covers the bar and the extra.
    FrameOpacityScope scope(opacity);
    DrawPiece(g, p.top, CQV_MivoControlCutPreview_Cutter::kForegroundFlags);
    if (pCarriageExtra)
        DrawPiece(g, *pCarriageExtra, CQV_MivoControlCutPreview_Cutter::kForegroundFlags);
}

// Puts the pieces in one free-standing selection.
void FrameSelect(CQV_MivoSelection& selection, std::initializer_list<CQV_MivoObject*> pieces)
{
    for (CQV_MivoObject* p : pieces)
        if (p)
            selection.Add(p, false, false);
}

// Turns the selection a quarter about its centre.
void FrameTurn(CQV_MivoSelection& selection)
{
    // Turning the pieces as one group keeps their arrangement, but the group's corner moves. A
    // group 20 wide and 10 high at the origin turns about (10, 5) and then spans x 5 to 15 and y
    // -5 to 15, which is why callers follow with MoveTo.
    double cx = 0, cy = 0;
    selection.GetCenter(&cx, &cy);
    selection.SetRotationCenter(cx, cy);
    selection.Rotate(90);
}

// The bar beside the left side, the right side after the bar, the bottom under
// the bar; a bar width above 0 stretches bar and bottom to it.
void FrameLayoutRow(QV_FRAME_PIECES& p, double barWidth, double drop)
{
    // Everything is placed from the left side's right edge. With the left side at x 0 and 2 wide
    // and a bar width of 12, the bar starts at 2 and the right side at 14. The drop lowers the bar
    // only.
    const double x = p.left->GetX() + p.left->GetWidth(), y = p.left->GetY();
    // The aspect lock must be off before the width changes, or the stretch would change the bar's
    // height as well.
    p.top->SetKeepAspectRatio(false);
    if (barWidth > 0)
        p.top->SetWidth(barWidth);
    p.top->SetPosition(x, y + drop);
    // Comes after the bar's stretch, since it uses the final width. The right side keeps its own
    // y.
    p.right->SetPosition(x + p.top->GetWidth(), p.right->GetY());
    p.bottom->SetKeepAspectRatio(false);
    if (barWidth > 0)
        p.bottom->SetWidth(barWidth);
    p.bottom->SetPosition(x, y);
}

} // namespace

// ---- pieces

namespace {

// Reading a picture prepares its fills with the clipper, most of a cut window's
// opening: a picture read before, byte for byte, is copied instead.
std::mutex g_FramePiecesMutex;

// Creating the map is thread-safe, but reading or changing it needs g_FramePiecesMutex held, as
// the worker and the main thread both import pieces.
std::map<std::string, QV_FramePiece>& FramePiecesRead()
{
    // Kept to the program's end, past the objects' own statics.
    static auto* s_Read = new std::map<std::string, QV_FramePiece>();
    return *s_Read;
}

} // namespace

QV_FramePiece Mivo_ImportFramePiece(CQV_MivoObjectImporterSvg& importer, const char* pName)
{
    QV_RESOURCE_FILE loader;
    QV_RESOURCE_DATA block;
    if (!QV_LoadResourceFile(&loader, "svg", pName, &block) || !block.m_pData || block.m_nSize == 0)
        return nullptr;
    std::map<std::string, QV_FramePiece>& read = FramePiecesRead();
    // The key is the name, a zero byte and the whole file content, so a resource whose bytes
    // change under the same name is parsed anew instead of matching the old picture.
    std::string key = pName ? pName : "";
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(QV_GetResourceData(&block)), block.m_nSize);
    {
        std::lock_guard<std::mutex> lock(g_FramePiecesMutex);
        const auto it = read.find(key);
        if (it != read.end()) {
            QV_FreeResource(&block);
            // The caller gets a clone of its own, because layouts stretch, move and turn their
            // pieces. Cloning happens under the lock so that the map entry cannot be cleared
            // meanwhile.
            return QV_FramePiece(it->second->Clone(0xFFFF, 0xFFFF));
        }
    }
    // Parsing runs without the lock, so a long read does not block other threads. Two threads may
    // parse the same picture at once; emplace then keeps the first copy and drops the second.
    QV_FramePiece piece(importer.ImportMemory(reinterpret_cast<const char*>(QV_GetResourceData(&block)),
                                              block.m_nSize, CQV_MivoObjectImporterSvg::kSvg72Dpi));
    // Freed before the result is checked, so a failed import releases the block too.
    QV_FreeResource(&block);
    // A piece cut off or damaged would place the others wrongly: no piece at all.
    if (importer.m_nParseStatus != 0 || !piece || piece->GetWidth() <= 0 || piece->GetHeight() <= 0)
        return nullptr;
    // The copy is taken before the piece is handed out, while it still has its imported size and
    // place.
    if (QV_FramePiece kept{piece->Clone(0xFFFF, 0xFFFF)}) {
        std::lock_guard<std::mutex> lock(g_FramePiecesMutex);
        read.emplace(std::move(key), std::move(kept));
    }
    return piece;
}

// All or nothing: a missing side, bar, bottom or requested extra clears the set and returns false,
// so after success callers may use the extras they named without a null test. The prefix "gcc"
// reads "gcc_left.svg" and so on; a null extra means none is wanted.
bool QV_FRAME_PIECES::Import(const char* pPrefix, const char* pExtra1, const char* pExtra2)
{
    Clear();
    CQV_MivoObjectImporterSvg importer;
    const std::string prefix = pPrefix;
    const auto one = [&](const char* ending) { return Mivo_ImportFramePiece(importer, (prefix + ending).c_str()); };
    left = one("_left.svg");
    right = one("_right.svg");
    top = one("_top.svg");
    bottom = one("_bottom.svg");
    if (pExtra1)
        extra1 = one(pExtra1);
    if (pExtra2)
        extra2 = one(pExtra2);
    if (!Has() || (pExtra1 && !extra1) || (pExtra2 && !extra2)) {
        Clear();
        return false;
    }
    return true;
}

namespace {

// The reading of the frame pictures on its worker, and who waits for its end.
struct FramePictureReading {
    // Guards started and waiting. The done flag is atomic because the worker sets it, and
    // PicturesReady first reads it, without this lock.
    std::mutex mutex;
    bool started = false;
    std::atomic<bool> done{false};
    std::vector<std::function<void()>> waiting;
};

FramePictureReading& FramePictures()
{
    // Kept to the program's end: a worker still reading may outlive the statics.
    static auto* s_Reading = new FramePictureReading();
    return *s_Reading;
}

} // namespace

bool CQV_MivoControlCutPreview_Cutter::ForgetPictures()
{
    FramePictureReading& reading = FramePictures();
    std::lock_guard<std::mutex> lock(reading.mutex);
    // Refused while the worker reads, since it would go on filling the map after the clearing.
    if (reading.started && !reading.done)
        return false;
    reading.started = false;
    reading.done = false;
    reading.waiting.clear();
    // Taken while reading.mutex is held. The worker holds only one of the two at a time, so the
    // order cannot deadlock; keep it that way when adding locks.
    std::lock_guard<std::mutex> hold(g_FramePiecesMutex);
    FramePiecesRead().clear();
    return true;
}

// True means the caller can load at once, and whenReady is then neither kept nor called. False
// means the reading is under way and whenReady will run later on the main thread. The first call
// starts the worker; later ones only join the wait.
bool CQV_MivoControlCutPreview_Cutter::PicturesReady(std::function<void()> whenReady)
{
    FramePictureReading& reading = FramePictures();
    // Without a main loop nothing could deliver the callbacks, so the caller is told to go ahead
    // and read the pictures itself.
    if (reading.done || !QV_HasMainLoop())
        return true;
    std::lock_guard<std::mutex> lock(reading.mutex);
    // On the main thread a callback added here cannot be missed: done is set before the hand-over
    // is posted, and the posted call cannot run until this one returns.
    if (whenReady)
        reading.waiting.push_back(std::move(whenReady));
    if (reading.started)
        return false;
    reading.started = true;
    std::thread([&reading] {
        // The frames a preview makes (InitForCutter): reading them fills the copies.
        QV_FRAME_PIECES pieces;
        pieces.Import("karto2");
        pieces.Import("uscutter", "_buttons.svg");
        pieces.Clear();
        // Set even when an import failed, so waiters are not left hanging; the frame's own Load
        // then reports the failure. It precedes the post so that a callback asking PicturesReady
        // again gets true.
        reading.done = true;
        QV_PostToMainThread([&reading] {
            std::vector<std::function<void()>> waiting;
            {
                std::lock_guard<std::mutex> hold(reading.mutex);
                // The list is swapped out so that the callbacks run without the lock; one that
                // calls PicturesReady or ForgetPictures would otherwise block on the mutex its own
                // thread holds.
                waiting.swap(reading.waiting);
            }
            for (const std::function<void()>& call : waiting)
                call();
        });
    }).detach();
    return false;
}

void QV_FRAME_PIECES::Clear()
{
    for (QV_FramePiece* p : {&left, &right, &top, &bottom, &extra1, &extra2})
        p->reset();
}

double QV_FRAME_PIECES::TotalWidth() const
{
    return Has() ? left->GetWidth() + top->GetWidth() + right->GetWidth() : 0.0;
}

double QV_FRAME_PIECES::TotalHeight() const
{
    // The left side alone gives the height of the row.
    return left ? left->GetHeight() : 0.0;
}

// ---- interface

bool CQV_MivoControlCutPreview_Cutter::Load(CQV_MivoData* pDocument, double a, double b)
{
    // The plain frame has no pictures, so storing the extents is all there is and it cannot fail.
    StoreExtents(pDocument, a, b);
    return true;
}

int CQV_MivoControlCutPreview_Cutter::Orientation(CQV_MivoData* pDocument)
{
    return pDocument ? int(pDocument->m_Orientation) : 1;
}

// Swaps the two extents unless the orientation is 1. With a 12 and b 24, orientation 1 stores A 12
// and B 24, and orientation 0 stores A 24 and B 12.
void CQV_MivoControlCutPreview_Cutter::StoreExtents(CQV_MivoData* pDocument, double a, double b)
{
    m_nOrientation = Orientation(pDocument);
    m_fExtentA = m_nOrientation == 1 ? a : b;
    m_fExtentB = m_nOrientation == 1 ? b : a;
}

double CQV_MivoControlCutPreview_Cutter::FirstArgument() const
{
    // Undoes the swap of StoreExtents, giving back the a it was passed: 12 in either orientation
    // in that example.
    return m_nOrientation == 1 ? m_fExtentA : m_fExtentB;
}

// Can still be null when there is no active cutter, so callers test the result.
CQV_MivoCutter* CQV_MivoControlCutPreview_Cutter::Cutter() const
{
    return m_pCutter ? m_pCutter : Mivo_GetActiveCutter();
}

void CQV_MivoControlCutPreview_FourPiece::DrawBackground(CQV_MivoGfxContext& g)
{
    DrawPiece(g, m_Pieces.bottom, kBackgroundFlags);
}

// ---- Karto 2

bool CQV_MivoControlCutPreview_Karto2::Load(CQV_MivoData* pDocument, double a, double b)
{
    StoreExtents(pDocument, a, b);
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import("karto2"))
        return false;
    p.top->SetKeepAspectRatio(false);
    p.top->SetPosition(p.left->GetX() + p.left->GetWidth(), p.left->GetY());
    m_fLeftWidth = p.left->GetWidth();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
    p.right->SetPosition(p.left->GetX() + p.left->GetWidth() + p.top->GetWidth(), p.right->GetY());
    p.bottom->SetKeepAspectRatio(false);
    p.bottom->SetPosition(p.left->GetX() + p.left->GetWidth(), p.left->GetY());
    double matWidth = a, matHeight = b;
    if (pDocument)
        pDocument->GetMatSize(&matWidth, &matHeight);
    // Read before the turn, because the formula for the turned frame needs the bar's length as it
    // lay in the row.
    const double topWidth = p.top->GetWidth();
    CQV_MivoSelection selection(nullptr);
    FrameSelect(selection, {p.left.get(), p.right.get(), p.top.get(), p.bottom.get()});
    if (m_nOrientation == 0) {
        FrameTurn(selection);
        selection.MoveTo(0, 0);
        // The bar's height becomes the left margin, so it must be copied before the next line
        // overwrites it. The top margin is what bar and right side leave over beyond the mat: a
        // bar of 14, a right side of 3 and a mat height of 12 leave 5, less kMatInset.
        m_fLeftWidth = m_fTopHeight;
        m_fTopHeight = topWidth + m_fRightWidth - kMatInset - matHeight;
    } else {
        selection.MoveTo(0, 0);
        m_fLeftWidth = p.left->GetWidth() + kMatInset;
        m_fTopHeight = p.top->GetHeight();
        m_fRightWidth = p.right->GetWidth();
    }
    return true;
}

void CQV_MivoControlCutPreview_Karto2::DrawForeground(CQV_MivoGfxContext& g)
{
    // The bar is drawn last and so lies over the ends of the sides.
    for (const QV_FramePiece* p : {&m_Pieces.left, &m_Pieces.right, &m_Pieces.top})
        DrawPiece(g, *p, kForegroundFlags);
}

// ---- roll cutters

double CQV_MivoControlCutPreview_Hpgl::BodyWidth(double material)
{
    // Rounds whole inches up to the next multiple of 12 and adds 1: 12 gives 13, while 13 gives 24
    // and so 25. A fraction counts only once it completes an inch, so 12.5 still gives 13.
    const double n = std::trunc((material + 11) / 12) * 12;
    // As n is a multiple of 12, the test catches 0 and below, and material under an inch still
    // gets the smallest body of 13.
    return n < 9 ? 13 : n + 1;
}

bool CQV_MivoControlCutPreview_Hpgl::LayoutRoll(const char* pPrefix, double bodyWidth, double drop,
                                                double buttonsInset)
{
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import(pPrefix, "_buttons.svg"))
        return false;
    m_fBarStart = p.left->GetX() + p.left->GetWidth();
    p.top->SetKeepAspectRatio(false);
    // The width is set first because m_fBarEnd, the right side and the buttons are all placed from
    // it.
    p.top->SetWidth(bodyWidth);
    p.top->SetPosition(m_fBarStart, p.left->GetY() + drop);
    m_fLeftWidth = p.left->GetWidth();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
    m_fBarEnd = m_fBarStart + p.top->GetWidth();
    p.right->SetPosition(m_fBarEnd, p.left->GetY());
    CQV_MivoObject& buttons = *p.extra1;
    // The buttons end buttonsInset before the bar's end and are centred on its height. With the
    // bar ending at 27, buttons 3 wide and an inset of 1.5, they start at 22.5.
    buttons.SetPosition(m_fBarEnd - buttons.GetWidth() - buttonsInset,
                        p.top->GetY() + m_fTopHeight / 2 - buttons.GetHeight() / 2);
    p.bottom->SetKeepAspectRatio(false);
    p.bottom->SetWidth(bodyWidth);
    p.bottom->SetPosition(m_fBarStart, p.left->GetY());
    return true;
}

bool CQV_MivoControlCutPreview_Hpgl::Load(CQV_MivoData* pDocument, double a, double b)
{
    // Must come before LoadPictures, whose body width is taken from FirstArgument and so from the
    // stored extents.
    StoreExtents(pDocument, a, b);
    if (!LoadPictures(pDocument) || !m_Pieces.Has())
        return false;
    QV_FRAME_PIECES& p = m_Pieces;
    CQV_MivoSelection selection(nullptr);
    FrameSelect(selection, {p.left.get(), p.top.get(), p.right.get(), p.bottom.get(), p.extra1.get()});
    CQV_MivoCutter* cutter = Cutter();
    const int corner = cutter ? cutter->GetOriginCorner() : 0;
    if (m_nOrientation == 1) {
        if (corner == 0) {
            m_fTopHeight = p.top->GetHeight();
            m_fLeftWidth = p.left->GetWidth();
            selection.MoveTo(0, 0);
        } else {
            // The carriage sits at the far end of the material.
            selection.MoveTo(0, m_fExtentB - p.top->GetHeight());
            m_fLeftWidth = p.left->GetWidth() + 0.5;
            m_fTopHeight = 0;
        }
        m_fRightWidth = p.right->GetWidth();
        return true;
    }
    FrameTurn(selection);
    if (corner == 0) {
        selection.MoveTo(0, 0);
        // Uses the bar height LayoutRoll stored before the turn; the next line overwrites it.
        m_fLeftWidth = m_fTopHeight;
        m_fTopHeight = p.right->GetWidth() + p.top->GetWidth();
    } else {
        selection.MoveTo(m_fExtentA - p.top->GetWidth(), 0);
        m_fLeftWidth = 0;
        m_fTopHeight = p.right->GetHeight() + 0.5;
    }
    return true;
}

bool CQV_MivoControlCutPreview_Hpgl::Relayout(CQV_MivoData* pDocument, double a, double b)
{
    // The document's mat as the preview's set-up passes it: height first.
    double height = a, width = b;
    if (pDocument)
        pDocument->GetMatHeightWidth(&height, &width);
    StoreExtents(pDocument, height, width);
    // Imports the pieces afresh, so the layout starts from untouched pictures and not from ones an
    // earlier Load has moved or turned.
    if (!LoadPictures(pDocument) || !m_Pieces.Has())
        return false;
    QV_FRAME_PIECES& p = m_Pieces;
    CQV_MivoSelection selection(nullptr);
    FrameSelect(selection, {p.left.get(), p.top.get(), p.right.get(), p.bottom.get(), p.extra1.get()});
    // Places the row as Load does for orientation 1 with an origin corner other than 0; there is
    // no turn here.
    selection.MoveTo(0, m_fExtentB - p.top->GetHeight());
    m_fLeftWidth = p.left->GetWidth() + 0.5;
    m_fTopHeight = 0;
    m_fRightWidth = p.right->GetWidth();
    return true;
}

void CQV_MivoControlCutPreview_Hpgl::DrawForeground(CQV_MivoGfxContext& g)
{
    // The opacity for the bar is restored when this returns, so the buttons get theirs from a new
    // scope. They come last to lie over the bar.
    DrawSidesAndCarriage(g, m_Pieces, SideFlags(), BarOpacity(), nullptr);
    FrameOpacityScope opacity(ButtonsOpacity());
    DrawPiece(g, m_Pieces.extra1, kForegroundFlags);
}

void CQV_MivoControlCutPreview_Hpgl::DrawBackground(CQV_MivoGfxContext& g)
{
    DrawPiece(g, m_Pieces.bottom, kBackgroundFlags);
}

bool CQV_MivoControlCutPreview_USCutter::LoadPictures(CQV_MivoData*)
{
    // The bar hangs 0.6 below the top of the sides, and the buttons stop 1.5 short of its end.
    return LayoutRoll("uscutter", BodyWidth(FirstArgument()), 0.6, 1.5);
}

bool CQV_MivoControlCutPreview_SilverBullet::LoadPictures(CQV_MivoData*)
{
    return LayoutRoll("sbullet", BodyWidth(FirstArgument()), 0, 0);
}

bool CQV_MivoControlCutPreview_Gcc::LoadPictures(CQV_MivoData*)
{
    return LayoutRoll("gcc", BodyWidth(FirstArgument()), 0, 1.5);
}

bool CQV_MivoControlCutPreview_Gazelle::LoadPictures(CQV_MivoData*)
{
    // The body is 14 wide whatever the material.
    return LayoutRoll("gazelle", 14, 0, 2);
}

// ---- desktop cutters

namespace {

// The common turn: a vertical mat keeps the row; a horizontal one turns it a
// quarter, and what was the top band becomes the left one.
void FrameFinish(CQV_MivoControlCutPreview_Cutter& frame, QV_FRAME_PIECES& p, int orientation, double inset)
{
    CQV_MivoSelection selection(nullptr);
    FrameSelect(selection, {p.left.get(), p.right.get(), p.top.get(), p.bottom.get(), p.extra1.get(), p.extra2.get()});
    // Read before the turn, while it is still the width across the row. The caller must have set
    // the margins already, since the turned case derives from them: a bar height of 4, a left side
    // of 2.5 and an inset of 0.5 give a left margin of 4 and a top margin of 3. The right margin
    // is left alone.
    const double leftWidth = p.left->GetWidth();
    if (orientation == 0) {
        FrameTurn(selection);
        selection.MoveTo(0, 0);
        frame.m_fLeftWidth = frame.m_fTopHeight;
        frame.m_fTopHeight = leftWidth + inset;
    } else {
        selection.MoveTo(0, 0);
    }
}

} // namespace

bool CQV_MivoControlCutPreview_KnkZing::Load(CQV_MivoData* pDocument, double a, double b)
{
    StoreExtents(pDocument, a, b);
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import(Prefix()))
        return false;
    // A bar width of 0 keeps bar and bottom at their imported widths.
    FrameLayoutRow(p, 0, 0);
    // The carriage waits at the far end of the mat.
    const double far = std::max(0.0, m_fExtentB - p.top->GetHeight());
    p.top->SetPosition(p.top->GetX(), p.left->GetY() + far);
    m_fLeftWidth = p.left->GetWidth();
    // The bar is away from the top edge, so it takes no room there; FrameFinish carries this 0
    // over to the left margin of a turned frame.
    m_fTopHeight = 0;
    m_fRightWidth = p.right->GetWidth();
    FrameFinish(*this, p, m_nOrientation, 0);
    return true;
}

void CQV_MivoControlCutPreview_KnkZing::DrawForeground(CQV_MivoGfxContext& g)
{
    DrawSidesAndCarriage(g, m_Pieces, kForegroundFlags, 0.3, nullptr);
}

bool CQV_MivoControlCutPreview_Portrait::Load(CQV_MivoData* pDocument, double a, double b)
{
    StoreExtents(pDocument, a, b);
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import(Prefix()))
        return false;
    FrameLayoutRow(p, BarWidth(), 0);
    m_fLeftWidth = p.left->GetWidth() + MatInset();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
    // The inset is passed again because FrameFinish works out the turned top margin from the bare
    // width of the left side, not from m_fLeftWidth.
    FrameFinish(*this, p, m_nOrientation, MatInset());
    return true;
}

void CQV_MivoControlCutPreview_Portrait::DrawForeground(CQV_MivoGfxContext& g)
{
    for (const QV_FramePiece* p : {&m_Pieces.left, &m_Pieces.top, &m_Pieces.right})
        DrawPiece(g, *p, kBackgroundFlags);
}

bool CQV_MivoControlCutPreview_Pazzles::Load(CQV_MivoData* pDocument, double a, double b)
{
    StoreExtents(pDocument, a, b);
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import("pazzles", "_blade.svg", "_buttons.svg"))
        return false;
    FrameLayoutRow(p, 0, 0);
    // The extras are placed after the row, as they follow the bar's final place, and before
    // FrameFinish, so that they turn with it. The first sits at the bar's left end, the second at
    // its right end, both centred on its height.
    p.extra1->SetPosition(p.top->GetX(), p.top->GetY() + p.top->GetHeight() / 2 - p.extra1->GetHeight() / 2);
    p.extra2->SetPosition(p.top->GetX() + p.top->GetWidth() - p.extra2->GetWidth(),
                          p.top->GetY() + p.top->GetHeight() / 2 - p.extra2->GetHeight() / 2);
    m_fLeftWidth = p.left->GetWidth();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
    FrameFinish(*this, p, m_nOrientation, 0);
    return true;
}

void CQV_MivoControlCutPreview_Pazzles::DrawForeground(CQV_MivoGfxContext& g)
{
    // The extras follow the bar so that they are drawn on top of it.
    for (const QV_FramePiece* p : {&m_Pieces.left, &m_Pieces.top, &m_Pieces.right, &m_Pieces.extra1, &m_Pieces.extra2})
        DrawPiece(g, *p, kBackgroundFlags);
}

bool CQV_MivoControlCutPreview_GccEngraver::Load(CQV_MivoData* pDocument, double a, double b)
{
    StoreExtents(pDocument, a, b);
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import("gccengraver", "_buttons.svg"))
        return false;
    FrameLayoutRow(p, 0, 0);
    p.extra1->SetPosition(p.top->GetX() + p.top->GetWidth() - p.extra1->GetWidth() - 0.5, p.top->GetY() + 4);
    m_fLeftWidth = p.left->GetWidth();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
    FrameFinish(*this, p, m_nOrientation, 0);
    return true;
}

void CQV_MivoControlCutPreview_GccEngraver::DrawForeground(CQV_MivoGfxContext& g)
{
    // Here the bar comes after the buttons and is drawn over them.
    for (const QV_FramePiece* p : {&m_Pieces.left, &m_Pieces.right, &m_Pieces.extra1, &m_Pieces.top})
        DrawPiece(g, *p, kForegroundFlags);
}

void CQV_MivoControlCutPreview_GccEngraver::FitWorkArea(double width, double height)
{
    QV_FRAME_PIECES& p = m_Pieces;
    // Does nothing until a Load has succeeded, as a failed import leaves no pieces.
    if (!p.Has() || !p.extra1)
        return;
    // The sides reach 2 inches past the work area; bar and bottom 1 inch wider.
    for (CQV_MivoObject* side : {p.left.get(), p.right.get()}) {
        side->SetKeepAspectRatio(false);
        // Sizes are set outright, not added to, so repeated calls do not grow the frame. A work
        // area 24 wide and 18 high gives sides of 20 and a bar of 25.
        side->SetHeight(height + 2);
    }
    FrameLayoutRow(p, width + 1, 0);
    p.extra1->SetPosition(p.top->GetX() + p.top->GetWidth() - p.extra1->GetWidth() - 0.5, p.top->GetY() + 4);
    m_fLeftWidth = p.left->GetWidth();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
}

bool CQV_MivoControlCutPreview_Wendo::Load(CQV_MivoData* pDocument, double a, double b)
{
    StoreExtents(pDocument, a, b);
    QV_FRAME_PIECES& p = m_Pieces;
    if (!p.Import("wendo", "_blade.svg"))
        return false;
    // The bar is stretched to 12 whatever the mat; the blade then goes to its left end.
    FrameLayoutRow(p, 12, 0);
    p.extra1->SetPosition(p.top->GetX(), p.top->GetY() + p.top->GetHeight() / 2 - p.extra1->GetHeight() / 2);
    m_fLeftWidth = p.left->GetWidth();
    m_fTopHeight = p.top->GetHeight();
    m_fRightWidth = p.right->GetWidth();
    FrameFinish(*this, p, m_nOrientation, 0);
    return true;
}

void CQV_MivoControlCutPreview_Wendo::DrawForeground(CQV_MivoGfxContext& g)
{
    // The blade is dimmed together with the bar, while the sides keep the opacity in force.
    DrawSidesAndCarriage(g, m_Pieces, kBackgroundFlags, 0.3, &m_Pieces.extra1);
}
