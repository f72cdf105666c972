// The archive reader and the elements of cutting-machine design archives.

#include "app/files/machine/CQV_FileFuntimeWpc.h"
#include "app/files/common/QV_WholeFileOpen_p.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"

namespace {

constexpr int kClassCount = 7;
// The position in this table is the class number. NewElement and the m_Schemas entries read by the
// Load methods use the same numbers, so the order can't change in one place alone.
const char* const kClassNames[kClassCount + 1] = {"",         "EPicture",     "EPath",    "ECircle",
                                                  "EEllipse", "EBitmap",      "CPointDrille", "ETextLine"};
// A zero-terminated font string is read to at most this many bytes.
constexpr int kMaxFontString = 256;

// The schema comes from the class's entry in m_Schemas. Numbers outside the table give null, which
// ReadObject rules out before it calls this.
std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> NewElement(int number, int64_t schema)
{
    switch (number) {
    case 1: return std::make_unique<CQV_FileFuntimeWpc_EPicture>(schema);
    case 2: return std::make_unique<CQV_FileFuntimeWpc_EPath>(schema);
    case 3: return std::make_unique<CQV_FileFuntimeWpc_ECircle>(schema);
    case 4: return std::make_unique<CQV_FileFuntimeWpc_EEllipse>(schema);
    case 5: return std::make_unique<CQV_FileFuntimeWpc_EBitmap>(schema);
    case 6: return std::make_unique<CQV_FileFuntimeWpc_CPointDrille>(schema);
    case 7: return std::make_unique<CQV_FileFuntimeWpc_ETextLine>(schema);
    default: return nullptr;
    }
}

int ClassOfName(const std::string& name)
{
    for (int i = 1; i <= kClassCount; ++i)
        if (name == kClassNames[i])
            return i;
    return 0;
}

// Whether n items of at least `each` bytes can still come.
bool CountFits(const CQV_FileFuntimeWpc_Reader& reader, int64_t n, int64_t each)
{
    // Dividing the bytes left avoids the overflow that n * each could have. With 100 bytes left
    // and items of 4 bytes, 25 pass and 26 don't.
    return n >= 0 && n <= reader.BytesLeft() / std::max<int64_t>(1, each);
}

} // namespace

// ---- values

int64_t CQV_FileFuntimeWpc_Reader::Word()
{
    // A value cut by the end is not read in part: the position goes to the end, the flag is set
    // and 0 is returned. Later reads then fail the same way instead of picking up the stray bytes.
    if (m_Reader.GetBytesLeft() < 4) {
        m_Reader.Seek(uint64_t(m_Reader.GetSize()));
        m_bPastEnd = true;
        return 0;
    }
    // The result is the unsigned value, so a stored -1 arrives as 4294967295; a caller that needs
    // the sign casts it back, as the document's entry count does.
    return m_Reader.ReadUInt32() & 0xFFFFFFFFll;
}

int64_t CQV_FileFuntimeWpc_Reader::Half()
{
    if (m_Reader.GetBytesLeft() < 2) {
        m_Reader.Seek(uint64_t(m_Reader.GetSize()));
        m_bPastEnd = true;
        return 0;
    }
    return m_Reader.ReadUInt16();
}

int64_t CQV_FileFuntimeWpc_Reader::Byte()
{
    if (m_Reader.GetBytesLeft() > 0)
        return m_Reader.ReadUInt8();
    // No seek is needed here, since the reader already stands at the end.
    m_bPastEnd = true;
    return 0;
}

double CQV_FileFuntimeWpc_Reader::Double()
{
    if (m_Reader.GetBytesLeft() < 8) {
        m_Reader.Seek(uint64_t(m_Reader.GetSize()));
        m_bPastEnd = true;
        return 0;
    }
    return m_Reader.ReadDouble();
}

