/*
 * Writes and reads design packages, and bundles that join several of them in one file. A package
 * is a head, a directory of kind, offset and size, and one payload per tag. Saving writes each tag
 * to its own stream, since the directory needs the sizes first. Loading checks the directory,
 * makes an empty tag per known entry and lets it parse its own slice. The shared context carries
 * the absolute offsets by which pictures and files are fetched later, and the stream value that
 * the header tag hands to the object tags. Objects and font references need their codecs installed
 * beforehand.
 */
#include "app/records/CQV_MivoDigiFile.h"
#include "app/records/Mivo_HookLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>

#include "app/records/CQV_MivoProjectInfo.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/core/QV_RegularFile.h"

namespace {

// Used as the filler word of PadStream and as the first word of a contents tag's info block.
constexpr uint32_t kMarker = 0xAABBCCDDu;

// Each thread has its own engine, seeded once on first use, so threads need no lock here.
uint32_t RandomU32()
{
    static thread_local std::mt19937 engine(std::random_device{}());
    return static_cast<uint32_t>(engine());
}

// The length of the longest prefix of at most nMax bytes that ends on a UTF-8
// character boundary, so a length field never splits a character.
size_t Utf8Cut(const char* p, size_t n, size_t nMax)
{
    // Returning early also covers a null pointer with length 0, which WriteText passes when there
    // is no text.
    if (n <= nMax)
        return n;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte. With
    // 254 ASCII bytes followed by a two-byte character and nMax 255, p[255] is a continuation
    // byte, so the cut becomes 254 and the whole character is dropped.
    size_t cut = nMax;
    while (cut > 0 && (static_cast<unsigned char>(p[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// Stores a length of one or two bytes followed by the text without a terminator. The limit follows
// from the width of the length field: 255 bytes, or 65535 with b16. ReadText must be called with
// the same b16.
void WriteText(CQV_BitStream& stream, const CQV_String& text, bool b16)
{
    char* pCopy = text.DupValidUtf8();
    const size_t full = pCopy ? std::strlen(pCopy) : 0;
    const size_t n = Utf8Cut(pCopy, full, b16 ? 0xFFFF : 0xFF);
    if (b16)
        stream.WriteUInt16(static_cast<unsigned short>(n));
    else
        stream.WriteUInt8(static_cast<unsigned char>(n));
    if (n)
        stream.WriteBytes(pCopy, static_cast<long>(n));
    // DupValidUtf8 returns an array that belongs to the caller; delete[] accepts the null case.
    delete[] pCopy;
}

// The test before each read in this code: it is made before the reader moves, so a short input
// ends in a false return and not in a read past the end. A negative n is refused.
bool Need(CQV_BitReader& reader, int64_t n) { return n >= 0 && reader.GetBytesLeft() >= n; }

// Assigns text only after the length and all its bytes were found, so a failed read leaves the
// argument as it was. The conversion goes through c_str(), so a zero byte inside the stored text
// ends it early.
bool ReadText(CQV_BitReader& reader, CQV_String& text, bool b16)
{
    if (!Need(reader, b16 ? 2 : 1))
        return false;
    const int64_t n = b16 ? reader.ReadUInt16() : reader.ReadUInt8();
    if (!Need(reader, n))
        return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    for (int64_t i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(reader.ReadUInt8());
    text = CQV_String(bytes.c_str());
    return true;
}

// The three helpers assign v only if enough bytes are left. The comma expression makes the result
// true whatever the value read, so a stored 0 is not taken for a failure.
bool ReadU8(CQV_BitReader& r, uint8_t& v) { return Need(r, 1) && ((v = r.ReadUInt8()), true); }
bool ReadU16(CQV_BitReader& r, uint16_t& v) { return Need(r, 2) && ((v = r.ReadUInt16()), true); }
bool ReadU32(CQV_BitReader& r, uint32_t& v) { return Need(r, 4) && ((v = static_cast<uint32_t>(r.ReadUInt32())), true); }

// Takes six bytes: month, day, a two-byte year, hour, minute. Seconds are not stored, and ReadDate
// sets them to 0.
void WriteDate(CQV_BitStream& s, const CQV_MivoDigiFile_TagHeader::Date& d)
{
    s.WriteUInt8(static_cast<unsigned char>(d.m_Month));
    s.WriteUInt8(static_cast<unsigned char>(d.m_Day));
    s.WriteUInt16(static_cast<unsigned short>(d.m_Year));
    s.WriteUInt8(static_cast<unsigned char>(d.m_Hour));
    s.WriteUInt8(static_cast<unsigned char>(d.m_Minute));
}

bool ReadDate(CQV_BitReader& r, CQV_MivoDigiFile_TagHeader::Date& d)
{
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    uint16_t year = 0;
    if (!ReadU8(r, month) || !ReadU8(r, day) || !ReadU16(r, year) || !ReadU8(r, hour) || !ReadU8(r, minute))
        return false;
    // The struct starts with the year while the file starts with the month, so the order here
    // differs from the reading order above.
    d = {year, month, day, hour, minute, 0};
    return true;
}

// A reader over bytes that stay alive for the reader's life.
bool OpenOver(CQV_BitReaderLittleEndian& reader, const uint8_t* pData, int64_t nLength)
{
    // An empty vector may have a null data pointer, so a static byte stands in and the reader
    // still gets a valid address. The reader borrows the bytes and does not copy them.
    static uint8_t empty = 0;
    return reader.OpenMemory(const_cast<uint8_t*>(nLength ? pData : &empty), nLength, kQV_BitReaderBorrowed);
}

// The whole file, when it is no bigger than the cap.
bool ReadWhole(FILE* pFile, int64_t nLength, std::vector<uint8_t>& out)
{
    // The length is checked before the buffer is sized. A negative length, which is how FileLength
    // reports a failure, is refused here as well.
    if (nLength < 0 || nLength > kMivoDigiMaxFileSize)
        return false;
    out.resize(static_cast<size_t>(nLength));
    return nLength == 0 || std::fread(out.data(), 1, out.size(), pFile) == out.size();
}

// Gives -1 if the file cannot be examined or is not a regular file, since a pipe or device has no
// meaningful size.
int64_t FileLength(FILE* pFile)
{
    struct stat st {};
    if (fstat(fileno(pFile), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

// nSize bytes at nPosition of the file; false when the file is shorter or cannot be read.
bool ReadFileRange(const CQV_Path& path, int64_t nPosition, uint32_t nSize, std::vector<uint8_t>& out)
{
    out.clear();
    if (nSize == 0 || nPosition < 0)
        return false;
    FILE* pFile = QV_OpenRegularFile(path.GetPathText());
    if (!pFile)
        return false;
    const int64_t length = FileLength(pFile);
    // Position and size are compared by subtraction once nPosition <= length is known, so the sum
    // is never formed. For a file of 1000 bytes, position 900 allows a size of at most 100.
    bool read = length >= 0 && nPosition <= length && int64_t(nSize) <= length - nPosition &&
                fseeko(pFile, nPosition, SEEK_SET) == 0;
    if (read) {
        out.resize(nSize);
        read = std::fread(out.data(), 1, out.size(), pFile) == out.size();
    }
    std::fclose(pFile);
    return read;
}

// A picture stored as JPEG (format 2) or PNG (format 3); null for any other format or
// bytes that do not decode.
CQV_Image* DecodeStoredPicture(uint8_t nFormat, const std::vector<uint8_t>& bytes)
{
    if (nFormat == 2) {
        auto image = std::make_unique<CQV_ImageJpg>();
        // release() hands the image to the caller, who must delete it; if decoding fails, the
        // unique_ptr frees it.
        return image->LoadFromMemory(bytes.data(), bytes.size()) ? image.release() : nullptr;
    }
    if (nFormat == 3) {
        auto image = std::make_unique<CQV_ImagePng>();
        return image->LoadFromMemory(bytes.data(), bytes.size(), 32) ? image.release() : nullptr;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CRC

uint32_t Mivo_Crc32(const void* pData, size_t nLength, uint32_t nCrc)
{
    // The table is built once, on first use, from the reflected CRC-32 polynomial. C++ makes the
    // initialisation of a function-local static thread-safe.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* p = static_cast<const uint8_t*>(pData);
    // Inverting on entry and exit lets calls be chained: passing the result for a first block as
    // nCrc for the second gives the checksum of both blocks joined. With nCrc 0, the text
    // "123456789" gives 0xCBF43926.
    uint32_t c = ~nCrc;
    for (size_t i = 0; i < nLength; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

// A null text gives 0 and is not dereferenced.
uint32_t Mivo_Crc32String(const char* pText) { return pText ? Mivo_Crc32(pText, std::strlen(pText)) : 0; }

// ---------------------------------------------------------------- tags

void CQV_MivoDigiFile_Tag::PadStream(CQV_BitStream& stream)
{
    // k runs from 1 to 32 and is never 0, so a stream whose size is already a multiple of 32 grows
    // by another 32 bytes. For 70 bytes k is 26: six marker words and two random bytes bring it to
    // 96.
    const long k = 32 - stream.GetSize() % 32;
    for (long i = 0; i < k / 4; ++i)
        stream.WriteUInt32(kMarker);
    for (long i = 0; i < k % 4; ++i)
        stream.WriteUInt8(static_cast<unsigned char>(RandomU32()));
    // Another 48 random bytes follow, so the example of 70 bytes ends at 144. The padding carries
    // no length of its own; the sizes written by the callers include it.
    for (int i = 0; i < 12; ++i)
        stream.WriteUInt32(RandomU32());
}

CQV_MivoDigiFile_TagHeader::CQV_MivoDigiFile_TagHeader()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // struct tm counts years from 1900 and months from 0, hence the two corrections. Both dates
    // start out equal.
    m_FirstDate = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    m_SecondDate = m_FirstDate;
}

// Stores a copy, so the caller keeps its string. Null is ignored.
void CQV_MivoDigiFile_TagHeader::AddKeyword(const CQV_String* pKeyword)
{
    if (pKeyword)
        m_Keywords.push_back(*pKeyword);
}

const CQV_String* CQV_MivoDigiFile_TagHeader::GetKeyword(long nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<long>(m_Keywords.size()) ? &m_Keywords[static_cast<size_t>(nIndex)]
                                                                         : nullptr;
}

void CQV_MivoDigiFile_TagHeader::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context)
{
    // Drawn anew on each write and placed in the context, because the contents tags written later
    // pass it to the object codec. That is why the package writes its header tag first.
    m_ObjectStreamValue = RandomU32();
    context.m_ObjectStreamValue = m_ObjectStreamValue;
    std::string description(m_Description.GetString() ? m_Description.GetString() : "");
    // Line feeds are removed from the member itself and not just from the written text, so the
    // description stays changed after saving.
    std::erase(description, '\n');
    m_Description = CQV_String(description.c_str());
    WriteText(stream, m_Title, false);
    WriteText(stream, m_Artist, false);
    WriteText(stream, m_Category, false);
    WriteText(stream, m_Description, true);
    // The count is a single byte, so keywords past the 255th are not written.
    const size_t count = std::min<size_t>(m_Keywords.size(), 255);
    stream.WriteUInt8(static_cast<unsigned char>(count));
    for (size_t i = 0; i < count; ++i)
        WriteText(stream, m_Keywords[i], false);
    stream.WriteUInt16(m_HeaderValue);
    WriteDate(stream, m_FirstDate);
    WriteDate(stream, m_SecondDate);
    stream.WriteUInt32(m_ObjectStreamValue);
    stream.WriteUInt16(96);
}

bool CQV_MivoDigiFile_TagHeader::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    // The tag reads itself once; later calls return without consuming anything from the reader.
    if (m_bRead)
        return true;
    m_bRead = true;
    uint8_t count = 0;
    if (!ReadText(reader, m_Title, false) || !ReadText(reader, m_Artist, false) ||
        !ReadText(reader, m_Category, false) || !ReadText(reader, m_Description, true) || !ReadU8(reader, count))
        return false;
    m_Keywords.clear();
    for (uint8_t i = 0; i < count; ++i) {
        CQV_String keyword;
        if (!ReadText(reader, keyword, false))
            return false;
        m_Keywords.push_back(keyword);
    }
    uint16_t reserved = 0;
    if (!ReadU16(reader, m_HeaderValue) || !ReadDate(reader, m_FirstDate) || !ReadDate(reader, m_SecondDate) ||
        !ReadU32(reader, m_ObjectStreamValue) || !ReadU16(reader, reserved))
        return false;
    // The title names a folder: every byte that could leave the folder or confuse a
    // shell becomes "_", and a title of dots only is not a name at all.
    std::string folder(m_Title.GetString() ? m_Title.GetString() : "");
    // "My Card/2" becomes "My_Card_2": the space is below 33 and the slash is named explicitly.
    // Bytes above 125, which include all parts of non-ASCII characters, are replaced one by one.
    for (char& c : folder)
        if (static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 125 || c == '/' || c == '\\')
            c = '_';
    // A title of ".." becomes "_..", and an empty title becomes "_", so the result never names the
    // parent folder or the temporary folder itself.
    if (folder.empty() || folder.find_first_not_of('.') == std::string::npos)
        folder = "_" + folder;
    CQV_Path temp;
    temp.SetPathInFolderString(P_tmpdir, folder.c_str());
    // TMPDIR takes precedence over the system's default path if it is set and not empty. The path
    // is only computed here; no folder is created.
    if (const char* base = std::getenv("TMPDIR"); base && *base)
        temp.SetPathInFolderString(base, folder.c_str());
    context.m_TempFolder = temp;
    // Hands the stream value to the contents tags, which need it to read their objects. The header
    // entry therefore has to come before them in the directory, as Write places it.
    context.m_ObjectStreamValue = m_ObjectStreamValue;
    context.m_HeaderReserved = reserved;
    return true;
}

void CQV_MivoDigiFile_TagKeywords::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT&)
{
    // Same count limit as in the header tag: one byte, so at most 255 keywords.
    const size_t count = std::min<size_t>(m_Keywords.size(), 255);
    stream.WriteUInt8(static_cast<unsigned char>(count));
    for (size_t i = 0; i < count; ++i)
        WriteText(stream, m_Keywords[i], false);
}

bool CQV_MivoDigiFile_TagKeywords::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT&)
{
    if (m_bRead)
        return true;
    m_bRead = true;
    uint8_t count = 0;
    if (!ReadU8(reader, count))
        return false;
    for (uint8_t i = 0; i < count; ++i) {
        CQV_String keyword;
        if (!ReadText(reader, keyword, false))
            return false;
        m_Keywords.push_back(keyword);
    }
    return true;
}

// Refuses a path that does not exist at this moment. Only the path is stored; the file is read
// when the package is written.
bool CQV_MivoDigiFile_TagInstructions::AddFile(const CQV_Path& path)
{
    if (!path.FileExists())
        return false;
    m_Files.AddPath(path);
    return true;
}

void CQV_MivoDigiFile_TagInstructions::WriteFiles(CQV_BitStream& stream, DIGI_FILE_CONTEXT&)
{
    stream.WriteUInt32(m_Value);
    // A temporary project info does the packing, so the block has the same format that
    // ExtractFiles later reads back through ReadHelpFiles.
    CQV_MivoProjectInfo files;
    for (long i = 0; i < m_Files.GetCount(); ++i)
        files.m_HelpFiles.push_back(*m_Files.GetAt(i));
    files.WriteHelpFiles(stream);
}

bool CQV_MivoDigiFile_TagInstructions::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    // Points just past the 4 bytes of m_Value, to the count and length that open the file block.
    // With base 0 and a payload at 500 this is 504. ExtractFiles goes back there, so the files
    // themselves are not kept in memory.
    m_BlockPosition = context.m_BaseOffset + context.m_PayloadOffset + 4;
    if (!ReadU32(reader, m_Value) || !ReadU16(reader, m_FileCount) || !ReadU32(reader, m_BlockLength))
        return false;
    return Need(reader, m_BlockLength);
}

bool CQV_MivoDigiFile_TagInstructions::ExtractFiles(const CQV_Path& packagePath, const CQV_Path& destination,
                                                    CQV_Path* pMadeFolder) const
{
    FILE* pFile = QV_OpenRegularFile(packagePath.GetPathText());
    if (!pFile)
        return false;
    // The 6 extra bytes are the 2-byte count and the 4-byte length that ReadHelpFiles expects
    // ahead of the data: a block length of 1000 means 1006 bytes are read.
    std::vector<uint8_t> block(6 + static_cast<size_t>(m_BlockLength));
    const bool read = FileLength(pFile) >= m_BlockPosition + static_cast<int64_t>(block.size()) &&
                      fseeko(pFile, m_BlockPosition, SEEK_SET) == 0 &&
                      std::fread(block.data(), 1, block.size(), pFile) == block.size();
    std::fclose(pFile);
    if (!read)
        return false;
    // mkdtemp replaces the six X characters in place and creates a new folder of that name, so
    // tmpl holds the real path afterwards and two extractions never share a folder.
    std::string tmpl = destination.GetPathString() + "/instructions-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        return false;
    // Filled in before the files are unpacked, so the caller knows the folder even if unpacking
    // then fails and can remove it.
    if (pMadeFolder)
        *pMadeFolder = CQV_Path(tmpl);
    CQV_BitReaderLittleEndian reader;
    OpenOver(reader, block.data(), static_cast<int64_t>(block.size()));
    CQV_MivoProjectInfo files;
    return files.ReadHelpFiles(reader, CQV_Path(tmpl));
}

// ---------------------------------------------------------------- document objects

namespace {
// Not owned. The codec must stay valid as long as objects made by it exist, because their deleter
// goes through this pointer.
CQV_MivoDigiObjectCodec* g_pObjectCodec = nullptr;
}  // namespace

void Mivo_SetDigiObjectCodec(CQV_MivoDigiObjectCodec* pCodec) { g_pObjectCodec = pCodec; }
CQV_MivoDigiObjectCodec* Mivo_GetDigiObjectCodec() { return g_pObjectCodec; }

void CQV_MivoDigiObjectDeleter::operator()(CQV_MivoObject* pObject) const
{
    // An object exists only where the codec that made it was installed.
    if (pObject && g_pObjectCodec)
        g_pObjectCodec->DeleteObject(pObject);
}

// Takes ownership of pObject only if it returns true. Without a codec the tag is unchanged and the
// object still belongs to the caller.
bool CQV_MivoDigiFile_TagContents::SetObject(CQV_MivoObject* pObject)
{
    if (!pObject)
        return false;
    if (!g_pObjectCodec) {
        Mivo_HookEmpty("font package object codec");
        return false;
    }
    m_pObject.reset(pObject);
    // The raw block of an earlier object is dropped, so the tag holds one source of object data
    // and Write cannot mix the two.
    m_ObjectBlock.clear();
    m_Name = g_pObjectCodec->GetName(*pObject);
    m_Thumbnail = g_pObjectCodec->MakeThumbnail(*pObject);
    // Format 3 is PNG, as in DecodeStoredPicture. Without thumbnail bytes the stated size is 1 by
    // 1, otherwise 100 by 100.
    m_ThumbnailFormat = 3;
    m_ThumbnailWidth = m_Thumbnail.empty() ? 1 : 100;
    m_ThumbnailHeight = m_Thumbnail.empty() ? 1 : 100;
    return true;
}

CQV_MivoObject* CQV_MivoDigiFile_TagContents::LoadFrom(CQV_MivoDigiFile& package, const CQV_Path& packagePath,
                                                       bool bHidePieces) const
{
    if (!g_pObjectCodec) {
        Mivo_HookEmpty("font package object codec");
        return nullptr;
    }
    // Reading only the main tags skips keywords, previews, instructions and extra contents, which
    // are not needed to get the object.
    if (!package.Load(packagePath, kMivoDigiReadObjects | kMivoDigiReadMainOnly))
        return nullptr;
    CQV_MivoDigiFile_TagContents* pTag = package.GetContents();
    // The object is taken out of the tag because the package, a local variable in the callers,
    // destroys its tags when it goes out of scope.
    CQV_MivoObject* pObject = pTag ? pTag->TakeObject() : nullptr;
    if (pObject)
        g_pObjectCodec->PrepareLoaded(*pObject, bHidePieces && package.m_SourceId == 23);
    return pObject;
}

CQV_MivoObject* CQV_MivoDigiFile_TagContents::LoadFromAt(CQV_MivoDigiFile& package, const CQV_Path& path,
                                                         int64_t nOffset, int64_t nLength) const
{
    if (!g_pObjectCodec || nOffset < 0)
        return nullptr;
    FILE* pFile = QV_OpenRegularFile(path.GetPathText());
    if (!pFile)
        return nullptr;
    // LoadFromFile starts at the current file position and uses it as the base offset, so the seek
    // has to come first.
    const bool read = fseeko(pFile, nOffset, SEEK_SET) == 0 &&
                      package.LoadFromFile(pFile, nLength, kMivoDigiReadObjects | kMivoDigiReadMainOnly);
    std::fclose(pFile);
    CQV_MivoDigiFile_TagContents* pTag = read ? package.GetContents() : nullptr;
    CQV_MivoObject* pObject = pTag ? pTag->TakeObject() : nullptr;
    if (pObject)
        g_pObjectCodec->PrepareLoaded(*pObject, false);
    return pObject;
}

CQV_MivoObject* CQV_MivoDigiFile_TagContents::LoadObject(const CQV_Path& packagePath) const
{
    // A separate package is used and this tag is not changed, which is what allows the method to
    // be const.
    CQV_MivoDigiFile package;
    return LoadFrom(package, packagePath, true);
}

CQV_MivoObject* CQV_MivoDigiFile_TagContents::LoadObjectAt(const CQV_Path& path, int64_t nOffset,
                                                           int64_t nLength) const
{
    CQV_MivoDigiFile package;
    return LoadFromAt(package, path, nOffset, nLength);
}

CQV_MivoObject* CQV_MivoDigiFile_TagContents::LoadExtraObject(long, const CQV_Path&, int64_t) const
{
    // A plain contents tag has no extra objects to offer; the canvas tag overrides this method.
    return nullptr;
}

CQV_Image* CQV_MivoDigiFile_TagContents::GetThumbnail(const CQV_Path& packagePath) const
{
    return GetThumbnailAt(packagePath, 0);
}

CQV_Image* CQV_MivoDigiFile_TagContents::GetThumbnailAt(const CQV_Path& path, int64_t nBaseOffset) const
{
    // A tag without object block shows nothing, whatever thumbnail bytes it carries.
    if (m_ObjectBlockSize == 0 || nBaseOffset < 0)
        return nullptr;
    std::vector<uint8_t> bytes;
    // The recorded position is absolute for the file the tag was read from. Subtracting
    // m_BaseOffset makes it relative to the package, and nBaseOffset moves it to where the package
    // lies now: recorded 1250 with base 1000 is 250 inside the package, or 5250 when the package
    // starts at 5000.
    if (!ReadFileRange(path, m_ThumbnailPosition - m_BaseOffset + nBaseOffset, m_ThumbnailLength, bytes))
        return nullptr;
    return DecodeStoredPicture(m_ThumbnailFormat, bytes);
}

CQV_MivoObject* CQV_MivoDigiFile_TagContentsCanvas::LoadObject(const CQV_Path& packagePath) const
{
    // The same steps as in the base class, but with the canvas package class, so that the file is
    // checked and its tags are looked up the way that class does it.
    CQV_MivoDigiCanvas package;
    return LoadFrom(package, packagePath, true);
}

CQV_MivoObject* CQV_MivoDigiFile_TagContentsCanvas::LoadObjectAt(const CQV_Path& path, int64_t nOffset,
                                                                 int64_t nLength) const
{
    CQV_MivoDigiCanvas package;
    return LoadFromAt(package, path, nOffset, nLength);
}

CQV_MivoObject* CQV_MivoDigiFile_TagContentsCanvas::LoadExtraObject(long nIndex, const CQV_Path& path,
                                                                    int64_t nOffset) const
{
    CQV_MivoDigiCanvas package;
    return package.GetExtraObject(nIndex, path, nOffset, 0);
}

void CQV_MivoDigiFile_TagContents::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context)
{
    // The info block is built apart because its length is written ahead of it.
    CQV_BitStreamLittleEndian info;
    info.WriteUInt32(kMarker);
    WriteText(info, m_Name, false);
    info.WriteUInt8(m_ThumbnailFormat);
    info.WriteUInt16(m_ThumbnailWidth);
    info.WriteUInt16(m_ThumbnailHeight);
    info.WriteUInt32(static_cast<unsigned long>(m_Thumbnail.size()));
    if (!m_Thumbnail.empty())
        info.WriteBytes(m_Thumbnail.data(), static_cast<long>(m_Thumbnail.size()));
    stream.WriteUInt32(static_cast<unsigned long>(info.GetSize()));
    stream.WriteStream(info);
    std::vector<uint8_t> objectBlock;
    if (m_pObject && g_pObjectCodec)
        g_pObjectCodec->WriteObject(*m_pObject, context.m_ObjectStreamValue, objectBlock, m_TypeCode);
    // A live object is encoded afresh. Without one, the raw bytes kept by Read are used, which
    // lets a package read without a codec keep its object when it is saved.
    const std::vector<uint8_t>& bytes = m_pObject ? objectBlock : m_ObjectBlock;
    // Type 1 is also marked in bit 0 of the flags. The member is changed, so the bit stays set for
    // later writes.
    if (m_TypeCode == 1)
        m_ObjectFlags |= 1;
    stream.WriteUInt32(m_ObjectFlags);
    stream.WriteUInt32(m_SecondValue);
    stream.WriteUInt8(m_TypeCode);
    // An empty block is written as length 0 with no padding, so readers can recognise it by
    // m_ObjectBlockSize == 0.
    if (m_TypeCode == 0 || bytes.empty()) {
        stream.WriteUInt32(0);
        return;
    }
    CQV_BitStreamLittleEndian block;
    block.WriteBytes(bytes.data(), static_cast<long>(bytes.size()));
    PadStream(block);
    stream.WriteUInt32(static_cast<unsigned long>(block.GetSize()));
    stream.WriteStream(block);
}

bool CQV_MivoDigiFile_TagContents::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    uint32_t infoLength = 0, marker = 0;
    if (!ReadU32(reader, infoLength) || !Need(reader, infoLength))
        return false;
    // Marks the end of the info block, so that the thumbnail length can be checked against it and
    // not merely against the end of the tag.
    const int64_t infoEnd = reader.m_nPos + infoLength;
    if (!ReadU32(reader, marker) || !ReadText(reader, m_Name, false) || !ReadU8(reader, m_ThumbnailFormat) ||
        !ReadU16(reader, m_ThumbnailWidth) || !ReadU16(reader, m_ThumbnailHeight) ||
        !ReadU32(reader, m_ThumbnailLength))
        return false;
    // Base of the package in the file, start of this payload in the package and position in the
    // payload add up to an absolute file position: 1000 + 200 + 50 = 1250. The thumbnail bytes are
    // skipped and fetched from there on demand.
    m_ThumbnailPosition = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
    m_BaseOffset = context.m_BaseOffset;
    if (reader.m_nPos + m_ThumbnailLength > infoEnd || !reader.Skip(m_ThumbnailLength))
        return false;
    if (!ReadU32(reader, m_ObjectFlags) || !ReadU32(reader, m_SecondValue) || !ReadU8(reader, m_TypeCode) ||
        !ReadU32(reader, m_ObjectBlockSize) || !Need(reader, m_ObjectBlockSize))
        return false;
    m_ObjectBlock.clear();
    m_pObject.reset();
    // There are three cases. With a codec the block becomes an object, and a block that yields
    // none makes the tag fail. Without a codec the raw bytes are kept for Write. If objects were
    // not asked for, the block is skipped.
    if (context.m_ReadObjects && m_ObjectBlockSize > 0 && g_pObjectCodec) {
        m_pObject.reset(g_pObjectCodec->ReadObject(reader.m_pData + reader.m_nPos, m_ObjectBlockSize, m_ObjectFlags,
                                                   m_TypeCode, context.m_ObjectStreamValue, m_Name,
                                                   context.m_DesignId));
        if (!m_pObject)
            return false;
        // The codec worked on the memory directly and did not move the reader, so the block is
        // stepped over here.
        reader.Skip(m_ObjectBlockSize);
    } else if (context.m_ReadObjects && m_ObjectBlockSize > 0) {
        m_ObjectBlock.resize(m_ObjectBlockSize);
        for (uint8_t& b : m_ObjectBlock)
            b = reader.ReadUInt8();
    } else {
        reader.Skip(m_ObjectBlockSize);
    }
    return true;
}

// Takes ownership and returns a plain pointer for further use, valid while the item stays in
// m_Items. Null is not added.
CQV_MivoDigiFile_TagContents* CQV_MivoDigiFile_TagContentsExtra::AddItem(
    std::unique_ptr<CQV_MivoDigiFile_TagContents> item)
{
    if (!item)
        return nullptr;
    m_Items.push_back(std::move(item));
    return m_Items.back().get();
}

CQV_MivoDigiFile_TagContents* CQV_MivoDigiFile_TagContentsExtra::GetItem(long nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_Items[static_cast<size_t>(nIndex)].get() : nullptr;
}

// Decides which class the items get, for added objects and for items read from a file alike. The
// canvas tag overrides it, so its items open their objects through canvas packages.
std::unique_ptr<CQV_MivoDigiFile_TagContents> CQV_MivoDigiFile_TagContentsExtra::NewItem() const
{
    return std::make_unique<CQV_MivoDigiFile_TagContents>();
}

std::unique_ptr<CQV_MivoDigiFile_TagContents> CQV_MivoDigiFile_TagContentsExtraCanvas::NewItem() const
{
    return std::make_unique<CQV_MivoDigiFile_TagContentsCanvas>();
}

void CQV_MivoDigiFile_TagContentsExtra::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context)
{
    stream.WriteUInt32(m_Marker);
    WriteText(stream, m_Name, false);
    const size_t count = std::min<size_t>(m_Items.size(), 0xFFFF);
    stream.WriteUInt16(static_cast<unsigned short>(count));
    // The table of sizes precedes the items, so all of them are written to streams of their own
    // first. Three items of 100, 40 and 60 bytes give the table 100, 40, 60 and then 200 bytes of
    // data.
    std::vector<CQV_BitStreamLittleEndian> items(count);
    for (size_t i = 0; i < count; ++i)
        m_Items[i]->Write(items[i], context);
    for (auto& item : items)
        stream.WriteUInt32(static_cast<unsigned long>(item.GetSize()));
    for (auto& item : items)
        stream.WriteStream(item);
}

CQV_MivoDigiFile_TagContents* CQV_MivoDigiFile_TagContentsExtra::AddObject(CQV_MivoObject* pObject)
{
    if (!pObject)
        return nullptr;
    // If SetObject fails, the new item is discarded and pObject still belongs to the caller; on
    // success the item owns it.
    std::unique_ptr<CQV_MivoDigiFile_TagContents> item = NewItem();
    if (!item->SetObject(pObject))
        return nullptr;
    return AddItem(std::move(item));
}

bool CQV_MivoDigiFile_TagContentsExtra::ReadHead(CQV_BitReader& reader, std::vector<uint32_t>& sizes)
{
    // Old items go first, so a failed read does not leave items of a former one behind.
    m_Items.clear();
    m_StoredCount = 0;
    uint16_t count = 0;
    if (!ReadU32(reader, m_Marker) || !ReadText(reader, m_Name, false) || !ReadU16(reader, count) ||
        !Need(reader, int64_t(4) * count))
        return false;
    sizes.assign(count, 0);
    // Summed in 64 bits, because up to 65535 sizes of 32 bits each would overflow a 32-bit total.
    int64_t total = 0;
    for (uint32_t& size : sizes) {
        size = static_cast<uint32_t>(reader.ReadUInt32());
        total += size;
    }
    // Set once the table is read, so the number of items made can later be compared with the
    // number the file promised.
    m_StoredCount = count;
    // The items must lie inside the tag before any of them is made.
    return Need(reader, total);
}

bool CQV_MivoDigiFile_TagContentsExtra::ReadOneItem(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context,
                                                    uint32_t nSize)
{
    const int64_t base = context.m_PayloadOffset;
    const int64_t start = reader.m_nPos;
    CQV_BitReaderLittleEndian one;
    OpenOver(one, reader.m_pData + start, nSize);
    // Items compute absolute positions from the payload offset, so it is moved to the item's start
    // for the duration of the read: a tag payload at 300 with an item at 40 gives 340. It is
    // restored before the result is checked, so a failure does not leave it shifted.
    context.m_PayloadOffset = base + start;
    std::unique_ptr<CQV_MivoDigiFile_TagContents> item = NewItem();
    const bool ok = item->Read(one, context);
    context.m_PayloadOffset = base;
    if (!ok)
        return false;
    m_Items.push_back(std::move(item));
    // Goes to the end of the item by its stated size, whether or not the item consumed all its
    // bytes, so the next item starts at the right place.
    reader.Seek(static_cast<uint64_t>(start + nSize));
    return true;
}

bool CQV_MivoDigiFile_TagContentsExtra::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    std::vector<uint32_t> sizes;
    if (!ReadHead(reader, sizes))
        return false;
    for (uint32_t size : sizes)
        if (!ReadOneItem(reader, context, size))
            return false;
    return true;
}

// Reads the items up to the wanted one and returns its object, or null if the index lies beyond
// the tag or an item is damaged. Items after the wanted one are not read.
CQV_MivoObject* CQV_MivoDigiFile_TagContentsExtra::ReadItem(long nIndex, CQV_BitReader& reader,
                                                            DIGI_FILE_CONTEXT& context, int nReadFlags)
{
    std::vector<uint32_t> sizes;
    if (!ReadHead(reader, sizes))
        return nullptr;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const bool wanted = static_cast<long>(i) == nIndex;
        const bool readObjects = context.m_ReadObjects;
        // Objects are decoded for the wanted item alone, and not even there with flag 1, where the
        // name is enough. The earlier setting is restored right after the read, so the other items
        // are handled as the caller's context says.
        if (wanted)
            context.m_ReadObjects = !(nReadFlags & 1);
        const bool ok = ReadOneItem(reader, context, sizes[i]);
        context.m_ReadObjects = readObjects;
        if (!ok)
            return nullptr;
        if (!wanted)
            continue;
        CQV_MivoDigiFile_TagContents& item = *m_Items.back();
        // With flag 1 the codec makes an object that has just the name, without decoding the
        // stored one. This needs a codec, otherwise the result is null.
        if (nReadFlags & 1)
            return g_pObjectCodec ? g_pObjectCodec->NewNamedObject(item.m_Name) : nullptr;
        return item.TakeObject();
    }
    return nullptr;
}

bool CQV_MivoDigiFile_TagContentPattern::SetImageFile(const CQV_Path& path)
{
    // The picture is loaded once as a test. If that fails, the source is cleared, so a path set
    // earlier does not remain in use after a false result.
    std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(path);
    if (!importer || !importer->Load(path)) {
        m_Source = CQV_Path();
        return false;
    }
    m_Source = path;
    return true;
}

void CQV_MivoDigiFile_TagContentPattern::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT&)
{
    stream.WriteUInt32(m_Value);
    // Format, width, height and size all 0, so the fixed thumbnail fields are in place even
    // without a picture.
    auto emptyThumbnail = [&] {
        stream.WriteUInt8(0);
        stream.WriteUInt16(0);
        stream.WriteUInt16(0);
        stream.WriteUInt32(0);
    };
    std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(m_Source);
    if (!importer || !importer->Load(m_Source)) {
        emptyThumbnail();
        return;
    }
    CQV_Image small;
    std::unique_ptr<uint8_t[]> thumb;
    size_t thumbSize = 0;
    // A thumbnail is made only for a picture larger than 80 in one direction: 81 by 40 gets one,
    // 80 by 80 does not and is stored with the empty fields.
    if (importer->GetImage(0, &small, nullptr, 24) && (small.GetWidth() > 80 || small.GetHeight() > 80)) {
        small.Resize(80, 80, true);
        thumb.reset(QV_EncodeImageJpg(small, 80, &thumbSize));
    }
    if (thumb) {
        stream.WriteUInt8(2);
        stream.WriteUInt16(static_cast<unsigned short>(small.GetWidth()));
        stream.WriteUInt16(static_cast<unsigned short>(small.GetHeight()));
        stream.WriteUInt32(static_cast<unsigned long>(thumbSize));
        stream.WriteBytes(thumb.get(), static_cast<long>(thumbSize));
    } else {
        emptyThumbnail();
    }
    CQV_Image full;
    if (!importer->GetImage(0, &full, nullptr, 32))
        return;
    // 72 stands for pictures whose importer does not change the values.
    long dpiX = 72, dpiY = 72;
    importer->GetResolution(&dpiX, &dpiY);
    stream.WriteUInt16(static_cast<unsigned short>(full.GetWidth()));
    stream.WriteUInt16(static_cast<unsigned short>(full.GetHeight()));
    stream.WriteUInt8(static_cast<unsigned char>(full.GetBitsPerPixel()));
    stream.WriteUInt16(static_cast<unsigned short>(dpiX));
    stream.WriteUInt16(static_cast<unsigned short>(dpiY));
    std::string ext = m_Source.GetExtension();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CQV_BitStreamLittleEndian data;
    // JPEG and PNG files are stored byte for byte, without loss from encoding again. Other formats
    // are converted to PNG. m_DataFormat follows that choice and has to be set before it is
    // written below.
    if (ext == "jpg" || ext == "jpeg" || ext == "png") {
        std::ifstream in(m_Source.GetPathString(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        data.WriteBytes(bytes.data(), static_cast<long>(bytes.size()));
        m_DataFormat = ext == "png" ? 3 : 2;
    } else {
        size_t size = 0;
        std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(full, &size));
        if (png)
            data.WriteBytes(png.get(), static_cast<long>(size));
        m_DataFormat = 3;
    }
    stream.WriteUInt8(m_DataFormat);
    // Padding comes before the size is written, so the stated size includes it.
    PadStream(data);
    stream.WriteUInt32(static_cast<unsigned long>(data.GetSize()));
    stream.WriteStream(data);
}

bool CQV_MivoDigiFile_TagContentPattern::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    if (!ReadU32(reader, m_Value) || !ReadU8(reader, m_ThumbnailFormat) || !ReadU16(reader, m_ThumbnailWidth) ||
        !ReadU16(reader, m_ThumbnailHeight) || !ReadU32(reader, m_ThumbnailLength) ||
        !Need(reader, m_ThumbnailLength))
        return false;
    // Absolute position in the file, formed as in the contents tag; GetThumbnail later takes the
    // base off again.
    m_ThumbnailPosition = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
    m_BaseOffset = context.m_BaseOffset;
    reader.Skip(m_ThumbnailLength);
    if (!ReadU16(reader, m_Width) || !ReadU16(reader, m_Height) || !ReadU8(reader, m_BitsPerPixel) ||
        !ReadU16(reader, m_ResolutionX) || !ReadU16(reader, m_ResolutionY) || !ReadU8(reader, m_DataFormat) ||
        !ReadU32(reader, m_DataSize))
        return false;
    m_DataPosition = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
    if (!Need(reader, m_DataSize))
        return false;
    m_Data.clear();
    // The picture is kept in memory only if objects were asked for, and an empty one then counts
    // as damage. Otherwise LoadImage fetches it by position and size.
    if (context.m_ReadObjects) {
        if (m_DataSize == 0)
            return false;
        m_Data.resize(m_DataSize);
        for (uint8_t& b : m_Data)
            b = reader.ReadUInt8();
    }
    return true;
}

CQV_Image* CQV_MivoDigiFile_TagContentPattern::LoadImage(const CQV_Path& packagePath) const
{
    // Bytes already in memory are preferred. If there are none, packagePath must be the file the
    // tag was read from, since m_DataPosition is absolute.
    std::vector<uint8_t> bytes = m_Data;
    if (bytes.empty() && !ReadFileRange(packagePath, m_DataPosition, m_DataSize, bytes))
        return nullptr;
    return DecodeStoredPicture(m_DataFormat, bytes);
}

CQV_Image* CQV_MivoDigiFile_TagContentPattern::GetThumbnail(const CQV_Path& packagePath) const
{
    std::vector<uint8_t> bytes;
    if (!ReadFileRange(packagePath, m_ThumbnailPosition - m_BaseOffset, m_ThumbnailLength, bytes))
        return nullptr;
    return DecodeStoredPicture(m_ThumbnailFormat, bytes);
}

CQV_Image* Mivo_LoadPatternImage(const CQV_Path& packagePath)
{
    // The package is local, yet the returned image is decoded separately and belongs to the
    // caller.
    CQV_MivoDigiPattern package;
    if (!package.Load(packagePath, kMivoDigiReadObjects | kMivoDigiReadMainOnly) || !package.GetContentPattern())
        return nullptr;
    return package.GetContentPattern()->LoadImage(packagePath);
}

// The tag takes ownership of the item; null is refused.
bool CQV_MivoDigiFile_TagPreview::AddItem(DIGI_PREVIEW_ITEM* pItem)
{
    if (!pItem)
        return false;
    m_Items.emplace_back(pItem);
    return true;
}

void CQV_MivoDigiFile_TagPreview::WritePreviews(CQV_BitStream& stream)
{
    const size_t count = std::min<size_t>(m_Items.size(), 0xFFFF);
    stream.WriteUInt16(static_cast<unsigned short>(count));
    for (size_t i = 0; i < count; ++i) {
        const DIGI_PREVIEW_ITEM& item = *m_Items[i];
        stream.WriteUInt8(static_cast<unsigned char>(item.m_nFlags));
        stream.WriteUInt8(static_cast<unsigned char>(item.m_nClickType));
        stream.WriteUInt32(static_cast<unsigned long>(item.m_nReserved));
        // Click type 1 adds an address and a width and height to the item. Read applies the same
        // test, so the two must change together or the fields after it shift.
        if (item.m_nClickType == 1) {
            WriteText(stream, item.m_ClickUrl, false);
            stream.WriteUInt16(static_cast<unsigned short>(item.m_nWidth));
            stream.WriteUInt16(static_cast<unsigned short>(item.m_nHeight));
        }
        std::vector<uint8_t> made;
        // Stored PNG bytes go first, and a picture file is converted only without them. If that
        // fails, the item is written with image size 0 and the remaining items are still written.
        if (item.m_Png.empty() && !MakePreviewPng(item, made))
            made.clear();
        const std::vector<uint8_t>& png = item.m_Png.empty() ? made : item.m_Png;
        stream.WriteUInt32(static_cast<unsigned long>(png.size()));
        if (!png.empty())
            stream.WriteBytes(png.data(), static_cast<long>(png.size()));
    }
}

bool CQV_MivoDigiFile_TagPreview::MakePreviewPng(const DIGI_PREVIEW_ITEM& item, std::vector<uint8_t>& png)
{
    // Made in memory: no picture file passes through a shared temporary folder.
    png.clear();
    CQV_Image image;
    if (!Mivo_LoadPicture24(item.m_ImagePath, image))
        return false;
    // Only pictures with a side over 480 are resized, so small ones are not enlarged. 960 by 300
    // is resized, 480 by 480 is kept.
    if (image.GetWidth() > 480 || image.GetHeight() > 480)
        image.Resize(480, 480, true);
    if (item.m_nClickType == 1)
        Mivo_MarkVideoPicture(image);
    size_t count = 0;
    std::unique_ptr<uint8_t[]> bytes(QV_EncodeImagePng(image, &count));
    if (!bytes)
        return false;
    png.assign(bytes.get(), bytes.get() + count);
    return true;
}

// ---------------------------------------------------------------- project content

bool CQV_MivoDigiFile_TagContentVesk::SetFromFile(const CQV_Path& path)
{
    // A project file has the project root as its first element; only the head is
    // looked at, so no project is read while a package is built.
    m_Path = CQV_Path();
    m_Extension = CQV_String();
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (!in)
        return false;
    // At most 4096 bytes are examined. A shorter file sets the stream's fail state, which does not
    // matter here because gcount() gives the bytes that arrived.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // The first element past declarations (and the "xml" wrapper of the newer
    // versions) must be "mivora".
    size_t at = head.find('<');
    // Steps over "<?", "<!" and the "<xml " wrapper to the next "<". For a head of "<?xml
    // version="1.0"?><mivora a="1">" the second "<" is the one that is tested.
    while (at != std::string::npos &&
           (head.compare(at, 2, "<?") == 0 || head.compare(at, 2, "<!") == 0 || head.compare(at, 5, "<xml ") == 0))
        at = head.find('<', at + 1);
    // The character after the name is checked too, so "<mivora>" is accepted and "<mivorax>" is
    // not. A head that ends right after the name is refused.
    if (at == std::string::npos || head.compare(at, 7, "<mivora") != 0 || at + 7 >= head.size() ||
        (head[at + 7] != ' ' && head[at + 7] != '>' && head[at + 7] != '\n'))
        return false;
    m_Path = path;
    m_Extension = CQV_String(path.GetExtension().c_str());
    return true;
}

void CQV_MivoDigiFile_TagContentVesk::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT&)
{
    WriteText(stream, m_Extension, false);
    const size_t count = std::min<size_t>(m_Ids.size(), 0xFFFF);
    stream.WriteUInt16(static_cast<unsigned short>(count));
    for (size_t i = 0; i < count; ++i)
        stream.WriteUInt32(m_Ids[i]);
    std::vector<uint8_t> bytes;
    // An empty path, an unreadable file or one above the size cap is written as size 0, so the
    // tag's layout stays complete.
    FILE* pFile = m_Path.GetPathString().empty() ? nullptr : QV_OpenRegularFile(m_Path.GetPathText());
    const bool read = pFile && ReadWhole(pFile, FileLength(pFile), bytes);
    if (pFile)
        std::fclose(pFile);
    if (!read)
        bytes.clear();
    stream.WriteUInt32(static_cast<unsigned long>(bytes.size()));
    if (!bytes.empty())
        stream.WriteBytes(bytes.data(), static_cast<long>(bytes.size()));
}

bool CQV_MivoDigiFile_TagContentVesk::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    uint16_t count = 0;
    // The ids are known to fit before the vector is sized, so the loop below reads without further
    // tests.
    if (!ReadText(reader, m_Extension, false) || !ReadU16(reader, count) || !Need(reader, int64_t(4) * count))
        return false;
    m_Ids.assign(count, 0);
    for (uint32_t& id : m_Ids)
        id = static_cast<uint32_t>(reader.ReadUInt32());
    uint32_t size = 0;
    if (!ReadU32(reader, size) || !Need(reader, size))
        return false;
    m_DataSize = size;
    // Only the position and size of the project are kept; its bytes stay in the file.
    m_DataOffset = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
    reader.Skip(size);
    return true;
}

