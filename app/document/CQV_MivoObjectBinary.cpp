// The compact binary shape records of the built-in shapes library: the object record,
// the group record and the older record without offsets. Coordinates are stored with
// offsets derived from the record's random words, the caller's key and the sub-path
// position, so a record only reads back with the same key.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectBinary_p.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

constexpr uint32_t kSeparator = 0xAABBCCDDu;

using mivo_binary::PutF32;
using mivo_binary::PutF64;
using mivo_binary::PutLE;

void PutStr16(CQV_BitStream& s, const CQV_String& text)
{
    std::unique_ptr<char[]> copy(text.DupValidUtf8());
    size_t n = copy ? std::strlen(copy.get()) : 0;
    if (n > 0xFFFF)
        n = 0xFFFF;
    PutLE(s, n, 2);
    if (n)
        s.WriteBytes(copy.get(), static_cast<long>(n));
}

uint32_t RandomWord()
{
    return (static_cast<uint32_t>(std::rand()) << 16) ^ static_cast<uint32_t>(std::rand());
}

// ---- offsets. Small whole numbers, so that stored values stay representable; the
// sub-path position counts from the last sub-path.

double ScaleOffset(uint32_t r1) { return static_cast<double>(r1 & 0xFF); }

double NodeXOffset(uint32_t key, uint32_t r1, uint64_t fromLast)
{
    return static_cast<double>((r1 ^ (key << (fromLast % 8))) & 0x3FF);
}

double NodeYOffset(uint32_t key, uint32_t r2, uint64_t fromLast)
{
    return static_cast<double>((key ^ (r2 << (fromLast % 8))) & 0x3FF);
}

uint32_t KindOffset(uint32_t r2, uint64_t fromLast) { return ((r2 << (fromLast % 8)) >> 4) & 0xFF; }

uint32_t CountOffset(uint32_t key, uint32_t r1) { return (key ^ r1) & 0xFFFF; }

// Builds one sub-path from nodes handed in order: the first starts it, a control
// node takes the next two with it as a cubic, an anchor gives a line. Ends that meet
// close it.
class NodeBuilder {
public:
    explicit NodeBuilder(CQV_MivoPathList& list) : m_List(list) {}
    void Add(double x, double y, bool control)
    {
        if (m_Count++ == 0) {
            m_List.MoveTo(2, x, y);
            return;
        }
        if (m_Pending > 0 || control) {
            m_Curve[m_Pending * 2] = x;
            m_Curve[m_Pending * 2 + 1] = y;
            if (++m_Pending == 3) {
                m_List.CurveTo(m_Curve[0], m_Curve[1], m_Curve[2], m_Curve[3], m_Curve[4], m_Curve[5]);
                m_Pending = 0;
            }
            return;
        }
        m_List.LineTo(x, y);
    }
    // A cubic cut short by the end of the list is left out.
    void Finish()
    {
        if (m_Count)
            m_List.EndPath(2);
        m_Count = 0;
        m_Pending = 0;
    }

private:
    CQV_MivoPathList& m_List;
    uint64_t m_Count = 0;
    int m_Pending = 0;
    double m_Curve[6] = {};
};

// Counts read from a record never promise more entries than the bytes left can hold,
// so a broken record cannot make a reader loop or allocate without bound.
uint64_t CapCount(const CQV_BitReader& r, uint64_t count, int64_t entryBytes)
{
    const int64_t left = r.GetBytesLeft();
    const uint64_t most = left > 0 ? static_cast<uint64_t>(left / entryBytes) : 0;
    return count < most ? count : most;
}

