/*
 * Turns the callbacks of an embroidery reader into a folder of stroked shapes, one for each thread
 * block that has stitches. ImportFile makes the reader for the format, points its callbacks at the
 * importer and runs it. During the read, block callbacks open, colour and close the current shape,
 * while pen-ups and stitches extend its path. The block and needle state lives in members, so it
 * is reset before each import and depends on the callbacks arriving in file order.
 */
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"

#include <algorithm>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/embroidery/CQV_FileEmbroideryReaderPes.h"
#include "app/files/embroidery/CQV_MivoDstReader.h"
#include "app/files/embroidery/CQV_FileEmbroideryReaderExp.h"
#include "app/files/embroidery/CQV_FileEmbroideryReaderHus.h"
#include "app/files/embroidery/CQV_FileEmbroideryReaderJef.h"
#include "app/files/embroidery/CQV_FileEmbroideryReaderXxx.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

CQV_MivoObjectImporterEmbroidery* Importer(void* pContext)
{
    return static_cast<CQV_MivoObjectImporterEmbroidery*>(pContext);
}

void BeginBlock(void* c)
{
    Importer(c)->OnBeginBlock();
}
void EndBlock(void* c)
{
    Importer(c)->OnEndBlock();
}
void BlockColor(uint32_t packed, void* c)
{
    Importer(c)->OnBlockColor(packed);
}
void PenUp(void* c, double x, double y)
{
    Importer(c)->OnPenUpAt(x, y);
}
void Stitch(void* c, double x, double y)
{
    Importer(c)->OnStitch(x, y);
}
void Spare(void* c)
{
    Importer(c)->OnSpare();
}

// A void pointer must be cast back to the type it was made from. The DST callbacks store a
// CQV_MivoObjectImporterDst pointer, so they need this cast instead of Importer.
CQV_MivoObjectImporterDst* DstImporter(void* pContext)
{
    return static_cast<CQV_MivoObjectImporterDst*>(pContext);
}

// Callback coordinates are multiplied by this on entering a path: 0.5 becomes 48. The needle
// positions kept in members stay unscaled.
constexpr double kUnitsPerInch = 96.0;

} // namespace

EMBROIDERY_READER_CALLBACKS CQV_MivoObjectImporterEmbroidery::MakeCallbacks()
{
    EMBROIDERY_READER_CALLBACKS c;
    c.pUserData = this;
    c.pfnThreadBegin = &BeginBlock;
    c.pfnThreadEnd = &EndBlock;
    c.pfnThreadColor = &BlockColor;
    c.pfnJump = &PenUp;
    c.pfnStitch = &Stitch;
    c.pfnSpare = &Spare;
    return c;
}

EMBROIDERY_READER_CALLBACKS CQV_MivoObjectImporterDst::MakeCallbacks()
{
    EMBROIDERY_READER_CALLBACKS c;
    c.pUserData = this;
    c.pfnThreadBegin = [](void* u) { DstImporter(u)->OnThreadBegin(); };
    c.pfnThreadEnd = [](void* u) { DstImporter(u)->OnThreadEnd(); };
    c.pfnThreadColor = [](uint32_t packed, void* u) { DstImporter(u)->OnThreadColor(packed); };
    c.pfnJump = [](void* u, double x, double y) { DstImporter(u)->OnJump(x, y); };
    c.pfnStitch = [](void* u, double x, double y) { DstImporter(u)->OnStitch(x, y); };
    c.pfnSpare = [](void* u) { DstImporter(u)->OnSpare(); };
    return c;
}

// A thread is a block: the shared block operations build its shape (an empty one
// dropped, the first stitch kept, the run restarted at every jump).
void CQV_MivoObjectImporterDst::OnJump(double x, double y)
{
    OnPenUpAt(x, y);
}

void CQV_MivoObjectImporterDst::OnThreadBegin()
{
    OnBeginBlock();
}

void CQV_MivoObjectImporterDst::OnThreadEnd()
{
    OnEndBlock();
}

void CQV_MivoObjectImporterDst::OnThreadColor(uint32_t packedColor)
{
    OnBlockColor(packedColor);
}

// With the run count at 0, the next stitch begins a new sub-path instead of drawing a line from
// the old one.
void CQV_MivoObjectImporterEmbroidery::OnPenUp()
{
    m_nRunStitches = 0;
}

// The first pen-up of a block decides whether the block joins the previous one: it does when the
// needle still stands exactly at the last stitch. After a stitch at (1, 1), a new block with a
// pen-up at (1, 1) and a stitch at (1.1, 1) draws from (96, 96) to (105.6, 96). With the pen-up at
// (2, 1) the path would begin at the stitch itself.
void CQV_MivoObjectImporterEmbroidery::OnPenUpAt(double x, double y)
{
    const bool atLastStitch = m_bHaveLastStitch && x == m_fLastStitchX && y == m_fLastStitchY;
    if (m_bBlockStarting) {
        m_bHaveBlockStart = atLastStitch;
        m_bBlockStarting = false;
        m_fBlockStartX = x;
        m_fBlockStartY = y;
    } else if (x != m_fBlockStartX || y != m_fBlockStartY) {
        // The needle moved without sewing: the next stitch starts afresh.
        m_bHaveBlockStart = false;
    }
    // After a move away, the old stitch position no longer tells where the needle is, so a later
    // block must not join to it.
    if (!atLastStitch)
        m_bHaveLastStitch = false;
    OnPenUp();
}