bool CQV_MivoDigiFile_TagPreview::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    m_Items.clear();
    uint16_t count = 0;
    if (!ReadU16(reader, count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        auto item = std::make_unique<DIGI_PREVIEW_ITEM>();
        uint8_t flags = 0, click = 0;
        uint32_t reserved = 0;
        if (!ReadU8(reader, flags) || !ReadU8(reader, click) || !ReadU32(reader, reserved))
            return false;
        item->m_nFlags = flags;
        item->m_nClickType = click;
        item->m_nReserved = reserved;
        // The address and size exist for click type 1 only, matching WritePreviews.
        if (click == 1) {
            uint16_t w = 0, h = 0;
            if (!ReadText(reader, item->m_ClickUrl, false) || !ReadU16(reader, w) || !ReadU16(reader, h))
                return false;
            item->m_nWidth = w;
            item->m_nHeight = h;
        }
        if (!ReadU32(reader, item->m_ImageSize) || !Need(reader, item->m_ImageSize))
            return false;
        // The image itself is skipped, and its absolute position is recorded for later access.
        item->m_ImageOffset = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
        reader.Skip(item->m_ImageSize);
        // An item is added once it is read in full; on a failure the unfinished one is freed.
        m_Items.push_back(std::move(item));
    }
    return true;
}