// The record stores the style's count and its first eight lengths: the dashes in use
// are positive and finite, the rest are zero, and the count matches them.
bool IsSoundDashRecord(uint16_t size, uint8_t customByte, const double* lengths, const CQV_MivoStroke& style)
{
    constexpr double kLongestDash = 1e5;
    if (customByte > 1 || size > 10 || size % 2 != 0 || std::min<int64_t>(size, 8) != style.m_Count)
        return false;
    for (int i = 0; i < 8; ++i) {
        const bool used = i < style.m_Count;
        if (used ? !(lengths[i] > 0.0 && lengths[i] <= kLongestDash) : lengths[i] != 0.0)
            return false;
    }
    return true;
}

CQV_MivoObject* NewChildForType(uint8_t type)
{
    switch (type) {
    case kMivoTypeFolder: return new CQV_MivoObjectGroupFolder();
    case kMivoTypeGroup: return new CQV_MivoObjectGroup();
    case kMivoTypeImage: return new CQV_MivoObjectImage();
    case kMivoTypeGroupPath: return new CQV_MivoObjectGroupPath();
    case kMivoTypeCanvas: return new CQV_MivoObjectCanvas();
    default: return new CQV_MivoObjectShape();
    }
}

// Deeper nesting than any real design is a broken record; its inner children are left
// out rather than run the stack out.
constexpr int kMaxRecordDepth = 64;
thread_local int t_RecordDepth = 0;

// Both container kinds read the object record and then their children.
void ReadContainerRecord(CQV_MivoObject* self, CQV_BitReader& reader, uint32_t key)
{
    const uint64_t count = CapCount(reader, self->ReadBinaryObjectPart(reader, key), 1);
    if (t_RecordDepth >= kMaxRecordDepth)
        return;
    ++t_RecordDepth;
    for (uint64_t i = 0; i < count && reader.GetBytesLeft() > 0; ++i) {
        CQV_MivoObject* child = NewChildForType(reader.ReadUInt8());
        child->ReadBinary(reader, key);
        self->AddChild(child);
    }
    --t_RecordDepth;
}

}  // namespace

// ---------------------------------------------------------------- appearance block

void CQV_MivoObject::WriteBinaryAppearance(CQV_BitStream& s) const
{
    PutLE(s, static_cast<uint8_t>(m_FillType), 1);
    PutLE(s, m_FillColor.GetPackedRgb(), 4);
    PutF32(s, m_FillAlpha);
    PutLE(s, kSeparator, 4);
    // The reader takes a pattern record whenever the fill type is 2, so one is always
    // written then; an object without its own pattern gives an empty one.
    if (m_FillType == 2) {
        if (const CQV_MivoObjectPattern* pattern = GetPatternFill()) {
            pattern->m_PatternFill.WriteStream(s);
        } else {
            CQV_MivoPatternFill empty;
            empty.WriteStream(s);
        }
    }
    PutLE(s, static_cast<uint8_t>(m_StrokeType), 1);
    PutLE(s, m_StrokeColor.GetPackedRgb(), 4);
    PutF32(s, m_StrokeAlpha);
    PutF32(s, m_StrokeWidth);
    PutLE(s, static_cast<uint8_t>(m_StrokeCap), 1);
    PutLE(s, static_cast<uint8_t>(m_StrokeJoin), 1);
    const CQV_MivoStroke* style = GetLineStyle();
    const uint16_t size = style ? static_cast<uint16_t>(style->m_Count) : 0;
    PutLE(s, size, 2);
    if (size) {
        PutLE(s, style->m_Custom ? 1 : 0, 1);
        for (int i = 0; i < 8; ++i)
            PutF64(s, style->m_Lengths[i]);
    }
    PutLE(s, kSeparator, 4);
}