std::string CQV_FileFuntimeWpc_Reader::String8()
{
    const int64_t length = Byte();
    // The test comes before the characters are read, because reading them lowers BytesLeft. A
    // length of 5 with 3 bytes left sets the flag and gives 3 characters.
    m_bPastEnd = m_bPastEnd || length > BytesLeft();
    const int64_t n = std::min<int64_t>(length, BytesLeft());
    std::string s(size_t(n), '\0');
    for (int64_t i = 0; i < n; ++i)
        s[size_t(i)] = char(m_Reader.ReadUInt8());
    return s;
}

std::string CQV_FileFuntimeWpc_Reader::String16()
{
    // Only the length is 16 bits wide; the characters are still single bytes, as in String8.
    const int64_t length = Half();
    m_bPastEnd = m_bPastEnd || length > BytesLeft();
    const int64_t n = std::min<int64_t>(length, BytesLeft());
    std::string s(size_t(n), '\0');
    for (int64_t i = 0; i < n; ++i)
        s[size_t(i)] = char(m_Reader.ReadUInt8());
    return s;
}

void CQV_FileFuntimeWpc_Reader::SkipWords(int n)
{
    // n counts words of 4 bytes. It is widened before the multiplication, and a skip past the end
    // stops there and sets the flag.
    m_bPastEnd = m_bPastEnd || int64_t(n) * 4 > BytesLeft();
    const int64_t bytes = std::min<int64_t>(int64_t(n) * 4, BytesLeft());
    m_Reader.Skip(bytes);
}

// ---- reader

int CQV_FileFuntimeWpc_Reader::FindClass(int64_t index) const
{
    const auto it = m_ClassMap.find(index);
    // Class numbers begin at 1, so 0 can mean an index that was not registered.
    return it == m_ClassMap.end() ? 0 : it->second;
}

// Hands the element to its parent, or to the document at top level, and returns a pointer that
// does not own it. The raw pointer is taken first because the move empties the unique_ptr.
CQV_FileFuntimeWpc_ETagBase* CQV_FileFuntimeWpc_Reader::AddElement(
    std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> element, CQV_FileFuntimeWpc_ETagBase* pParent)
{
    CQV_FileFuntimeWpc_ETagBase* p = element.get();
    const int number = p->GetClassNumber();
    if (pParent)
        pParent->AddChild(std::move(element));
    else
        QV_WpcPicture_AddTag(&m_Document, std::move(element));
    ++m_ElementCount;
    // Classes and objects share one running index, as the archive counts them.
    const bool known = std::any_of(m_ClassMap.begin(), m_ClassMap.end(),
                                   [number](const auto& entry) { return entry.second == number; });
    if (!known) {
        // The index is the number of earlier classes plus the objects so far, this one included. A
        // first path gets class index 1; after a second path, a first circle makes three objects
        // and one earlier class, so its class index is 4.
        m_ClassMap[int64_t(m_ClassMap.size()) + m_ElementCount] = number;
        m_LastNewClassCount = m_ElementCount;
    }
    return p;
}

// Reads one object: a class tag, then the element's own data through Load. A true return can also
// mean that an unknown class index was passed over inside a group, which pSkipped reports; no
// element is made then.
bool CQV_FileFuntimeWpc_Reader::ReadObject(CQV_FileFuntimeWpc_ETagBase* pParent, bool* pSkipped)
{
    if (pSkipped)
        *pSkipped = false;
    if (m_Cancelled && m_Cancelled())
        return false;
    const int64_t tag = Half();
    int number = 0;
    // 0xFFFF announces a class seen for the first time, followed by its schema and name. Other
    // tags carry the index of a known class in the low 15 bits, so 0x8004 means index 4.
    if (tag == 0xFFFF) {
        const int64_t schema = Half();
        number = ClassOfName(String16());
        // Inside a group a new class may not be a group.
        if (number == 0 || (pParent && number == 1)) {
            m_nStatus = kDamaged;
            return false;
        }
        // The schema has to be stored before the element is made, as later objects of the class
        // come without one and the Load methods look it up here.
        m_Schemas[number] = schema;
    } else {
        // This is the way a group gets into another group, since the branch above turns down a new
        // group class there.
        number = QV_WpcReader_GetClassKind(this, tag & 0x7FFF);
        if (number == 0) {
            if (pParent) {
                if (pSkipped)
                    *pSkipped = true;
                return true;
            }
            m_nStatus = kDamaged;
            return false;
        }
    }
    // Groups load their children through this method, so the limit bounds the recursion a file can
    // cause.
    if (number == 1 && m_Depth >= kMaxDepth) {
        m_nStatus = kDamaged;
        return false;
    }
    // The element is registered before it loads, so a group takes its place in the running index
    // ahead of its children.
    CQV_FileFuntimeWpc_ETagBase* element = QV_WpcReader_AddObject(this, NewElement(number, m_Schemas[number]), pParent);
    if (!element->Load(*this)) {
        // A more exact status set by Load, such as kBadSegment, is kept.
        if (m_nStatus == kOk)
            m_nStatus = kDamaged;
        return false;
    }
    return true;
}