namespace {
CQV_MivoDigiFontCodec* g_pFontCodec = nullptr;
}  // namespace

void Mivo_SetDigiFontCodec(CQV_MivoDigiFontCodec* pCodec) { g_pFontCodec = pCodec; }

CQV_MivoDigiFontCodec* Mivo_GetDigiFontCodec() { return g_pFontCodec; }

void CQV_MivoDigiFontRefDeleter::operator()(CQV_MivoFontRef* pRef) const
{
    // A reference is only ever made through the codec, so one is there to free it.
    if (pRef && g_pFontCodec)
        g_pFontCodec->DeleteFontRef(pRef);
}

// The font codec fills the tag from the file. If there is no codec or it fails, m_Path is cleared,
// so Write does not store a font chosen earlier.
bool CQV_MivoDigiFile_TagContentFont::SetFromFile(const CQV_Path& path)
{
    if (!g_pFontCodec) {
        Mivo_HookEmpty("font package writer");
        m_Path = CQV_Path();
        return false;
    }
    if (!g_pFontCodec->FillFromFontFile(*this, path)) {
        m_Path = CQV_Path();
        return false;
    }
    return true;
}

bool CQV_MivoDigiFile_TagContentFont::SetFontFile(const CQV_Path& path, const CQV_String& fontName)
{
    if (!path.FileExists()) {
        m_Path = CQV_Path();
        return false;
    }
    m_Path = path;
    m_FontName = fontName;
    const std::string full = path.GetPathString();
    // find_last_of gives npos if there is no slash, and npos + 1 wraps to 0, so a bare "Font.ttf"
    // is kept whole while "/a/b/Font.ttf" is cut to "Font.ttf".
    m_FileName = CQV_String(full.substr(full.find_last_of('/') + 1).c_str());
    return true;
}