void CQV_MivoObject::ReadBinaryAppearance(CQV_BitReader& r)
{
    m_FillType = r.ReadUInt8();
    m_FillColor = CQV_Color(static_cast<uint32_t>(r.ReadUInt32()));
    m_FillAlpha = r.ReadFloat();
    r.ReadUInt32();
    if (m_FillType == 2) {
        // A record that does not read must not leave the files it stored behind.
        CQV_Path stored[2];
        {
            CQV_MivoPatternFill pattern;
            if (pattern.ReadStream(r)) {
                SetPatternFill(&pattern, true);
            } else {
                stored[0] = pattern.m_StoreFile;
                stored[1] = pattern.m_Thumbnail;
            }
        }
        for (CQV_Path& file : stored)
            if (!file.GetPathString().empty())
                file.DeleteFile();
    }
    m_StrokeType = r.ReadUInt8();
    m_StrokeColor = CQV_Color(static_cast<uint32_t>(r.ReadUInt32()));
    m_StrokeAlpha = r.ReadFloat();
    m_StrokeWidth = r.ReadFloat();
    m_StrokeCap = r.ReadUInt8();
    m_StrokeJoin = r.ReadUInt8();
    if (const uint16_t size = r.ReadUInt16(); size != 0) {
        const uint8_t customByte = r.ReadUInt8();
        double lengths[10] = {};
        for (int i = 0; i < 8; ++i)
            lengths[i] = r.ReadDouble();
        auto style = std::make_unique<CQV_MivoStroke>();
        style->Set(lengths);
        style->m_Custom = customByte != 0;
        const bool custom = style->m_Custom;
        CQV_MivoStroke* use = nullptr;
        CQV_MivoStrokeList* list = Mivo_FindStrokeList(nullptr);
        // A broken record must not grow the user's list of styles: a style is taken
        // only when the record agrees with itself.
        if (list && !IsSoundDashRecord(size, customByte, lengths, *style))
            list = nullptr;
        if (list) {
            use = list->Find(*style);
            if (!use && custom && list->Add(style.get()))
                use = style.release();
        }
        SetLineStyle(use, false);
    }
    r.ReadUInt32();
}

// ---------------------------------------------------------------- object record

void CQV_MivoObject::WriteBinaryTransform(CQV_BitStream& s)
{
    for (double v : m_Transform)
        PutF64(s, v);
}

void CQV_MivoObject::ReadBinaryTransform(CQV_BitReader& r)
{
    for (double& v : m_Transform)
        v = r.ReadDouble();
}

void CQV_MivoObject::WriteBinaryGeometry(CQV_BitStream& s, uint32_t key, uint32_t r1, uint32_t r2)
{
    PutF64(s, m_ShapeScaleX + ScaleOffset(r1));
    PutF64(s, m_ShapeScaleY + ScaleOffset(r1));
    const std::vector<CQV_MivoSubPath*>& subs = GetPathList(255)->SubPaths();
    const uint64_t count = subs.size() > 0xFFFF ? 0xFFFF : subs.size();
    PutLE(s, count, 2);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t fromLast = count - 1 - i;
        const std::vector<CQV_MivoPoint*>& nodes = subs[i]->m_Points;
        PutLE(s, nodes.size(), 4);
        for (const CQV_MivoPoint* p : nodes) {
            PutF64(s, p->savedX + NodeXOffset(key, r1, fromLast));
            PutF64(s, p->savedY + NodeYOffset(key, r2, fromLast));
            PutLE(s, static_cast<uint16_t>(p->kind + KindOffset(r2, fromLast)), 2);
        }
    }
}

void CQV_MivoObject::ReadBinaryGeometry(CQV_BitReader& r, uint32_t key, uint32_t r1, uint32_t r2)
{
    m_ShapeScaleX = r.ReadDouble() - ScaleOffset(r1);
    m_ShapeScaleY = r.ReadDouble() - ScaleOffset(r1);
    m_ShapeScaleUnitsX = m_ShapeScaleX * Mivo_UnitsPerInch / 96.0;
    m_ShapeScaleUnitsY = m_ShapeScaleY * Mivo_UnitsPerInch / 96.0;
    m_UnitScale = 1.0;
    const uint64_t count = r.ReadUInt16();
    NodeBuilder builder(m_PathList);
    for (uint64_t i = 0; i < count && r.GetBytesLeft() > 0; ++i) {
        const uint64_t fromLast = count - 1 - i;
        const uint64_t nodes = CapCount(r, static_cast<uint32_t>(r.ReadUInt32()), 18);
        for (uint64_t n = 0; n < nodes; ++n) {
            const double x = r.ReadDouble() - NodeXOffset(key, r1, fromLast);
            const double y = r.ReadDouble() - NodeYOffset(key, r2, fromLast);
            const uint32_t kind = (r.ReadUInt16() - KindOffset(r2, fromLast)) & 0xFFFF;
            builder.Add(x, y, n > 0 && (kind & 2));
        }
        builder.Finish();
    }
}