bool CQV_FileFuntimeWpc_Document::Read(CQV_FileFuntimeWpc_Reader& reader)
{
    // The reads below follow the file's layout one by one. Values that nobody needs are still
    // read, because the next one is found only by having passed them.
    m_Word = reader.Word();
    m_Value1 = reader.Double();
    m_Value2 = reader.Double();
    m_Byte = reader.Byte();
    reader.SkipWords(1);
    // A signed count: 0 and below ask for entries.
    const int64_t n = int32_t(uint32_t(reader.Word()));
    reader.SkipWords(1);
    // "1 - n" entries: none for 1 or above, one for 0, two for -1. The count comes
    // from the file: it is bounded by the entries the bytes left could hold.
    constexpr int64_t kSmallestEntry = 8 + 4 + 1 + 1 + 8;
    for (int64_t entries = n <= 0 ? 1 - n : 0; entries > 0 && reader.BytesLeft() >= kSmallestEntry; --entries) {
        reader.Double();
        reader.Word();
        reader.String8();
        reader.String8();
        reader.Double();
    }
    reader.Byte();
    reader.Double();
    m_FirstString = reader.String8();
    reader.String8();
    for (int i = 0; i < 5; ++i)
        reader.Byte();
    m_SecondString = reader.String8();
    reader.SkipWords(7);
    for (int i = 0; i < 3; ++i)
        reader.Byte();
    // A 16-bit count, so at most 65535 top-level objects; those inside groups are counted by their
    // group.
    const int64_t count = reader.Half();
    for (int64_t i = 0; i < count; ++i) {
        if (reader.BytesLeft() < 2) {
            reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kDamaged;
            return false;
        }
        if (!reader.ReadObject(nullptr))
            return false;
        // An object cut by the end of the file would come in with zeros for what is missing.
        if (reader.m_bPastEnd) {
            reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kDamaged;
            return false;
        }
    }
    // The objects are complete by now, so a file that ends before these two words still counts as
    // read.
    reader.SkipWords(2);
    return true;
}

bool CQV_FileFuntimeWpc_Reader::ReadFile(const CQV_Path& path)
{
    const QV_WholeFileOpen opened = QV_OpenWholeFile(m_Reader, path, kMaxFileBytes);
    // Too large a file is told apart from one that can't be opened; the rest of the method runs
    // only for kOk.
    m_nStatus = opened == QV_WholeFileOpen::kOpened ? kOk
                : opened == QV_WholeFileOpen::kTooLarge ? kTooLarge
                                                        : kCannotOpen;
    if (m_nStatus != kOk)
        return false;
    const bool ok = ReadOpened();
    m_Reader.Close();
    return ok;
}

bool CQV_FileFuntimeWpc_Reader::ReadMemory(const uint8_t* pData, size_t size)
{
    m_nStatus = kOk;
    if (!m_Reader.OpenMemory(const_cast<uint8_t*>(pData), int64_t(size), kQV_BitReaderCopyMemory)) {
        m_nStatus = kCannotOpen;
        return false;
    }
    const bool ok = ReadOpened();
    m_Reader.Close();
    return ok;
}