void CQV_MivoDigiFile_TagContentFont::SetThumbnail(uint8_t nType, uint16_t nWidth, uint16_t nHeight,
                                                   const uint8_t* pData, uint32_t nSize)
{
    // The former thumbnail is dropped first. With null or empty data the type and dimensions are
    // still stored, but no bytes.
    m_pThumbData.reset();
    m_nThumbSize = 0;
    m_nThumbType = nType;
    m_nThumbWidth = nWidth;
    m_nThumbHeight = nHeight;
    if (!pData || nSize == 0)
        return;
    m_pThumbData.reset(new uint8_t[nSize]);
    // The bytes are copied, so the caller may free its buffer afterwards.
    std::memcpy(m_pThumbData.get(), pData, nSize);
    m_nThumbSize = nSize;
}

void CQV_MivoDigiFile_TagContentFont::Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT&)
{
    // The check covers the bytes as stored, so it is taken of the cut text.
    CQV_BitStreamLittleEndian name;
    WriteText(name, m_FontName, false);
    const auto& nameBytes = name.GetBuffer(true, nullptr);
    // The first byte is the length that WriteText put there and is left out, so the checksum
    // covers the name alone. That byte is present even for an empty name, so size() - 1 does not
    // wrap.
    m_nNameCrc = Mivo_Crc32(nameBytes.data() + 1, nameBytes.size() - 1);
    stream.WriteUInt32(m_Reserved1);
    stream.WriteStream(name);
    WriteText(stream, m_FileName, false);
    stream.WriteUInt32(m_nNameCrc);
    stream.WriteUInt8(m_Reserved2);
    stream.WriteUInt8(m_nThumbType);
    stream.WriteUInt16(m_nThumbWidth);
    stream.WriteUInt16(m_nThumbHeight);
    const uint32_t thumbSize = m_pThumbData ? m_nThumbSize : 0;
    stream.WriteUInt32(thumbSize);
    if (thumbSize)
        stream.WriteBytes(m_pThumbData.get(), static_cast<long>(thumbSize));
    std::ifstream in(m_Path.GetPathString(), std::ios::binary);
    std::vector<char> font;
    if (in)
        font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        font.clear();
    // A font that is missing or could not be read is stored as size 0 without padding.
    if (font.empty()) {
        stream.WriteUInt32(0);
        return;
    }
    CQV_BitStreamLittleEndian data;
    data.WriteBytes(font.data(), static_cast<long>(font.size()));
    PadStream(data);
    stream.WriteUInt32(static_cast<unsigned long>(data.GetSize()));
    stream.WriteStream(data);
}