void CQV_MivoObject::WriteBinary(CQV_BitStream& s, uint32_t key)
{
    // An effect companion stands for its source in the record.
    if (m_pRhinestone) {
        m_pRhinestone->WriteBinary(s, key);
        return;
    }
    if (m_pLattice) {
        m_pLattice->WriteBinary(s, key);
        return;
    }
    const uint32_t r1 = RandomWord();
    const uint32_t r2 = RandomWord();
    PutLE(s, r1, 4);
    PutStr16(s, m_Name);
    PutLE(s, r2, 4);
    PutLE(s, static_cast<uint8_t>(m_Type), 1);
    PutLE(s, static_cast<uint8_t>(m_CutDrawType), 1);
    WriteBinaryAppearance(s);
    WriteBinaryTransform(s);
    PutLE(s, static_cast<uint32_t>(m_Children.size() + CountOffset(key, r1)), 4);
    WriteBinaryGeometry(s, key, r1, r2);
    for (CQV_MivoObject* child : m_Children) {
        PutLE(s, static_cast<uint8_t>(child->m_Type), 1);
        child->WriteBinary(s, key);
    }
}

uint32_t CQV_MivoObject::ReadBinaryObjectPart(CQV_BitReader& r, uint32_t key)
{
    const uint32_t r1 = static_cast<uint32_t>(r.ReadUInt32());
    r.ReadString16(m_Name);
    const uint32_t r2 = static_cast<uint32_t>(r.ReadUInt32());
    r.ReadUInt8();  // the type: the reading container chose the class already
    m_CutDrawType = r.ReadUInt8();
    ReadBinaryAppearance(r);
    ReadBinaryTransform(r);
    const uint32_t children = static_cast<uint32_t>(r.ReadUInt32()) - CountOffset(key, r1);
    ReadBinaryGeometry(r, key, r1, r2);
    return children;
}

void CQV_MivoObject::ReadBinary(CQV_BitReader& r, uint32_t key)
{
    ReadBinaryObjectPart(r, key);
    RefreshTransform(kMivoXfNoParentBounds);
    UpdateBounds();
}

// ---------------------------------------------------------------- group record

void Mivo_WriteBinaryGroup(CQV_MivoObject* object, CQV_BitStream& s, uint32_t key)
{
    if (!object)
        return;
    const uint32_t r1 = RandomWord();
    const uint32_t r2 = RandomWord();
    PutLE(s, r1, 4);
    PutStr16(s, object->m_Name);
    PutLE(s, r2, 4);
    PutLE(s, static_cast<uint32_t>(object->m_Children.size() + CountOffset(key, r1)), 4);
    PutF64(s, object->m_ShapeScaleX + ScaleOffset(r1));
    PutF64(s, object->m_ShapeScaleY + ScaleOffset(r1));
    const std::vector<CQV_MivoSubPath*>& subs = object->GetPathList(255)->SubPaths();
    const uint64_t count = subs.size();
    PutLE(s, count, 4);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t fromLast = count - 1 - i;
        const std::vector<CQV_MivoPoint*>& nodes = subs[i]->m_Points;
        PutLE(s, nodes.size(), 4);
        for (const CQV_MivoPoint* p : nodes) {
            PutF64(s, p->savedX + NodeXOffset(key, r1, fromLast));
            PutF64(s, p->savedY + NodeYOffset(key, r2, fromLast));
            PutLE(s, static_cast<uint32_t>(p->kind) + KindOffset(r2, fromLast), 4);
        }
    }
    for (CQV_MivoObject* child : object->m_Children)
        Mivo_WriteBinaryGroup(child, s, key);
}