void CQV_MivoObjectImporterEmbroidery::OnStitch(double x, double y)
{
    if (!m_pCurrentShape)
        return;
    // The first stitch of a block after a colour change runs from where the
    // needle stands; starting at its end left a gap at every colour change.
    const bool fromBlockStart = m_nRunStitches < 1 && m_bHaveBlockStart;
    // The block start serves one stitch at most; runs after later jumps start at their own first
    // stitch.
    m_bHaveBlockStart = false;
    if (fromBlockStart) {
        m_pCurrentShape->m_PathList.MoveTo(2, m_fBlockStartX * kUnitsPerInch, m_fBlockStartY * kUnitsPerInch);
        m_pCurrentShape->m_PathList.LineTo(x * kUnitsPerInch, y * kUnitsPerInch);
    } else if (m_nRunStitches < 1)
        m_pCurrentShape->m_PathList.MoveTo(2, x * kUnitsPerInch, y * kUnitsPerInch);
    else
        m_pCurrentShape->m_PathList.LineTo(x * kUnitsPerInch, y * kUnitsPerInch);
    ++m_nRunStitches;
    m_bHaveLastStitch = true;
    m_fLastStitchX = x;
    m_fLastStitchY = y;
}

// A shape joins the folder once its block is over and the next one begins (or the
// file ends), so an empty one is dropped before it was ever added. While it has no
// parent its sub-paths measure only the shape: adding it first made every jump and
// block end measure the whole folder, n squared for a design of n blocks.
void CQV_MivoObjectImporterEmbroidery::AttachCurrentShape()
{
    if (m_pCurrentShape && m_pCurrentFolder)
        m_pCurrentFolder->AddChild(m_pCurrentShape);
}

void CQV_MivoObjectImporterEmbroidery::OnBeginBlock()
{
    // A shape that is not yet attached belongs to the importer alone, so it has to be deleted
    // here.
    if (m_pCurrentShape && m_pCurrentShape->GetSubPathCount() == 0) {
        delete m_pCurrentShape;
        m_pCurrentShape = nullptr;
    }
    // Must come before the new shape replaces the pointer, or the finished one would be lost.
    AttachCurrentShape();
    auto* shape = new CQV_MivoObjectShape;
    m_pCurrentShape = shape;
    shape->m_PathList.BeginPath();
    // The last stitch position is deliberately not cleared here, because the first pen-up of the
    // new block is compared with it.
    m_bBlockStarting = true;
    m_bHaveBlockStart = false;
}

void CQV_MivoObjectImporterEmbroidery::OnEndBlock()
{
    if (m_pCurrentShape)
        m_pCurrentShape->m_PathList.EndPath(2);
}

void CQV_MivoObjectImporterEmbroidery::OnBlockColor(uint32_t packedColor)
{
    if (m_pCurrentShape)
        m_pCurrentShape->SetStrokeColor(CQV_Color(packedColor));
}

CQV_MivoObject* CQV_MivoObjectImporterEmbroidery::ImportFile(const CQV_Path& path, uint64_t)
{
    // An importer may be used for several files; needle state left from the last one could join
    // the first block to a stitch of another design.
    m_nRunStitches = 0;
    m_bBlockStarting = m_bHaveBlockStart = m_bHaveLastStitch = false;
    m_FileName.SetString(path.GetFilenameString().c_str());
    m_pCurrentShape = nullptr;
    m_Scale = 96.0 / qv_measure_unit::kMmPerInch;

    std::unique_ptr<CQV_FileEmbroideryReader> reader = NewReader();
    if (!reader)
        return nullptr;
    reader->SetCallbacks(MakeCallbacks());

    CQV_MivoObject* folder = new CQV_MivoObjectGroupFolder;
    folder->SetName(CQV_String(path.GetFilenameString(true).c_str()));
    // The folder is listed among the created trees just while the reader runs. It is taken out
    // again below, before it is deleted or handed to the caller.
    m_CreatedTrees.push_back(folder);
    m_pCurrentFolder = folder;

    const bool read = reader->Read(path.GetPathString().c_str());
    // No further block begins after the last one, so its shape is attached here, before the
    // pointer to it is cleared.
    AttachCurrentShape();
    // Both pointers are cleared before the folder can be deleted or returned, so that none is left
    // pointing into a tree the importer no longer holds.
    m_pCurrentFolder = nullptr;
    m_pCurrentShape = nullptr;
    m_CreatedTrees.erase(std::remove(m_CreatedTrees.begin(), m_CreatedTrees.end(), folder), m_CreatedTrees.end());
    if (!read) {
        delete folder;
        // Readers set error 2 when the file cannot be opened; other failures count as damaged
        // content.
        ReportFailure(reader->GetError() == 2 ? QV_ImportFailure::kCannotOpen : QV_ImportFailure::kDamaged);
        return nullptr;
    }
    // The formats are read whole and at once; a cancel that came meanwhile drops the result.
    if (IsCancelled()) {
        delete folder;
        return nullptr;
    }
    ReportOmission(QV_ImportOmission::kStitchesCutShort, reader->GetMissingStitches());
    folder->RefreshTransform(0);
    // Formats whose y axis points up are mirrored once as a whole, so the callbacks need not know
    // the direction.
    if (YGrowsUpward())
        folder->Scale(kMivoXfStore, 1.0, -1.0);
    return folder;
}

// ImportFile asks for a new reader on each import and owns it until it returns. This and the
// overrides below are where the formats choose their decoder.
std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterPes::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderPes>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterDst::NewReader()
{
    return std::make_unique<CQV_MivoDstReader>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterExp::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderExp>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterJef::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderJef>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterSew::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderSew>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterXxx::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderXxx>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterHus::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderHus>();
}

std::unique_ptr<CQV_FileEmbroideryReader> CQV_MivoObjectImporterVip::NewReader()
{
    return std::make_unique<CQV_FileEmbroideryReaderVip>();
}