// The caller owns the result in both cases and frees it with delete[]. With release the tag gives
// up its own array, otherwise it keeps it and returns a copy. Null if no font data was loaded.
uint8_t* CQV_MivoDigiFile_TagContentFont::DetachFontData(bool release)
{
    if (!m_pFontData)
        return nullptr;
    if (release)
        return m_pFontData.release();
    auto* bytes = new uint8_t[static_cast<size_t>(m_nFontDataSize)];
    std::memcpy(bytes, m_pFontData.get(), static_cast<size_t>(m_nFontDataSize));
    return bytes;
}

// Unlike the font data, the reference is not copied: with release the caller owns it, without
// release it still belongs to the tag and is valid only as long as the tag keeps it.
CQV_MivoFontRef* CQV_MivoDigiFile_TagContentFont::DetachFontRef(bool release)
{
    return release ? m_pFontRef.release() : m_pFontRef.get();
}

CQV_Image* CQV_MivoDigiFile_TagContentFont::LoadThumbnail(const CQV_Path& packagePath) const
{
    if (m_nThumbType != 2 && m_nThumbType != 3)
        return nullptr;
    std::vector<uint8_t> bytes;
    // m_nThumbOffset is an absolute position, so packagePath must be the file this tag was read
    // from.
    if (m_nThumbSize == 0 || !ReadFileRange(packagePath, m_nThumbOffset, m_nThumbSize, bytes))
        return nullptr;
    return DecodeStoredPicture(m_nThumbType, bytes);
}

bool CQV_MivoDigiFile_TagContentFont::Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context)
{
    m_pFontData.reset();
    m_nFontDataSize = 0;
    m_pFontRef.reset();
    m_pThumbData.reset();
    if (!ReadU32(reader, m_Reserved1) || !ReadText(reader, m_FontName, false) ||
        !ReadText(reader, m_FileName, false) || !ReadU32(reader, m_nNameCrc))
        return false;
    // Recomputed from the name just read and compared with the stored value. Write takes it over
    // the same bytes without the length, so a changed name makes the tag fail.
    if (Mivo_Crc32String(m_FontName.GetString()) != m_nNameCrc)
        return false;
    // The reference is made from the package path and font name, before the font bytes are
    // reached. Without a codec the tag can still be read, and the reference stays null.
    if (g_pFontCodec)
        m_pFontRef.reset(g_pFontCodec->NewPackageFontRef(context.m_FilePath, m_FontName));
    if (!ReadU8(reader, m_Reserved2) || !ReadU8(reader, m_nThumbType) || !ReadU16(reader, m_nThumbWidth) ||
        !ReadU16(reader, m_nThumbHeight) || !ReadU32(reader, m_nThumbSize) || !Need(reader, m_nThumbSize))
        return false;
    m_nThumbOffset = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
    reader.Skip(m_nThumbSize);
    if (!ReadU32(reader, m_nFontSize) || !Need(reader, m_nFontSize))
        return false;
    m_nFontOffset = context.m_BaseOffset + context.m_PayloadOffset + reader.m_nPos;
    m_Path = context.m_FilePath;
    // Font bytes are loaded only if objects were asked for; otherwise the offset and size recorded
    // above are what remains.
    if (context.m_ReadObjects && m_nFontSize > 0) {
        // The size was checked against the bytes left above, before this allocation.
        m_pFontData.reset(new uint8_t[m_nFontSize]);
        for (uint32_t i = 0; i < m_nFontSize; ++i)
            m_pFontData[i] = reader.ReadUInt8();
        m_nFontDataSize = m_nFontSize;
    }
    return true;
}

// ---------------------------------------------------------------- the package

CQV_MivoDigiFile::CQV_MivoDigiFile() : m_Reserved(RandomU32()) {}
CQV_MivoDigiFile::~CQV_MivoDigiFile() = default;