namespace {

// The group record's own part; answers its child count.
uint32_t ReadGroupPart(CQV_MivoObject* self, CQV_BitReader& r, uint32_t key)
{
    const uint32_t r1 = static_cast<uint32_t>(r.ReadUInt32());
    r.ReadString16(self->m_Name);
    const uint32_t r2 = static_cast<uint32_t>(r.ReadUInt32());
    const uint32_t children = static_cast<uint32_t>(r.ReadUInt32()) - CountOffset(key, r1);
    self->m_ShapeScaleX = r.ReadDouble() - ScaleOffset(r1);
    self->m_ShapeScaleY = r.ReadDouble() - ScaleOffset(r1);
    // The records' coordinates are in points.
    self->m_ShapeScaleUnitsX = self->m_ShapeScaleX * 96.0 / 72.0;
    self->m_ShapeScaleUnitsY = self->m_ShapeScaleY * 96.0 / 72.0;
    self->m_UnitScale = 96.0;
    const uint64_t count = CapCount(r, static_cast<uint32_t>(r.ReadUInt32()), 4);
    NodeBuilder builder(self->m_PathList);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t fromLast = count - 1 - i;
        const uint64_t nodes = CapCount(r, static_cast<uint32_t>(r.ReadUInt32()), 20);
        for (uint64_t n = 0; n < nodes; ++n) {
            const double x = r.ReadDouble() - NodeXOffset(key, r1, fromLast);
            const double y = r.ReadDouble() - NodeYOffset(key, r2, fromLast);
            const uint32_t kind = static_cast<uint32_t>(r.ReadUInt32()) - KindOffset(r2, fromLast);
            builder.Add(x, y, n > 0 && (kind & 2));
        }
        builder.Finish();
    }
    return children;
}

}  // namespace

void CQV_MivoObject::ReadBinaryGroup(CQV_BitReader& r, uint32_t key)
{
    ReadGroupPart(this, r, key);
    Scale(0, m_ShapeScaleX, m_ShapeScaleY);
}

void CQV_MivoObjectGroup::ReadBinaryGroup(CQV_BitReader& r, uint32_t key)
{
    // Each child record is at least its random words, empty name, count, scales and sub-path count.
    const uint64_t children = CapCount(r, ReadGroupPart(this, r, key), 34);
    for (uint64_t i = 0; i < children && r.GetBytesLeft() > 0; ++i) {
        auto* child = new CQV_MivoObjectShape();
        child->ReadBinaryGroup(r, key);
        AddChild(child);
    }
    Scale(0, m_ShapeScaleUnitsX, m_ShapeScaleUnitsX);
}

void CQV_MivoObjectGroup::ReadBinary(CQV_BitReader& r, uint32_t key) { ReadContainerRecord(this, r, key); }

void CQV_MivoObjectGroupFolder::ReadBinary(CQV_BitReader& r, uint32_t key) { ReadContainerRecord(this, r, key); }

// ---------------------------------------------------------------- plain record

void CQV_MivoObject::ReadPlainShapeRecord(CQV_BitReader& r)
{
    m_ShapeScaleX = r.ReadDouble();
    m_ShapeScaleY = r.ReadDouble();
    r.ReadDouble();
    const double unitsPerUnit = r.ReadDouble();
    // A record without its unit keeps its numbers as they are.
    m_UnitScale = unitsPerUnit != 0.0 ? Mivo_UnitsPerInch / unitsPerUnit : 1.0;
    const uint64_t count = CapCount(r, static_cast<uint32_t>(r.ReadUInt32()), 4);
    NodeBuilder builder(m_PathList);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t nodes = CapCount(r, static_cast<uint32_t>(r.ReadUInt32()), 12);
        for (uint64_t n = 0; n < nodes; ++n) {
            const double x = r.ReadFloat();
            const double y = r.ReadFloat();
            const uint32_t kind = static_cast<uint32_t>(r.ReadUInt32());
            builder.Add(x, y, n > 0 && (kind & 2));
        }
        builder.Finish();
    }
    Scale(0, m_UnitScale, m_UnitScale);
}