bool CQV_FileFuntimeWpc_Reader::ReadOpened()
{
    // Class indexes count from the start of an archive, so the counters and the map have to start
    // afresh for each one.
    m_ElementCount = 0;
    m_bPastEnd = false;
    m_BitmapCount = 0;
    m_LastNewClassCount = 0;
    m_ClassMap.clear();
    m_FirstWord = Word();
    SkipWords(1);
    String8();
    SkipWords(1);
    const bool ok = QV_WpcReader_ReadPicture(&m_Document, this);
    // A failure that named no cause is reported as damage, so a false return doesn't leave the
    // status at kOk.
    if (!ok && m_nStatus == kOk)
        m_nStatus = kDamaged;
    return ok;
}

// ---- elements

bool CQV_FileFuntimeWpc_ETagBase::ReadHeader(int64_t schema, CQV_FileFuntimeWpc_Reader& reader)
{
    // The number of leading words depends on the schema. An unknown schema returns false with
    // nothing consumed and the bounds untouched.
    int words = 0;
    if (schema == 104 || schema == 107 || schema == 108)
        words = 6;
    else if (schema == 100)
        words = 5;
    else
        return false;
    reader.SkipWords(words);
    reader.Byte();
    for (double& b : m_Bounds)
        b = reader.Double();
    reader.Byte();
    return true;
}

// The line and fill block common to the shapes; the two counts give the words to pass over before
// and after it, which differ by class and schema.
bool CQV_FileFuntimeWpc_ETagBase::ReadBodyWith(CQV_FileFuntimeWpc_Reader& reader, int leading, int trailer)
{
    reader.SkipWords(leading);
    m_LineWord1 = reader.Word();
    m_LineWord2 = reader.Word();
    reader.SkipWords(1);
    m_LineWord3 = reader.Word();
    m_FillStyle = reader.Word();
    m_FillColor = reader.Word();
    reader.SkipWords(1);
    m_FillDataFlag = reader.Word();
    // The fill data has no fixed length, so it has to be read through for the trailing words to be
    // found.
    if (m_FillDataFlag != 0)
        ReadFillData(reader);
    reader.SkipWords(trailer);
    return true;
}

bool CQV_FileFuntimeWpc_ETagBase::ReadBody(int64_t schema, CQV_FileFuntimeWpc_Reader& reader)
{
    switch (schema) {
    case 107:
    case 108: return ReadBodyWith(reader, 2, 23);
    case 104: return ReadBodyWith(reader, 1, 23);
    case 100: return ReadBodyWith(reader, 1, 2);
    default: return false;
    }
}

bool CQV_FileFuntimeWpc_ECircle::ReadBody(int64_t schema, CQV_FileFuntimeWpc_Reader& reader)
{
    // Circles have their own counts: schema 104 has two leading words here but one in the base
    // version, and the trailer is 21 words instead of 23.
    switch (schema) {
    case 104:
    case 107:
    case 108: return ReadBodyWith(reader, 2, 21);
    case 100: return ReadBodyWith(reader, 1, 1);
    default: return false;
    }
}

bool CQV_FileFuntimeWpc_EEllipse::ReadBody(int64_t schema, CQV_FileFuntimeWpc_Reader& reader)
{
    // The ellipse matches neither of the others: schema 104 has one leading word and 21 trailing
    // ones, 107 and 108 have two and 22.
    switch (schema) {
    case 104: return ReadBodyWith(reader, 1, 21);
    case 107:
    case 108: return ReadBodyWith(reader, 2, 22);
    case 100: return ReadBodyWith(reader, 1, 1);
    default: return false;
    }
}

