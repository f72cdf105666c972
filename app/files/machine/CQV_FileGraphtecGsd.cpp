// The record decoder and the file reader of plotter design files.

#include "app/files/machine/CQV_FileGraphtecGsd.h"
#include "app/files/common/QV_WholeFileOpen_p.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "toolkit/core/CQV_Path.h"

namespace {

// Past the end of the data a value reads as 0 and the rest of the data is spent,
// so that a truncated record is the last one.
int64_t TakeUnsigned(CQV_BitReader& reader, int bytes)
{
    // With 3 bytes left and 4 asked for, the 3 are passed over rather than half read, so
    // GetBytesLeft() drops to 0 and the record loop ends.
    if (reader.GetBytesLeft() < bytes) {
        reader.Seek(uint64_t(reader.GetSize()));
        return 0;
    }
    switch (bytes) {
    case 1: return reader.ReadUInt8();
    case 2: return reader.ReadUInt16();
    // The mask keeps the result in 0..4294967295: four 0xFF bytes give 4294967295, not -1.
    default: return reader.ReadUInt32() & 0xFFFFFFFFll;
    }
}

double TakeDouble(CQV_BitReader& reader)
{
    if (reader.GetBytesLeft() < 8) {
        reader.Seek(uint64_t(reader.GetSize()));
        return 0.0;
    }
    return reader.ReadDouble();
}

} // namespace

CQV_FileGraphtecGsd_Context::CQV_FileGraphtecGsd_Context(CQV_FileGraphtecGsd_Document* pDocument)
    : m_pDocument(pDocument)
{
}

CQV_FileGraphtecGsd_Context::~CQV_FileGraphtecGsd_Context() = default;

const QV_GSD_CALLBACKS& CQV_FileGraphtecGsd_Context::Callbacks() const
{
    // The function returns a reference, so the table used without a document or reader needs
    // static storage.
    static const QV_GSD_CALLBACKS kNone;
    return m_pDocument && m_pDocument->m_pReader ? m_pDocument->m_pReader->m_Callbacks : kNone;
}

bool CQV_FileGraphtecGsd_Context::TakeNodes(int64_t n)
{
    // A shape is taken whole or not at all. With 10 nodes left a request for 12 is refused and
    // counted, and the 10 stay available for a smaller shape later.
    if (n > m_NodesLeft) {
        ++m_OmittedShapes;
        return false;
    }
    m_NodesLeft -= n;
    return true;
}

int64_t CQV_FileGraphtecGsd_Context::PopInteger()
{
    // Running out gives 0, so a handler can pop a fixed number of values in record order without
    // checking how many the record held.
    if (m_IntegersTaken >= m_Integers.size())
        return 0;
    return m_Integers[m_IntegersTaken++];
}

double CQV_FileGraphtecGsd_Context::PopDouble()
{
    if (m_DoublesTaken >= m_Doubles.size())
        return 0.0;
    return m_Doubles[m_DoublesTaken++];
}

bool CQV_FileGraphtecGsd_Context::DecodeValues(int valueType, CQV_BitReader& reader)
{
    // Both lists hold the values of one record only, so whatever a handler leaves unpopped is gone
    // at the next record. m_LastString stays until the next value of type 5.
    m_Integers.clear();
    m_Doubles.clear();
    m_IntegersTaken = m_DoublesTaken = 0;
    if (valueType > 5)
        return false;
    const int count = int(TakeUnsigned(reader, 1));
    static constexpr int kValueBytes[6] = {0, 1, 2, 4, 8, 1};
    // Type 3 with a count of 5 needs 20 bytes. With 12 left the flag is set, and decoding still
    // yields three real values followed by two zeros, which is why ReadRecords tests the flag
    // before using them.
    if (reader.GetBytesLeft() < int64_t(count) * kValueBytes[valueType])
        m_bCutShort = true;
    switch (valueType) {
    // Type 0 has no data after the count: the count byte is itself the value, hence the 0 in the
    // table.
    case 0: m_Integers.push_back(count); break;
    case 1:
    case 2:
    case 3: {
        const int bytes = valueType == 1 ? 1 : valueType == 2 ? 2 : 4;
        for (int i = 0; i < count; ++i)
            m_Integers.push_back(TakeUnsigned(reader, bytes));
        break;
    }
    case 4:
        for (int i = 0; i < count; ++i)
            m_Doubles.push_back(TakeDouble(reader));
        break;
    case 5: {
        // The length is limited to the bytes left, so a cut string is shorter and not padded with
        // zeros.
        const int64_t n = std::min<int64_t>(count, reader.GetBytesLeft());
        m_LastString.assign(n, '\0');
        for (int64_t i = 0; i < n; ++i)
            m_LastString[size_t(i)] = char(reader.ReadUInt8());
        if (n < count)
            reader.Seek(uint64_t(reader.GetSize()));
        break;
    }
    default: break;
    }
    return true;
}