// ---------------------------------------------------------------- image record

void CQV_MivoObjectImage::WriteBinary(CQV_BitStream& s, uint32_t key)
{
    const uint32_t r1 = RandomWord();
    PutLE(s, 0u, 4);
    PutLE(s, r1, 4);
    PutStr16(s, m_Name);
    const uint32_t r2 = RandomWord();
    PutLE(s, r2, 4);
    PutLE(s, static_cast<uint32_t>(m_PixelWidth), 4);
    PutLE(s, static_cast<uint32_t>(m_PixelHeight), 4);
    PutLE(s, static_cast<uint8_t>(m_StoreFormat), 1);
    size_t size = 0;
    std::unique_ptr<char[]> bytes(m_StorePath.FileExists() ? QV_ReadWholeFile(m_StorePath, &size) : nullptr);
    if (!bytes || size > 0xFFFFFFFFu)
        size = 0;
    PutLE(s, static_cast<uint32_t>(size), 4);
    if (size)
        s.WriteBytes(bytes.get(), static_cast<long>(size));
    WriteBinaryTransform(s);
    WriteBinaryGeometry(s, key, r1, r2);
}

void CQV_MivoObjectImage::ReadBinary(CQV_BitReader& r, uint32_t key)
{
    Mivo_ImageMapRelease(Mivo_GetImageFileMap(), this);
    NewStoreNumbers();
    m_StorePath = CQV_Path();
    m_ThumbnailPath = CQV_Path();
    r.ReadUInt32();
    const uint32_t r1 = static_cast<uint32_t>(r.ReadUInt32());
    r.ReadString16(m_Name);
    const uint32_t r2 = static_cast<uint32_t>(r.ReadUInt32());
    const uint32_t width = static_cast<uint32_t>(r.ReadUInt32());
    const uint32_t height = static_cast<uint32_t>(r.ReadUInt32());
    const uint8_t format = r.ReadUInt8();
    // A length beyond the bytes left is a broken record: take only what is there.
    const uint32_t declared = static_cast<uint32_t>(r.ReadUInt32());
    const uint64_t length = CapCount(r, declared, 1);
    int64_t read = 0;
    std::unique_ptr<uint8_t[]> data(length ? r.ReadBytes(static_cast<int64_t>(length), &read, false) : nullptr);
    // A cut-short picture is not stored: it would only decode as garbage.
    if (data && read > 0 && static_cast<uint64_t>(read) == declared && format != 0) {
        const auto size = static_cast<size_t>(read);
        if (format == 1)
            SaveImageJpg(data.get(), size, false);
        else
            SaveImagePng(data.get(), size, false);
        CQV_Image image;
        if (LoadImageFile(image)) {
            m_DpiX = image.GetDpiX() ? static_cast<int64_t>(image.GetDpiX()) : 72;
            m_DpiY = image.GetDpiY() ? static_cast<int64_t>(image.GetDpiY()) : 72;
            SaveThumbnail(image);
        }
    }
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), this);
    m_PixelWidth = width;
    m_PixelHeight = height;
    ReadBinaryTransform(r);
    m_PathList.Clear();
    ReadBinaryGeometry(r, key, r1, r2);
    Mivo_MatrixCopy(m_Transform, m_ImageTransform);
    SetStyle(m_Style, false);
    RefreshTransform(0);
    m_CacheDirty = 1;
    UpdateCache();
}