// Reads the fill nodes, which are dropped, and for fill kind 5 an embedded picture. A picture that
// can't be used is counted as omitted, and the element still loads.
bool CQV_FileFuntimeWpc_ETagBase::ReadFillData(CQV_FileFuntimeWpc_Reader& reader)
{
    reader.SkipWords(1);
    m_FillWord1 = reader.Word();
    m_NodeCount = reader.Half();
    // A node takes 16 bytes, a double and two words, so the bytes left bound the loop whatever
    // count the file claims.
    const int64_t nodes = std::min<int64_t>(m_NodeCount, reader.BytesLeft() / 16);
    for (int64_t i = 0; i < nodes; ++i) {
        reader.Double();
        reader.SkipWords(2);
    }
    m_FillWord2 = reader.Word();
    m_FillKind = reader.Word();
    m_FillWord3 = reader.Word();
    if (m_FillKind != 5)
        return true;
    reader.SkipWords(3);
    m_FillWidth = reader.Word();
    m_FillHeight = reader.Word();
    m_FillBitsPerPixel = reader.Word();
    reader.SkipWords(1);
    m_FillWord4 = reader.Word();
    m_FillWord5 = reader.Word();
    // Rows are checked against the data before the picture is made: two bytes each at least.
    const bool sound = m_FillBitsPerPixel == 24 && QV_DecodeSizeAllowed(uint64_t(m_FillWidth), uint64_t(m_FillHeight)) &&
                       CountFits(reader, m_FillHeight, 2);
    auto picture = std::make_unique<CQV_Image>();
    // If the picture can't be made, its rows are still walked below, so that reading goes on
    // behind them.
    if (sound && !picture->Create((unsigned long)m_FillWidth, (unsigned long)m_FillHeight, 24))
        picture.reset();
    const int64_t rows = std::min<int64_t>(m_FillHeight, reader.BytesLeft() / 2);
    for (int64_t y = 0; y < rows; ++y) {
        // Each row brings its own byte count. For a width of 2 and a count of 8, two pixels are
        // read as 6 bytes and the other 2 are skipped.
        const int64_t count = std::min<int64_t>(reader.Half(), reader.BytesLeft());
        // A row longer than the width is cut to it.
        const int64_t pixels = std::min<int64_t>(count / 3, sound ? m_FillWidth : 0);
        uint8_t* out = sound && picture ? picture->GetPixelPtr(0, long(y)) : nullptr;
        for (int64_t x = 0; x < pixels && out; ++x) {
            // The file stores blue, green, red, and the three declarations read in that order; the
            // picture is written red first.
            const uint8_t b = uint8_t(reader.Byte()), g = uint8_t(reader.Byte()), r = uint8_t(reader.Byte());
            out[3 * x] = r;
            out[3 * x + 1] = g;
            out[3 * x + 2] = b;
        }
        // Without an output row nothing was read above, so the whole row is skipped here.
        reader.m_Reader.Skip(std::min<int64_t>(count - (out ? pixels * 3 : 0), reader.BytesLeft()));
    }
    // A picture with missing rows is dropped rather than shown in part.
    if (sound && picture && rows == m_FillHeight)
        m_pFillPicture = std::move(picture);
    else
        ++reader.m_OmittedPictures;
    return true;
}

bool CQV_FileFuntimeWpc_ECircle::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    // The index is this class's number in kClassNames. The bounds read here are what the callback
    // gets; the four doubles after the body are passed over.
    ReadHeader(reader.m_Schemas[3], reader);
    ReadBody(reader.m_Schemas[3], reader);
    reader.SkipWords(1);
    for (int i = 0; i < 4; ++i)
        reader.Double();
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    if (cb.AddCircle)
        cb.AddCircle(cb.pUser, m_Bounds);
    return true;
}

bool CQV_FileFuntimeWpc_EEllipse::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    ReadHeader(reader.m_Schemas[4], reader);
    ReadBody(reader.m_Schemas[4], reader);
    reader.SkipWords(1);
    for (int i = 0; i < 4; ++i)
        reader.Double();
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    // Callbacks are optional: without one the element is still read in full, which keeps the
    // position right for the next object.
    if (cb.AddEllipse)
        cb.AddEllipse(cb.pUser, m_Bounds);
    return true;
}