bool CQV_FileGraphtecGsd_Context::ReadRecords(CQV_BitReader& reader)
{
    // The pointer is valid only while the loop runs. The loop is left by break, not return, so
    // that it is cleared again below.
    m_pReader = &reader;
    m_PageWidth = 1.0;
    m_PageHeight = 1.0;
    const std::function<bool()>* pCancelled =
        m_pDocument && m_pDocument->m_pReader ? &m_pDocument->m_pReader->m_Cancelled : nullptr;
    const QV_GSD_CALLBACKS& cb = Callbacks();
    for (uint64_t records = 0; reader.GetBytesLeft() > 0; ++records) {
        // Cancelling is polled once in 4096 records, first at index 4095. It does not set
        // m_bCutShort, so the function still returns true and m_bCancelled is what tells the two
        // endings apart.
        if ((records & 4095) == 4095 && pCancelled && *pCancelled && (*pCancelled)()) {
            m_bCancelled = true;
            break;
        }
        const int id = int(TakeUnsigned(reader, 1));
        if (reader.GetBytesLeft() < 1) {
            m_bCutShort = true;
            break;
        }
        const int group = int(TakeUnsigned(reader, 1));
        // Group 16 ends the list before a value type is looked for, so a file may stop right after
        // this byte without counting as cut.
        if (group == 16)
            break;
        // The value type and the count follow every record.
        if (reader.GetBytesLeft() < 2) {
            m_bCutShort = true;
            break;
        }
        const int valueType = int(TakeUnsigned(reader, 1));
        DecodeValues(valueType, reader);
        // A cut record is not dispatched, so no shape is built from its zero filling. Records
        // before it have already been handled.
        if (m_bCutShort)
            break;
        switch (group) {
        case 3:
            if (id == 3) {
                m_PageWidth = PopDouble();
                m_PageHeight = PopDouble();
            } else if (id == 1) {
                PopInteger();
            }
            break;
        case 4: HandleElementRecord(id); break;
        case 5:
            if (id == 16) {
                if (cb.SetFillColor)
                    cb.SetFillColor(cb.pUser, PopInteger());
            } else if (id == 5) {
                // A further text follows the record and is dropped.
                DecodeValues(5, reader);
            }
            break;
        default: break;  // the values of the other groups are not used
        }
    }
    m_pReader = nullptr;
    return !m_bCutShort;
}

void CQV_FileGraphtecGsd_Context::HandleElementRecord(int id)
{
    const QV_GSD_CALLBACKS& cb = Callbacks();
    // An open image takes every group 4 record, even ids 0 and 1, and sees id 53 itself before it
    // is released.
    if (m_pImage) {
        m_pImage->ReadAttribute(id, cb, *this);
        if (id == 53)
            m_pImage.reset();
        return;
    }
    // The current element is asked first. Only an id it declines by returning false can start
    // another element or object below.
    if (m_pCurrent && m_pCurrent->ReadAttribute(id, cb, *this))
        return;
    if (id == 1) {
        const int64_t kind = PopInteger();
        // The old element goes before the kind is examined, so an unlisted kind such as 2 leaves
        // none current and its attributes are ignored.
        m_pCurrent.reset();
        switch (kind) {
        case 0: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_Line>(); break;
        case 1: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_Polyline>(); break;
        case 4: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_Arc>(); break;
        case 5: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_Spline>(); break;
        case 6: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_Text>(); break;
        case 7: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_Rect>(); break;
        case 8:
            m_pImage = std::make_unique<CQV_FileGraphtecGsd_Image>();
            m_pImage->Reset();
            break;
        case 9: m_pCurrent = std::make_unique<CQV_FileGraphtecGsd_RoundedRect>(); break;
        default: break;
        }
        if (m_pCurrent)
            m_pCurrent->Reset();
        return;
    }
    if (id == 0) {
        PopInteger();
        if (cb.BeginObject)
            cb.BeginObject(cb.pUser);
    }
}