// Each of these setters takes ownership and destroys the tag held before. Null empties the slot,
// and Write leaves an empty slot out of the package.
void CQV_MivoDigiFile::SetKeywords(CQV_MivoDigiFile_TagKeywords* pTag) { m_pKeywords.reset(pTag); }
void CQV_MivoDigiFile::SetInstructions(CQV_MivoDigiFile_TagInstructions* pTag) { m_pInstructions.reset(pTag); }
void CQV_MivoDigiFile::SetContents(CQV_MivoDigiFile_TagContents* pTag) { m_pContents.reset(pTag); }
void CQV_MivoDigiFile::SetContentPattern(CQV_MivoDigiFile_TagContentPattern* pTag) { m_pContentPattern.reset(pTag); }
void CQV_MivoDigiFile::SetContentsCanvas(CQV_MivoDigiFile_TagContents* pTag) { m_pContentsCanvas.reset(pTag); }
void CQV_MivoDigiFile::SetPreview(CQV_MivoDigiFile_TagPreview* pTag) { m_pPreview.reset(pTag); }
void CQV_MivoDigiFile::SetContentFont(CQV_MivoDigiFile_TagContentFont* pTag) { m_pContentFont.reset(pTag); }
void CQV_MivoDigiFile::SetContentVesk(CQV_MivoDigiFile_TagContentVesk* pTag) { m_pContentVesk.reset(pTag); }
// A canvas package keeps its contents in the canvas slot, so Write stores them as kind 10 and not
// as kind 5.
void CQV_MivoDigiCanvas::SetContents(CQV_MivoDigiFile_TagContents* pTag) { m_pContentsCanvas.reset(pTag); }

namespace {
QV_MivoDigiFontRefHook g_DigiFontRefHook = nullptr;
}  // namespace

void Mivo_SetDigiFontRefHook(QV_MivoDigiFontRefHook hook) { g_DigiFontRefHook = hook; }

QV_MivoDigiFontRefHook Mivo_GetDigiFontRefHook() { return g_DigiFontRefHook; }

CQV_MivoFontRef* CQV_MivoDigiFont::CreateFontRef() const
{
    if (!g_DigiFontRefHook) {
        Mivo_HookEmpty("font package reference");
        return nullptr;
    }
    return g_DigiFontRefHook(*this);
}

// Takes ownership and appends, so a package can hold several of these tags. Null is ignored.
void CQV_MivoDigiFile::AddContentsExtra(CQV_MivoDigiFile_TagContentsExtra* pTag)
{
    if (pTag)
        m_Extra.emplace_back(pTag);
}

CQV_MivoDigiFile_TagContentsExtra* CQV_MivoDigiFile::GetContentsExtra(long nIndex) const
{
    return nIndex >= 0 && nIndex < GetContentsExtraCount() ? m_Extra[static_cast<size_t>(nIndex)].get() : nullptr;
}

// The index runs through the items of all extra tags as if they were one list. With tags of 3 and
// 2 items, index 4 becomes 1 after the first tag and picks the second item of the second tag.
const CQV_MivoDigiFile_TagContents* CQV_MivoDigiFile::GetExtraItem(long nIndex) const
{
    for (const auto& tag : m_Extra) {
        if (nIndex < tag->GetItemCount())
            return nIndex < 0 ? nullptr : tag->GetItem(nIndex);
        nIndex -= tag->GetItemCount();
    }
    return nullptr;
}

// Consumes the five bytes, so the reader stands at the version number afterwards. GetMagic()
// supplies the expected value, which lets a package class use its own.
bool CQV_MivoDigiFile::CheckMagic(CQV_BitReader& reader) const
{
    if (!Need(reader, 5))
        return false;
    char magic[5];
    for (char& c : magic)
        c = static_cast<char>(reader.ReadUInt8());
    return std::memcmp(magic, GetMagic(), 5) == 0;
}

void CQV_MivoDigiFile::WriteMagic(CQV_BitStream& stream) const { stream.WriteBytes(GetMagic(), 5); }

bool CQV_MivoDigiPattern::CheckMagic(CQV_BitReader& reader) const
{
    // An array of exactly five characters without a terminator; it must be used with its length,
    // not as a string.
    static const char kPattern[5] = {'P', 'M', 'I', 'V', 'O'};
    for (char expected : kPattern)
        if (!Need(reader, 1) || static_cast<char>(reader.ReadUInt8()) != expected)
            return false;
    return true;
}

void CQV_MivoDigiPattern::WriteMagic(CQV_BitStream& stream) const
{
    static const char kPattern[5] = {'P', 'M', 'I', 'V', 'O'};
    stream.WriteBytes(kPattern, 5);
}

void CQV_MivoDigiFile::ClearAll()
{
    m_pHeader.reset();
    m_pKeywords.reset();
    m_pPreview.reset();
    m_pInstructions.reset();
    m_pContents.reset();
    m_pContentPattern.reset();
    m_pContentsCanvas.reset();
    m_pContentFont.reset();
    m_pContentVesk.reset();
    m_Extra.clear();
    // The directory entries hold plain pointers to the tags freed above, so they have to go as
    // well.
    m_Directory.clear();
}

// Clears the tags before it records the error, so a failed load does not leave a half-filled
// package. It returns false so that callers can write return Fail(...).
bool CQV_MivoDigiFile::Fail(int nError, const std::string& text)
{
    ClearAll();
    m_Context.m_Error = nError;
    m_Context.m_ErrorText = text;
    return false;
}

void CQV_MivoDigiFile::Write(CQV_BitStream& out, int nWriteFlags)
{
    // The bit is set in the member, so it stays for later writes that do not pass the flag.
    if (nWriteFlags & kMivoDigiWriteMarked)
        m_PackageFlags |= 0x80;
    CQV_BitStreamLittleEndian head;
    WriteMagic(head);
    head.WriteUInt16(m_VersionMajor);
    head.WriteUInt16(m_VersionMinor);
    head.WriteUInt32(m_DesignId);
    head.WriteUInt32(m_SecondId);
    head.WriteUInt32(m_SourceId);
    head.WriteUInt16(m_Price);
    head.WriteUInt32(m_Flags);
    head.WriteUInt8(m_Collection);
    head.WriteUInt8(m_Kind);
    // The sku exists in the file only if bit 4 of m_Flags is set. Both readers make the same test;
    // without the match each field after it would be read from the wrong place.
    if (m_Flags & 4)
        WriteText(head, m_Sku, false);
    head.WriteUInt8(static_cast<unsigned char>(std::min<size_t>(m_Extra.size(), 255)));
    head.WriteUInt8(0);
    head.WriteUInt32(m_PackageFlags);
    head.WriteUInt32(m_Reserved);

    // Tags are written to streams of their own first, because the directory ahead of them needs
    // their sizes.
    std::vector<std::pair<int, CQV_BitStreamLittleEndian>> tags;
    auto add = [&](int kind, CQV_MivoDigiFile_Tag* pTag) {
        if (!pTag)
            return;
        tags.emplace_back(kind, CQV_BitStreamLittleEndian());
        // Instructions and previews are written through methods with names of their own and not
        // through Write, hence the casts. Kind and class must therefore agree at each call of add.
        if (kind == 4)
            static_cast<CQV_MivoDigiFile_TagInstructions*>(pTag)->WriteFiles(tags.back().second, m_Context);
        else if (kind == 3)
            static_cast<CQV_MivoDigiFile_TagPreview*>(pTag)->WritePreviews(tags.back().second);
        else
            pTag->Write(tags.back().second, m_Context);
    };
    // The header comes first because writing it sets the stream value in m_Context that the
    // contents tags below use.
    add(1, m_pHeader.get());
    // A package read with keywords keeps them when saved again.
    add(2, m_pKeywords.get());
    add(4, m_pInstructions.get());
    add(7, m_pContentPattern.get());
    add(8, m_pContentVesk.get());
    add(9, m_pContentFont.get());
    add(10, m_pContentsCanvas.get());
    add(5, m_pContents.get());
    for (auto& extra : m_Extra)
        add(extra->GetKind(), extra.get());
    add(3, m_pPreview.get());

    // The directory size is a 16-bit field: 2 bytes for the count and 9 for each entry, so (65535
    // - 2) / 9 = 7281 entries fit, taking 65531 bytes.
    const size_t count = std::min<size_t>(tags.size(), (0xFFFF - 2) / 9);
    head.WriteUInt16(static_cast<unsigned short>(2 + 9 * count));
    head.WriteUInt16(static_cast<unsigned short>(count));
    // Offsets count from the first byte after the directory. Tags of 100 and 40 bytes get the
    // offsets 0 and 100.
    unsigned long offset = 0;
    m_Directory.clear();
    for (size_t i = 0; i < count; ++i) {
        const auto size = static_cast<unsigned long>(tags[i].second.GetSize());
        head.WriteUInt8(static_cast<unsigned char>(tags[i].first));
        head.WriteUInt32(offset);
        head.WriteUInt32(size);
        m_Directory.push_back({tags[i].first, static_cast<uint32_t>(offset), static_cast<uint32_t>(size)});
        offset += size;
    }
    out.WriteStream(head);
    for (size_t i = 0; i < count; ++i)
        out.WriteStream(tags[i].second);
}

bool CQV_MivoDigiFile::Save(const CQV_Path& path, int nWriteFlags, int64_t* pSize)
{
    CQV_BitStreamLittleEndian stream;
    // The whole package is built in memory before the target file is touched.
    Write(stream, nWriteFlags);
    std::error_code ec;
    const auto& bytes = stream.GetBuffer(true, nullptr);
    if (!qv_safe::WriteFileAtomically(path.GetPathString(), bytes.data(), bytes.size(), ec))
        return false;
    if (pSize)
        *pSize = static_cast<int64_t>(bytes.size());
    return true;
}

bool CQV_MivoDigiFile::Load(const CQV_Path& path, int nReadFlags)
{
    m_Context.m_FilePath = path;
    m_Context.m_BaseOffset = 0;
    FILE* pFile = QV_OpenRegularFile(path.GetPathText());
    if (!pFile)
        return Fail(3, "The package file cannot be opened.");
    std::vector<uint8_t> bytes;
    const int64_t length = FileLength(pFile);
    const bool read = ReadWhole(pFile, length, bytes);
    std::fclose(pFile);
    // A length of -1 from FileLength also ends here and gets the general message; only a file
    // above the cap gets error 4.
    if (!read)
        return length > kMivoDigiMaxFileSize ? Fail(4, "The package file is too large to be a package.")
                                             : Fail(3, "The package file cannot be read.");
    return ReadBytes(bytes, nReadFlags);
}

// Reads a package that lies inside a larger file, starting at the current position. The caller
// keeps the file and closes it.
bool CQV_MivoDigiFile::LoadFromFile(FILE* pFile, int64_t nLength, int nReadFlags)
{
    if (!pFile)
        return Fail(2, "The package file cannot be opened.");
    const int64_t start = ftello(pFile);
    const int64_t fileLength = FileLength(pFile);
    // The remaining length is compared by subtraction, so a large nLength cannot overflow a sum.
    // With the position at 48 in a file of 1000 bytes, at most 952 are accepted.
    if (start < 0 || fileLength < 0 || nLength < 0 || nLength > fileLength - start)
        return Fail(2, "The package is damaged: it ends before its stated length.");
    // From here on, the positions recorded by the tags count from the start of the enclosing file.
    m_Context.m_BaseOffset = start;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(pFile, nLength, bytes))
        return Fail(2, "The package cannot be read.");
    return ReadBytes(bytes, nReadFlags);
}