// Sends the outline to the callbacks as it is read: BeginShape, the segments, EndShape, then line
// and fill. A false return can come after BeginShape without an EndShape, so the receiver must
// cope with an unfinished shape.
bool CQV_FileFuntimeWpc_EPath::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    if (cb.BeginShape)
        cb.BeginShape(cb.pUser);
    ReadHeader(reader.m_Schemas[2], reader);
    ReadBody(reader.m_Schemas[2], reader);
    const int64_t n = reader.Word();
    // Checked before the vector is made, so a false count can't ask for more memory than the
    // file's size justifies.
    if (!CountFits(reader, n, 4)) {
        reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kDamaged;
        return false;
    }
    std::vector<int64_t> types(static_cast<size_t>(n));
    for (int64_t& t : types)
        t = reader.Word();
    // The budget is the number of points stored for the whole path. A move or line uses one and a
    // curve or arc three, so move, line, curve needs 1 + 1 + 3 = 5.
    int64_t budget = reader.Word();
    for (int64_t type : types) {
        double v[6] = {};
        const int need = type <= 1 ? 1 : 3;
        if (type > 3) {
            reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kBadSegment;
            return false;
        }
        // Coordinates are read only when the budget covers them; otherwise the subtraction below
        // goes negative and the path is given up.
        if (budget >= need)
            for (int i = 0; i < (type <= 1 ? 2 : 6); ++i)
                v[i] = reader.Double();
        budget -= need;
        if (budget < 0) {
            reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kBudget;
            return false;
        }
        switch (type) {
        case 0:
            if (cb.MoveTo)
                cb.MoveTo(cb.pUser, v[0], v[1]);
            break;
        case 1:
            if (cb.LineTo)
                cb.LineTo(cb.pUser, v[0], v[1]);
            break;
        case 2:
            if (cb.CurveTo)
                cb.CurveTo(cb.pUser, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        default:
            if (cb.ArcTo)
                cb.ArcTo(cb.pUser, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        }
    }
    if (cb.EndShape)
        cb.EndShape(cb.pUser);
    if (cb.SetLine)
        cb.SetLine(cb.pUser, m_LineWord1, m_LineWord2, m_LineWord3);
    if (cb.SetFill)
        cb.SetFill(cb.pUser, m_FillStyle, m_FillColor);
    // The picture is there only if ReadFillData got it whole; without it the plain fill sent above
    // stands.
    if (m_FillDataFlag != 0 && m_FillKind == 5 && m_pFillPicture && cb.SetGradientFill)
        cb.SetGradientFill(cb.pUser, *m_pFillPicture, m_FillWord3);
    return true;
}

bool CQV_FileFuntimeWpc_EPicture::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    const int64_t schema = reader.m_Schemas[1];
    // Schema 108, which the shapes accept, is turned down for a group.
    if (schema != 100 && schema != 104 && schema != 107)
        return false;
    if (cb.PushGroup)
        cb.PushGroup(cb.pUser);
    if (schema == 100) {
        reader.SkipWords(2);
    } else {
        reader.SkipWords(3);
        reader.String8();
        reader.SkipWords(2);
        reader.Byte();
        reader.SkipWords(3);
        reader.String8();
        reader.SkipWords(2);
    }
    const int64_t count = reader.Word();
    // A child needs at least the two bytes of its tag.
    if (!CountFits(reader, count, 2)) {
        reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kDamaged;
        return false;
    }
    // ReadObject compares this depth with its limit, so it has to go down again on both ways out
    // of the loop. A child that was passed over still uses up one of the count.
    ++reader.m_Depth;
    for (int64_t i = 0; i < count; ++i) {
        if (reader.BytesLeft() < 2 || !reader.ReadObject(this)) {
            --reader.m_Depth;
            if (reader.m_nStatus == CQV_FileFuntimeWpc_Reader::kOk)
                reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kDamaged;
            return false;
        }
    }
    --reader.m_Depth;
    reader.SkipWords(schema == 100 ? 4 : 6);
    reader.Byte();
    for (int i = 0; i < 4; ++i)
        reader.Double();
    reader.Byte();
    if (cb.PopGroup)
        cb.PopGroup(cb.pUser);
    return true;
}