bool QV_GsdReadHeader(QV_GSD_DOCUMENT* pDocument, QV_GSD_READER* pReader)
{
    // This runs the records as well as the header, so the shapes have gone through the callbacks
    // by the time it returns.
    return pDocument->Read(pReader->m_Reader);
}

void QV_GsdDocumentInit(QV_GSD_DOCUMENT* pDocument)
{
    pDocument->m_Contexts.clear();
    // This raw pointer refers into m_Contexts and must be cleared along with the list.
    pDocument->m_pCurrentContext = nullptr;
    pDocument->m_Name.clear();
    pDocument->m_Word = 0;
}

void QV_GsdDocumentFree(QV_GSD_DOCUMENT* pDocument)
{
    // The page records go with the list: the callbacks copied what they delivered.
    QV_GsdDocumentInit(pDocument);
    pDocument->m_Contexts.shrink_to_fit();
}

void QV_GsdReaderInit(QV_GSD_READER* pReader)
{
    // The callbacks and the cancel function are left as they were set.
    pReader->m_Reader.Close();
    QV_GsdDocumentInit(&pReader->m_Document);
    pReader->m_nStatus = QV_GSD_READER::kOk;
}

void QV_GsdReaderFree(QV_GSD_READER* pReader)
{
    // The status is not reset here, so it can still be read afterwards.
    pReader->m_Reader.Close();
    QV_GsdDocumentFree(&pReader->m_Document);
}

bool QV_GsdReaderLoad(QV_GSD_READER* pReader, const CQV_Path& path)
{
    return pReader->ReadFile(path);
}

bool CQV_FileGraphtecGsd_Document::Read(CQV_BitReader& reader)
{
    // The size of the array includes its terminating zero, which the file does not store.
    const size_t n = sizeof(CQV_FileGraphtecGsd_Reader::kSignature) - 1;
    if (reader.GetBytesLeft() < int64_t(n))
        return false;
    char signature[sizeof(CQV_FileGraphtecGsd_Reader::kSignature)] = {};
    for (size_t i = 0; i < n; ++i)
        signature[i] = char(reader.ReadUInt8());
    if (std::memcmp(signature, CQV_FileGraphtecGsd_Reader::kSignature, n) != 0)
        return false;
    // These 28 values of 4 bytes, 112 bytes in all, are passed over unused to reach the first
    // record.
    for (int i = 0; i < 28; ++i)
        TakeUnsigned(reader, 4);
    // The list owns the context through a pointer, so m_pCurrentContext stays valid when the list
    // grows. A further read appends another context.
    m_Contexts.push_back(std::make_unique<CQV_FileGraphtecGsd_Context>(this));
    m_pCurrentContext = m_Contexts.back().get();
    return m_pCurrentContext->ReadRecords(reader);
}

CQV_FileGraphtecGsd_Reader::CQV_FileGraphtecGsd_Reader() : m_Document(this) {}

CQV_FileGraphtecGsd_Reader::~CQV_FileGraphtecGsd_Reader() = default;

bool CQV_FileGraphtecGsd_Reader::ReadFile(const CQV_Path& path)
{
    const QV_WholeFileOpen opened = QV_OpenWholeFile(m_Reader, path, kMaxFileBytes);
    m_nStatus = opened == QV_WholeFileOpen::kOpened ? kOk
                : opened == QV_WholeFileOpen::kTooLarge ? kTooLarge
                                                        : kCannotOpen;
    if (m_nStatus != kOk)
        return false;
    const bool ok = ReadOpened();
    // Closed on success and failure alike; the document and status remain for the caller.
    m_Reader.Close();
    return ok;
}

bool CQV_FileGraphtecGsd_Reader::ReadMemory(const uint8_t* pData, size_t size)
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

bool CQV_FileGraphtecGsd_Reader::ReadOpened()
{
    // A wrong signature and a cut record both end as kDamaged, while a cancelled read keeps kOk.
    if (!QV_GsdReadHeader(&m_Document, this)) {
        m_nStatus = kDamaged;
        return false;
    }
    return true;
}