bool CQV_MivoDigiFile::ReadBytes(const std::vector<uint8_t>& bytes, int nReadFlags)
{
    CQV_BitReaderLittleEndian reader;
    OpenOver(reader, bytes.data(), static_cast<int64_t>(bytes.size()));
    // The tags are read only if the header and directory were accepted, since ReadTags relies on
    // the bounds checked there.
    return ReadHeaderAndDirectory(reader, nReadFlags) && ReadTags(bytes, nReadFlags);
}

// Reads the fixed fields and the directory and creates an empty tag for each known kind, without
// reading a payload. Old tags and errors are cleared first. GetExtraObject uses this step alone
// and then picks the tags it needs.
bool CQV_MivoDigiFile::ReadHeaderAndDirectory(CQV_BitReader& reader, int nReadFlags)
{
    ClearAll();
    m_Context.m_Error = 0;
    m_Context.m_ErrorText.clear();
    m_Context.m_ReadObjects = (nReadFlags & kMivoDigiReadObjects) != 0;
    const std::string damaged = "The package is damaged: ";
    if (!CheckMagic(reader))
        return Fail(1, "The file is not a package of this kind.");
    uint8_t extraCount = 0, reserved = 0;
    if (!ReadU16(reader, m_VersionMajor) || !ReadU16(reader, m_VersionMinor) || !ReadU32(reader, m_DesignId) ||
        !ReadU32(reader, m_SecondId) || !ReadU32(reader, m_SourceId) || !ReadU16(reader, m_Price) ||
        !ReadU32(reader, m_Flags) || !ReadU8(reader, m_Collection) || !ReadU8(reader, m_Kind) ||
        ((m_Flags & 4) && !ReadText(reader, m_Sku, false)) || !ReadU8(reader, extraCount) ||
        !ReadU8(reader, reserved) || !ReadU32(reader, m_PackageFlags) || !ReadU32(reader, m_Reserved))
        return Fail(2, damaged + "its header is cut short.");
    m_Context.m_DesignId = m_DesignId;
    m_Context.m_PackageFlags = m_PackageFlags;
    m_DirectoryPosition = reader.m_nPos;
    uint16_t count = 0;
    if (!ReadU16(reader, m_DirectorySize) || !ReadU16(reader, count))
        return Fail(2, damaged + "its directory is cut short.");
    // The stated size must match the count exactly: 3 entries mean 2 + 27 = 29. The second test
    // makes sure the entries are there before the loop reads them unchecked.
    if (m_DirectorySize != 2 + 9 * int64_t(count) || !Need(reader, int64_t(9) * count))
        return Fail(2, damaged + "its directory does not fit the file.");
    const int64_t payloadBytes = reader.m_nSize - PayloadStart();
    for (uint16_t i = 0; i < count; ++i) {
        Entry e;
        e.m_Kind = reader.ReadUInt8();
        e.m_Offset = static_cast<uint32_t>(reader.ReadUInt32());
        e.m_Size = static_cast<uint32_t>(reader.ReadUInt32());
        // Added in 64 bits, because the sum of two 32-bit values could wrap and appear to fit.
        // ReadTags and GetExtraObject form their slices without testing again.
        if (int64_t(e.m_Offset) + e.m_Size > payloadBytes)
            return Fail(2, damaged + "one of its parts lies beyond the end of the file.");
        // The package's slots own the tags, and the entry gets a plain pointer. Kinds 6 and 11 may
        // occur repeatedly and are collected in m_Extra; the others have one slot each.
        switch (e.m_Kind) {
        case 1: e.m_pTag = (m_pHeader = std::make_unique<CQV_MivoDigiFile_TagHeader>()).get(); break;
        case 2: e.m_pTag = (m_pKeywords = std::make_unique<CQV_MivoDigiFile_TagKeywords>()).get(); break;
        case 3: e.m_pTag = (m_pPreview = std::make_unique<CQV_MivoDigiFile_TagPreview>()).get(); break;
        case 4: e.m_pTag = (m_pInstructions = std::make_unique<CQV_MivoDigiFile_TagInstructions>()).get(); break;
        case 5: e.m_pTag = (m_pContents = std::make_unique<CQV_MivoDigiFile_TagContents>()).get(); break;
        case 6: m_Extra.push_back(std::make_unique<CQV_MivoDigiFile_TagContentsExtra>()); e.m_pTag = m_Extra.back().get(); break;
        case 7: e.m_pTag = (m_pContentPattern = std::make_unique<CQV_MivoDigiFile_TagContentPattern>()).get(); break;
        case 8: e.m_pTag = (m_pContentVesk = std::make_unique<CQV_MivoDigiFile_TagContentVesk>()).get(); break;
        case 9: e.m_pTag = (m_pContentFont = std::make_unique<CQV_MivoDigiFile_TagContentFont>()).get(); break;
        case 10: e.m_pTag = (m_pContentsCanvas = std::make_unique<CQV_MivoDigiFile_TagContentsCanvas>()).get(); break;
        case 11:
            m_Extra.push_back(std::make_unique<CQV_MivoDigiFile_TagContentsExtraCanvas>());
            e.m_pTag = m_Extra.back().get();
            break;
        default: break;  // kinds read elsewhere, or unknown: stepped over
        }
        m_Directory.push_back(e);
    }
    // A later entry of a single-slot kind replaced the tag of an earlier one: the
    // earlier entry keeps no tag.
    auto alive = [&](const CQV_MivoDigiFile_Tag* p) {
        if (p == m_pHeader.get() || p == m_pKeywords.get() || p == m_pPreview.get() || p == m_pInstructions.get() ||
            p == m_pContents.get() || p == m_pContentPattern.get() || p == m_pContentsCanvas.get() ||
            p == m_pContentFont.get() || p == m_pContentVesk.get())
            return true;
        for (const auto& extra : m_Extra)
            if (extra.get() == p)
                return true;
        return false;
    };
    for (Entry& e : m_Directory)
        if (e.m_pTag && !alive(e.m_pTag))
            e.m_pTag = nullptr;
    return true;
}

bool CQV_MivoDigiFile::ReadTags(const std::vector<uint8_t>& bytes, int nReadFlags)
{
    const bool mainOnly = (nReadFlags & kMivoDigiReadMainOnly) != 0;
    const int64_t payloadStart = PayloadStart();
    // Tags are read in directory order. The header tag puts the stream value into the context, so
    // it has to precede the contents tags that use it.
    for (const Entry& entry : m_Directory) {
        const int k = entry.m_Kind;
        // These are the header and the content kinds; keywords, previews, instructions and extra
        // contents are left as empty tags.
        if (mainOnly && k != 1 && k != 5 && k != 7 && k != 8 && k != 9 && k != 10)
            continue;
        if (!entry.m_pTag)
            continue;
        CQV_BitReaderLittleEndian payload;
        // The reader sees just this entry's bytes, so a damaged tag cannot read into its
        // neighbour.
        OpenOver(payload, bytes.data() + payloadStart + entry.m_Offset, entry.m_Size);
        m_Context.m_PayloadOffset = payloadStart + entry.m_Offset;
        if (!entry.m_pTag->Read(payload, m_Context))
            return Fail(2, "The package is damaged: one of its parts cannot be read.");
    }
    return true;
}

// Finds one extra object by its running index over all extra tags and returns it to the caller, or
// null. The package's own tags are replaced by those of the file at nOffset in the process.
CQV_MivoObject* CQV_MivoDigiFile::GetExtraObject(long nIndex, const CQV_Path& path, int64_t nOffset,
                                                 int nReadFlags)
{
    FILE* pFile = QV_OpenRegularFile(path.GetPathText());
    if (!pFile) {
        Fail(2, "The package file cannot be opened.");
        return nullptr;
    }
    const int64_t length = FileLength(pFile);
    std::vector<uint8_t> bytes;
    const bool read = nOffset >= 0 && length >= nOffset && fseeko(pFile, nOffset, SEEK_SET) == 0 &&
                      ReadWhole(pFile, length - nOffset, bytes);
    std::fclose(pFile);
    if (!read) {
        Fail(2, "The package cannot be read.");
        return nullptr;
    }
    m_Context.m_FilePath = path;
    m_Context.m_BaseOffset = nOffset;
    CQV_BitReaderLittleEndian reader;
    OpenOver(reader, bytes.data(), static_cast<int64_t>(bytes.size()));
    // Flags 0 switch off object reading, so the items ahead of the wanted one are parsed without
    // decoding their objects; ReadItem turns it on for that one item.
    if (!ReadHeaderAndDirectory(reader, 0))
        return nullptr;
    const int64_t payloadStart = PayloadStart();
    for (const Entry& entry : m_Directory) {
        if (!entry.m_pTag || (entry.m_Kind != 1 && entry.m_Kind != 6 && entry.m_Kind != 11))
            continue;
        CQV_BitReaderLittleEndian payload;
        OpenOver(payload, bytes.data() + payloadStart + entry.m_Offset, entry.m_Size);
        m_Context.m_PayloadOffset = payloadStart + entry.m_Offset;
        // The header is read for its stream value, which the codec needs to decode the object.
        if (entry.m_Kind == 1) {
            if (!entry.m_pTag->Read(payload, m_Context))
                return nullptr;
            continue;
        }
        auto* pExtra = static_cast<CQV_MivoDigiFile_TagContentsExtra*>(entry.m_pTag);
        if (CQV_MivoObject* pObject = pExtra->ReadItem(nIndex, payload, m_Context, nReadFlags))
            return pObject;
        // A damaged tag leaves the count of the ones after it unknown.
        if (!pExtra->IsWhole())
            return nullptr;
        // Moves on to the next tag's numbering: with 3 items in the first tag, index 4 becomes 1.
        // A negative result means the item was in this tag but gave no object, so searching on
        // would return a wrong one.
        nIndex -= pExtra->GetItemCount();
        if (nIndex < 0)
            return nullptr;
    }
    return nullptr;
}

// A quick look at the head without loading the package: it reads 256 bytes at most and skips
// directory and tags.
bool CQV_MivoDigiFile::ReadInfo(const CQV_Path& path)
{
    FILE* pFile = QV_OpenRegularFile(path.GetPathText());
    if (!pFile)
        return Fail(2, "The package file cannot be opened.");
    std::vector<uint8_t> bytes(256, 0);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
    if (got == 0)
        return Fail(2, "The package file is empty.");
    // Shortened to what was read, so that the reader does not take the zero filling for file
    // content.
    bytes.resize(got);
    CQV_BitReaderLittleEndian reader;
    OpenOver(reader, bytes.data(), static_cast<int64_t>(bytes.size()));
    if (!CheckMagic(reader))
        return Fail(1, "The file is not a package of this kind.");
    // Fields past the bytes read stay 0.
    auto u16 = [&] { return Need(reader, 2) ? reader.ReadUInt16() : uint16_t(0); };
    auto u32 = [&] { return Need(reader, 4) ? static_cast<uint32_t>(reader.ReadUInt32()) : 0u; };
    auto u8 = [&] { return Need(reader, 1) ? reader.ReadUInt8() : uint8_t(0); };
    m_VersionMajor = u16();
    m_VersionMinor = u16();
    // These two fields and the one-byte field below are read just to move past them; the members
    // keep their values.
    u32();
    u32();
    m_SourceId = u32();
    m_Price = u16();
    m_Flags = u32();
    u8();
    m_Kind = u8();
    m_Sku = CQV_String();
    // The fields before the text and its length byte take 30 bytes, which leaves 226. A longer sku
    // does not fit, and m_Sku then stays empty because ReadText assigns only complete text.
    if (m_Flags & 4)
        ReadText(reader, m_Sku, false);
    return true;
}