// The pixels come before the header with the bounds, so the picture is held back until both are
// read and then sent on.
bool CQV_FileFuntimeWpc_EBitmap::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    ++reader.m_BitmapCount;
    reader.Byte();
    reader.SkipWords(2);
    reader.String8();
    reader.Byte();
    reader.SkipWords(23);
    const int64_t bits = reader.Word();
    const int64_t width = reader.Word();
    const int64_t height = reader.Word();
    reader.SkipWords(7);
    const int64_t packed = reader.Word();
    reader.SkipWords(2);
    const bool sizeOk = QV_DecodeSizeAllowed(uint64_t(width), uint64_t(height));
    auto picture = std::make_unique<CQV_Image>();
    bool sound = bits == 24 && sizeOk;
    if (packed != 0) {
        reader.SkipWords(1);
        const int64_t k = reader.Word();
        reader.m_Reader.Skip(std::min<int64_t>(k, reader.BytesLeft()));
        // Placed in its bounds with no pixels of its own. A blank picture loses nothing
        // when it is made smaller, and the file's claimed size is not backed by any data.
        int64_t w = width, h = height;
        constexpr double kMostBlankPixels = 1 << 20;
        if (sound && double(w) * double(h) > kMostBlankPixels) {
            // The factor shrinks both sides alike: 4096 by 1024 is four times the limit, so k is 2
            // and the blank picture becomes 2048 by 512.
            const double k = std::sqrt(double(w) * double(h) / kMostBlankPixels);
            w = std::max<int64_t>(1, int64_t(double(w) / k));
            h = std::max<int64_t>(1, int64_t(double(h) / k));
        }
        if (sound && !picture->Create((unsigned long)w, (unsigned long)h, 24))
            sound = false;
    } else {
        // The product could wrap for absurd sizes, so the test below looks at sizeOk first.
        const uint64_t bytes = uint64_t(width) * uint64_t(height) * 3;
        // The rows are checked against the data before anything is made.
        if (!sizeOk || bytes > uint64_t(reader.BytesLeft())) {
            // Without a believable size the end of the pixels is unknown, so reading jumps to the
            // end of the data. Objects still due after this one then make the read fail as
            // damaged.
            reader.m_Reader.Seek(uint64_t(reader.m_Reader.GetSize()));
            ++reader.m_OmittedPictures;
            return true;
        }
        if (sound && picture->Create((unsigned long)width, (unsigned long)height, 24)) {
            // The pixels are taken straight from the reader's buffer, which the byte check above
            // allows. That does not move the position, so the skip after this branch has to.
            const uint8_t* in = reader.m_Reader.m_pData + reader.m_Reader.m_nPos;
            uint8_t* out = picture->GetPixels();
            for (uint64_t i = 0; i < uint64_t(width) * uint64_t(height); ++i, in += 3, out += 3) {
                // Swaps the file's blue, green, red into red, green, blue.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else {
            sound = false;
        }
        reader.m_Reader.Skip(int64_t(bytes));
    }
    reader.SkipWords(2);
    ReadHeader(reader.m_Schemas[5], reader);
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    // Tested only after the header has been read, so that an omitted picture leaves the next
    // object in the right place.
    if (!sound) {
        ++reader.m_OmittedPictures;
        return true;
    }
    if (cb.AddPictureImage)
        cb.AddPictureImage(cb.pUser, *picture, m_Bounds);
    return true;
}

bool CQV_FileFuntimeWpc_CPointDrille::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    const int64_t schema = reader.m_Schemas[6];
    ReadHeader(schema, reader);
    // Schema 100 has nothing after the header; the other three carry five more words.
    if (schema == 104 || schema == 107 || schema == 108)
        reader.SkipWords(5);
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    if (cb.AddCrossedBox)
        cb.AddCrossedBox(cb.pUser, m_Bounds);
    return true;
}

namespace {

void SkipFontRecord(CQV_FileFuntimeWpc_Reader& reader)
{
    reader.SkipWords(8);
    // The string ends at its zero byte. Without one in 256 bytes, reading goes on behind those, so
    // damaged text can't swallow the rest of the file.
    for (int i = 0; i < kMaxFontString && reader.BytesLeft() > 0; ++i)
        if (reader.Byte() == 0)
            break;
    reader.Byte();
    reader.SkipWords(6);
}

} // namespace

