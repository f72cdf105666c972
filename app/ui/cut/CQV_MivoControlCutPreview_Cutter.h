#pragma once
// The cutter frame pictures of the cut preview: the cutter itself drawn around
// the mat from SVG pieces shipped with the application (a left and a right side,
// the head carriage over the job, a bottom piece under the mat, for some brands a
// button panel or a blade). A frame places its pieces and tells the preview how
// far the mat sits from its top-left corner and how large it is (inches).

#include <cstdint>
#include <functional>
#include <memory>

class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoGfxContext;
class CQV_MivoObject;
class CQV_MivoObjectImporterSvg;

class CQV_MivoControlCutPreview_Cutter {
public:
    // Draw flags of the pieces over the job (dimmed fill) and under the mat.
    static constexpr uint64_t kForegroundFlags = 38;
    static constexpr uint64_t kBackgroundFlags = 7;

    CQV_MivoControlCutPreview_Cutter() = default;
    CQV_MivoControlCutPreview_Cutter(const CQV_MivoControlCutPreview_Cutter&) = delete;
    CQV_MivoControlCutPreview_Cutter& operator=(const CQV_MivoControlCutPreview_Cutter&) = delete;
    virtual ~CQV_MivoControlCutPreview_Cutter() = default;

    // Imports and places the pieces for mat extents a and b (inches). False when a
    // piece is missing or unreadable: the frame then has nothing to show.
    virtual bool Load(CQV_MivoData* pDocument, double a, double b);
    virtual bool Relayout(CQV_MivoData*, double, double) { return true; }
    virtual void DrawForeground(CQV_MivoGfxContext&) {}
    virtual void DrawBackground(CQV_MivoGfxContext&) {}
    virtual double GetTotalWidth() const { return 0; }
    virtual double GetTotalHeight() const { return 0; }
    virtual void FitWorkArea(double, double) {}

    // True once the shipped frame pictures have been read (copies are then made at
    // once); otherwise their reading is started on a worker, whenReady (if any) runs
    // on the main thread when it ends, and false comes back, so that a window shows
    // the mat alone meanwhile instead of waiting. Without a main loop they are read
    // by Load itself, as before, and true comes back.
    static bool PicturesReady(std::function<void()> whenReady = {});
    // Forgets the pictures read and their reading, as at a start, once no reading runs
    // (false while one does): for tests of a first opening.
    static bool ForgetPictures();

    // The cutter whose origin corner places a roll cutter's carriage (the active
    // cutter when none is set).
    void SetCutter(CQV_MivoCutter* pCutter) { m_pCutter = pCutter; }

    double m_fExtentA = 0, m_fExtentB = 0;
    double m_fLeftWidth = 0, m_fRightWidth = 0, m_fTopHeight = 0;
    bool m_bHalfTurn = false;

protected:
    // Extents in the order of the mat orientation: a first when it is 1.
    void StoreExtents(CQV_MivoData* pDocument, double a, double b);
    // The first extent given to Load, whichever order they are stored in.
    double FirstArgument() const;
    CQV_MivoCutter* Cutter() const;
    static int Orientation(CQV_MivoData* pDocument);

    CQV_MivoCutter* m_pCutter = nullptr;
    int m_nOrientation = 1;
};

// One owned piece of a frame.
using QV_FramePiece = std::unique_ptr<CQV_MivoObject>;

// Imports the resource picture pName (SVG, user units at 72 per inch) into a new
// tree; null when the file is missing, empty or not read to its end.
QV_FramePiece Mivo_ImportFramePiece(CQV_MivoObjectImporterSvg& importer, const char* pName);

// The pieces every frame has, in the order they are imported, plus the extras
// some brands add.
struct QV_FRAME_PIECES {
    QV_FramePiece left, right, top, bottom, extra1, extra2;

    // Imports prefix + "_left.svg", "_right.svg", "_top.svg", "_bottom.svg" and
    // the named extras ("_buttons.svg", "_blade.svg"; null for none). On failure
    // every piece is dropped and false comes back.
    bool Import(const char* pPrefix, const char* pExtra1 = nullptr, const char* pExtra2 = nullptr);
    bool Has() const { return left && right && top && bottom; }
    void Clear();
    // Left, top and right widths as they stand; the left piece's height.
    double TotalWidth() const;
    double TotalHeight() const;
};

// Four pieces: the top bar beside the left side, the right side after the bar,
// the bottom under the bar, and the whole frame turned by 90 degrees for a
// horizontal mat. Each member fills in its own constants and drawing.
class CQV_MivoControlCutPreview_FourPiece : public CQV_MivoControlCutPreview_Cutter {
public:
    double GetTotalWidth() const override { return m_Pieces.TotalWidth(); }
    double GetTotalHeight() const override { return m_Pieces.TotalHeight(); }
    void DrawBackground(CQV_MivoGfxContext& g) override;

    const QV_FRAME_PIECES& Pieces() const { return m_Pieces; }

protected:
    QV_FRAME_PIECES m_Pieces;
};