// ---------------------------------------------------------------- bundles

namespace {

// The fixed fields of a bundle head: 5 + 2 + 2 + 4 + 1 + 4 + 4 + 4 = 26 bytes. Load and Save both
// calculate from it, so a changed field has to be reflected here.
constexpr int64_t kBundleHeadSize = 26;

struct FileCloser {
    void operator()(FILE* p) const
    {
        if (p)
            std::fclose(p);
    }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// write() may accept fewer bytes than asked for, so the loop continues with the rest until all are
// written or a call makes no progress.
bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t done = ::write(fd, p, n);
        if (done <= 0)
            return false;
        p += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

CQV_MivoDigiFile* CQV_MivoDigiBundleCanvas::CreatePackage() const { return new CQV_MivoDigiCanvas(); }

// Stores the path only; Save copies the file's bytes into the bundle. The file must still exist
// then.
bool CQV_MivoDigiBundle::AddPath(const CQV_Path& path)
{
    if (!path.FileExists())
        return false;
    Part part;
    part.m_Path = path;
    m_Parts.push_back(std::move(part));
    return true;
}

// The bundle takes ownership. Save serialises the package at that time, so changes made to it in
// between are included.
void CQV_MivoDigiBundle::AddPackage(CQV_MivoDigiFile* pPackage)
{
    if (!pPackage)
        return;
    Part part;
    part.m_pPackage.reset(pPackage);
    m_Parts.push_back(std::move(part));
}

const CQV_MivoDigiBundle::Part* CQV_MivoDigiBundle::GetPart(long nIndex) const
{
    return nIndex >= 0 && nIndex < GetPartCount() ? &m_Parts[static_cast<size_t>(nIndex)] : nullptr;
}

// The caller becomes the owner. The part itself stays in the list with an empty package pointer,
// so the indices of the other parts do not shift.
CQV_MivoDigiFile* CQV_MivoDigiBundle::TakePackage(long nIndex)
{
    return nIndex >= 0 && nIndex < GetPartCount() ? m_Parts[static_cast<size_t>(nIndex)].m_pPackage.release()
                                                   : nullptr;
}

// Used while loading: it drops the parts, so a failed load leaves an empty bundle. SaveFail keeps
// them, so a failed save can be tried again.
bool CQV_MivoDigiBundle::Fail(const std::string& text)
{
    m_Parts.clear();
    m_ErrorText = text;
    return false;
}

bool CQV_MivoDigiBundle::SaveFail(const std::string& text)
{
    m_ErrorText = text;
    return false;
}

bool CQV_MivoDigiBundle::Load(const CQV_Path& path, int nReadFlags)
{
    m_Parts.clear();
    m_ErrorText.clear();
    UniqueFile file(QV_OpenRegularFile(path.GetPathText()));
    if (!file)
        return Fail("The bundle file cannot be opened.");
    const int64_t length = FileLength(file.get());
    if (length < kBundleHeadSize + 4)
        return Fail("The file is not a bundle: it is too short.");
    std::vector<uint8_t> head(kBundleHeadSize + 4);
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size())
        return Fail("The bundle file cannot be read.");
    if (std::memcmp(head.data(), "BMIVO", 5) != 0)
        return Fail("The file is not a bundle.");
    CQV_BitReaderLittleEndian reader;
    OpenOver(reader, head.data(), static_cast<int64_t>(head.size()));
    reader.Skip(5);
    m_VersionMajor = reader.ReadUInt16();
    m_VersionMinor = reader.ReadUInt16();
    reader.ReadUInt32();
    m_Kind = reader.ReadUInt8();
    m_BundleFlags = static_cast<uint32_t>(reader.ReadUInt32());
    reader.ReadUInt32();
    reader.ReadUInt32();
    m_DirectoryPosition = reader.m_nPos;
    m_DirectorySize = reader.ReadUInt16();
    const uint16_t count = reader.ReadUInt16();
    // This directory size counts its own two bytes as well, unlike in a package: two parts give 4
    // + 18 = 22, and with the directory at 26 it ends at 48.
    if (m_DirectorySize != 4 + 9 * int64_t(count) || m_DirectoryPosition + m_DirectorySize > length)
        return Fail("The bundle is damaged: its directory does not fit the file.");
    std::vector<uint8_t> entries(size_t(9) * count);
    if (!entries.empty() && std::fread(entries.data(), 1, entries.size(), file.get()) != entries.size())
        return Fail("The bundle file cannot be read.");
    CQV_BitReaderLittleEndian dir;
    OpenOver(dir, entries.data(), static_cast<int64_t>(entries.size()));
    std::vector<Part> parts(count);
    for (Part& part : parts) {
        part.m_Kind = dir.ReadUInt8();
        part.m_Offset = static_cast<uint32_t>(dir.ReadUInt32());
        part.m_Size = static_cast<uint32_t>(dir.ReadUInt32());
        // Part offsets count from the start of the bundle file, not from the end of the directory.
        // A part must begin after the directory and end within the file.
        if (part.m_Offset < m_DirectoryPosition + m_DirectorySize || int64_t(part.m_Offset) + part.m_Size > length)
            return Fail("The bundle is damaged: one of its parts lies outside the file.");
    }
    for (Part& part : parts) {
        std::unique_ptr<CQV_MivoDigiFile> package(CreatePackage());
        // LoadFromFile starts at the current position, so each part is sought first. One
        // unreadable part makes the whole load fail.
        if (fseeko(file.get(), part.m_Offset, SEEK_SET) != 0 ||
            !package->LoadFromFile(file.get(), part.m_Size, nReadFlags))
            return Fail("The bundle is damaged: one of its parts cannot be read (" + package->GetErrorText() + ")");
        part.m_pPackage = std::move(package);
    }
    // The parts were collected in a local list and are moved in once all of them have loaded.
    m_Parts = std::move(parts);
    return true;
}

bool CQV_MivoDigiBundle::Save(const CQV_Path& path, int nWriteFlags)
{
    m_ErrorText.clear();
    // Parts from memory are made here; parts by path are measured, and their kind read.
    std::vector<std::vector<unsigned char>> made(m_Parts.size());
    // The first part begins right after the directory: for two parts at 26 + 4 + 18 = 48.
    const int64_t first = kBundleHeadSize + 4 + 9 * int64_t(m_Parts.size());
    int64_t offset = first;
    uint8_t previousKind = 0;
    for (size_t i = 0; i < m_Parts.size(); ++i) {
        Part& part = m_Parts[i];
        int64_t size = 0;
        if (part.m_pPackage) {
            CQV_BitStreamLittleEndian stream;
            part.m_pPackage->Write(stream, nWriteFlags);
            // The bytes are kept for writing later. Serialising again would not do, since a
            // package contains fresh random values each time and its size was already entered in
            // the directory.
            made[i] = stream.GetBuffer(true, nullptr);
            size = static_cast<int64_t>(made[i].size());
            part.m_Kind = part.m_pPackage->m_Kind;
        } else {
            std::error_code ec;
            size = static_cast<int64_t>(std::filesystem::file_size(part.m_Path.GetPathString(), ec));
            // file_size reports a failure through ec and returns a meaningless size, so ec is
            // tested before size is used.
            if (ec)
                return SaveFail("A part of the bundle cannot be read: " + part.m_Path.GetPathString());
            std::unique_ptr<CQV_MivoDigiFile> probe(CreatePackage());
            CQV_MivoDigiPattern pattern;
            // The kind is taken from the head of the file, first as this bundle's package class
            // and then as a pattern package. If neither fits, the part gets the kind of the one
            // before it, or 0 if it is the first.
            if (probe->ReadInfo(part.m_Path))
                part.m_Kind = probe->m_Kind;
            else if (pattern.ReadInfo(part.m_Path))
                part.m_Kind = pattern.m_Kind;
            else
                part.m_Kind = previousKind;
        }
        // Offsets are stored in 32 bits, so the end of each part must not exceed 4,294,967,295.
        if (offset + size > 0xFFFFFFFFll)
            return SaveFail("The bundle would be larger than a bundle can be.");
        part.m_Offset = static_cast<uint32_t>(offset);
        part.m_Size = static_cast<uint32_t>(size);
        offset += size;
        previousKind = part.m_Kind;
    }
    // The directory size is a 16-bit field: 4 + 9 * 7281 = 65533 still fits, while one more part
    // would need 65542.
    if (m_Parts.size() > 0xFFFF / 9)
        return SaveFail("A bundle holds at most 7,281 parts.");
    CQV_BitStreamLittleEndian head;
    head.WriteBytes("BMIVO", 5);
    head.WriteUInt16(m_VersionMajor);
    head.WriteUInt16(m_VersionMinor);
    head.WriteUInt32(0);
    head.WriteUInt8(m_Kind);
    head.WriteUInt32(m_BundleFlags);
    head.WriteUInt32(0);
    head.WriteUInt32(0);
    head.WriteUInt16(static_cast<unsigned short>(4 + 9 * m_Parts.size()));
    head.WriteUInt16(static_cast<unsigned short>(m_Parts.size()));
    for (const Part& part : m_Parts) {
        head.WriteUInt8(part.m_Kind);
        head.WriteUInt32(part.m_Offset);
        head.WriteUInt32(part.m_Size);
    }
    std::string temp;
    std::error_code ec;
    // The bundle is written to a temporary file next to the target and put in place at the end, so
    // a failure while writing leaves an existing bundle as it was.
    if (!qv_safe::CreateTempBeside(path.GetPathString(), temp, ec))
        return SaveFail("The bundle cannot be created in its folder: " + ec.message());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    const auto& headBytes = head.GetBuffer(true, nullptr);
    ok = ok && WriteAll(fd, headBytes.data(), headBytes.size());
    for (size_t i = 0; ok && i < m_Parts.size(); ++i) {
        if (m_Parts[i].m_pPackage) {
            ok = WriteAll(fd, made[i].data(), made[i].size());
            continue;
        }
        UniqueFile part(QV_OpenRegularFile(m_Parts[i].m_Path.GetPathText()));
        ok = part != nullptr;
        std::vector<uint8_t> buffer(1 << 16);
        int64_t left = m_Parts[i].m_Size;
        while (ok && left > 0) {
            // Copied in pieces of up to 65536 bytes, so a large part does not have to fit in
            // memory. A part of 150000 bytes takes two full pieces and one of 18928.
            const size_t want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
            const size_t got = std::fread(buffer.data(), 1, want, part.get());
            // The directory already states the size, so a file that has become shorter since it
            // was measured counts as a failure, and one that has grown is copied up to the
            // measured size.
            ok = got == want && WriteAll(fd, buffer.data(), got);
            left -= static_cast<int64_t>(got);
        }
    }
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok) {
        qv_safe::DiscardTemp(temp);
        m_ErrorText = "The bundle could not be written; the earlier file is unchanged.";
        return false;
    }
    // Reached only with a complete and closed temporary file.
    if (!qv_safe::CommitTemp(temp, path.GetPathString(), ec)) {
        m_ErrorText = "The bundle could not be put in place: " + ec.message();
        return false;
    }
    return true;
}