// Collects the characters and hands them over in one call once the whole record has been read.
bool CQV_FileFuntimeWpc_ETextLine::Load(CQV_FileFuntimeWpc_Reader& reader)
{
    ReadHeader(reader.m_Schemas[7], reader);
    ReadBody(reader.m_Schemas[7], reader);
    reader.SkipWords(10);
    reader.Byte();
    SkipFontRecord(reader);
    const int64_t n = reader.Word();
    // A character record takes more than 300 bytes.
    if (!CountFits(reader, n, 300)) {
        reader.m_nStatus = CQV_FileFuntimeWpc_Reader::kDamaged;
        return false;
    }
    m_Characters.clear();
    for (int64_t i = 0; i < n; ++i) {
        QV_WPC_CHARACTER c;
        reader.SkipWords(1);
        SkipFontRecord(reader);
        c.fontName = reader.String8();
        reader.SkipWords(7);
        reader.Byte();
        // The code sits in a full word, of which the low 16 bits are kept.
        c.code = uint16_t(reader.Word());
        reader.SkipWords(4);
        // The edges are stored in ten-thousandths: 25000 becomes 2.5. As Word is unsigned, they
        // don't come out negative.
        c.left = double(reader.Word()) / 10000;
        c.top = double(reader.Word()) / 10000;
        c.right = double(reader.Word()) / 10000;
        c.bottom = double(reader.Word()) / 10000;
        reader.SkipWords(51);
        double d[8];
        for (double& v : d)
            v = reader.Double();
        // Of the eight doubles just the fifth is used, but the others have to be read to get past
        // them.
        c.fontSize = d[4];
        reader.SkipWords(3);
        m_Characters.push_back(std::move(c));
    }
    reader.SkipWords(10);
    reader.String8();
    reader.SkipWords(6);
    reader.Byte();
    const QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    if (!m_Characters.empty() && cb.AddTextLines)
        cb.AddTextLines(cb.pUser, m_Characters);
    // The list lasts only for the callback, so a receiver has to copy what it wants to keep.
    m_Characters.clear();
    return true;
}

// Empties the strings and deletes the elements the picture owns; its number fields keep their
// values.
void QV_WpcPicture_Init(QV_WPC_PICTURE* pPicture)
{
    pPicture->m_FirstString.clear();
    pPicture->m_SecondString.clear();
    pPicture->m_Elements.clear();
}

// Does the same and also asks the list to give its memory back. The picture object itself stays
// the caller's and can be used again.
void QV_WpcPicture_Free(QV_WPC_PICTURE* pPicture)
{
    QV_WpcPicture_Init(pPicture);
    pPicture->m_Elements.shrink_to_fit();
}

// Ownership goes to the picture; AddElement uses this for objects without a parent.
void QV_WpcPicture_AddTag(QV_WPC_PICTURE* pPicture, std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> object)
{
    pPicture->Append(std::move(object));
}

// Expects a reader that is open and already past the leading words, as ReadOpened leaves it.
bool QV_WpcReader_ReadPicture(QV_WPC_PICTURE* pPicture, QV_WPC_READER* pReader)
{
    return pPicture->Read(*pReader);
}

// The returned pointer is for use, not for deleting: the parent or the document owns the object.
CQV_FileFuntimeWpc_ETagBase* QV_WpcReader_AddObject(QV_WPC_READER* pReader,
                                                    std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> object,
                                                    CQV_FileFuntimeWpc_ETagBase* pParent)
{
    return pReader->AddElement(std::move(object), pParent);
}

// Gives 0 for an unknown index, which ReadObject takes as damage at top level and as an object to
// pass over in a group.
int QV_WpcReader_GetClassKind(const QV_WPC_READER* pReader, int64_t index)
{
    return pReader->FindClass(index);
}

// On false the reason is in the reader's m_nStatus.
bool QV_WpcReader_Read(QV_WPC_READER* pReader, const CQV_Path& path)
{
    return pReader->ReadFile(path);
}