class CQV_MivoControlCutPreview_Karto2 : public CQV_MivoControlCutPreview_FourPiece {
public:
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;
    // The mat starts this far right of the left side in a vertical mat.
    static constexpr double kMatInset = 2.5;
};

// Roll-fed vinyl cutters: the carriage bar is stretched to the material width.
class CQV_MivoControlCutPreview_Hpgl : public CQV_MivoControlCutPreview_Cutter {
public:
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    bool Relayout(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;
    void DrawBackground(CQV_MivoGfxContext& g) override;
    double GetTotalWidth() const override { return m_Pieces.TotalWidth(); }
    double GetTotalHeight() const override { return m_Pieces.TotalHeight(); }
    virtual bool LoadPictures(CQV_MivoData*) { return true; }

    // The width of the machine body for material this wide: 13 inches up to 12
    // inches of material, then the next 12-inch step plus one.
    static double BodyWidth(double material);

    const QV_FRAME_PIECES& Pieces() const { return m_Pieces; }
    double m_fBarStart = 0, m_fBarEnd = 0;

protected:
    // The roll-cutter pattern: left, top bar stretched to the body width (dropped by
    // drop), right after the bar, buttons inset from the bar's end (centred on the
    // bar when inset is negative), bottom under the bar.
    bool LayoutRoll(const char* pPrefix, double bodyWidth, double drop, double buttonsInset);
    // The fill opacity of the bar and of the buttons, and the flags of the sides.
    virtual double BarOpacity() const { return 0.4; }
    virtual double ButtonsOpacity() const { return 0.4; }
    virtual uint64_t SideFlags() const { return kForegroundFlags; }

    QV_FRAME_PIECES m_Pieces;  // extra1: the buttons
};

class CQV_MivoControlCutPreview_USCutter : public CQV_MivoControlCutPreview_Hpgl {
public:
    bool LoadPictures(CQV_MivoData* pDocument) override;
};

// Members of the family that no cutter kind creates today.
class CQV_MivoControlCutPreview_KnkZing : public CQV_MivoControlCutPreview_FourPiece {
public:
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;

protected:
    virtual const char* Prefix() const { return "zing"; }
};

class CQV_MivoControlCutPreview_KnkForce : public CQV_MivoControlCutPreview_KnkZing {
protected:
    const char* Prefix() const override { return "knkforce"; }
};

class CQV_MivoControlCutPreview_Koala : public CQV_MivoControlCutPreview_KnkZing {
protected:
    const char* Prefix() const override { return "koala"; }
};

// Desktop cutters whose top bar and bottom are a fixed width.
class CQV_MivoControlCutPreview_Portrait : public CQV_MivoControlCutPreview_FourPiece {
public:
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;

protected:
    virtual const char* Prefix() const { return "portrait"; }
    virtual double BarWidth() const { return 10; }
    virtual double MatInset() const { return 0; }
};

class CQV_MivoControlCutPreview_SD : public CQV_MivoControlCutPreview_Portrait {
protected:
    const char* Prefix() const override { return "sd"; }
};

class CQV_MivoControlCutPreview_Cameo : public CQV_MivoControlCutPreview_Portrait {
protected:
    const char* Prefix() const override { return "cameo"; }
    double BarWidth() const override { return 14; }
};

class CQV_MivoControlCutPreview_ICraft : public CQV_MivoControlCutPreview_Portrait {
protected:
    const char* Prefix() const override { return "icraft"; }
    double BarWidth() const override { return 14; }
    double MatInset() const override { return 1; }
};

class CQV_MivoControlCutPreview_Pazzles : public CQV_MivoControlCutPreview_FourPiece {
public:
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;  // extra1 blade, extra2 buttons
};

class CQV_MivoControlCutPreview_GccEngraver : public CQV_MivoControlCutPreview_FourPiece {
public:
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;  // extra1 buttons
    // Stretches the frame around a work area (inches) with room of 1 at the sides
    // and 2 at the ends.
    void FitWorkArea(double width, double height) override;
};

class CQV_MivoControlCutPreview_Wendo : public CQV_MivoControlCutPreview_FourPiece {
public:
    CQV_MivoControlCutPreview_Wendo() { m_bHalfTurn = true; }
    bool Load(CQV_MivoData* pDocument, double a, double b) override;
    void DrawForeground(CQV_MivoGfxContext& g) override;  // extra1 blade
};

class CQV_MivoControlCutPreview_SilverBullet : public CQV_MivoControlCutPreview_Hpgl {
public:
    bool LoadPictures(CQV_MivoData* pDocument) override;
};

class CQV_MivoControlCutPreview_Gcc : public CQV_MivoControlCutPreview_Hpgl {
public:
    bool LoadPictures(CQV_MivoData* pDocument) override;
};

class CQV_MivoControlCutPreview_Gazelle : public CQV_MivoControlCutPreview_Hpgl {
public:
    bool LoadPictures(CQV_MivoData* pDocument) override;

protected:
    double BarOpacity() const override { return 0.5; }
    uint64_t SideFlags() const override { return kBackgroundFlags; }
};
