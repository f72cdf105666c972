#include "app/records/CQV_MivoProjectInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"

namespace {

// Help files are named by whoever shared the project: only a plain name stays inside
// the folder.
bool IsPlainHelpFileName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Creates the file new (O_EXCL, never through a link) and writes all bytes.
bool WriteNewFile(const std::string& path, const uint8_t* pData, int64_t nCount)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int64_t done = 0;
    while (done < nCount) {
        const ssize_t n = ::write(fd, pData + done, static_cast<size_t>(nCount - done));
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += n;
    }
    return ::close(fd) == 0;
}

}  // namespace

void CQV_MivoProjectInfo::WriteHelpFiles(CQV_BitStream& stream) const
{
    CQV_BitStreamLittleEndian body;
    for (const CQV_Path& path : m_HelpFiles) {
        std::ifstream in(path.GetPathString(), std::ios::binary);
        std::string bytes;
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        body.WriteString8(CQV_String(path.GetFilenameString().c_str()));
        body.Write(static_cast<unsigned long>(bytes.size()));
        body.WriteBytes(bytes.data(), static_cast<long>(bytes.size()));
    }
    CQV_BitStreamLittleEndian head;
    head.Write(static_cast<unsigned short>(m_HelpFiles.size()));
    head.Write(static_cast<unsigned long>(body.GetSize()));
    stream.WriteStream(head);
    stream.WriteStream(body);
}

bool CQV_MivoProjectInfo::ReadHelpFiles(CQV_BitReader& reader, const CQV_Path& folder)
{
    m_HelpFiles.clear();
    if (reader.GetBytesLeft() < 6)
        return false;
    const uint16_t count = reader.ReadUInt16();
    const int64_t length = reader.ReadUInt32();
    if (length > reader.GetBytesLeft())
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        CQV_String name;
        if (reader.GetBytesLeft() < 1)
            return false;
        const uint8_t nameLength = reader.ReadString8(name);
        const std::string plain(name.GetString() ? name.GetString() : "");
        if (plain.size() != nameLength)
            return false;
        if (reader.GetBytesLeft() < 4)
            return false;
        const int64_t size = reader.ReadUInt32();
        if (size > reader.GetBytesLeft() || !IsPlainHelpFileName(plain))
            return false;
        int64_t got = 0;
        uint8_t* bytes = size > 0 ? reader.ReadBytes(size, &got, false) : nullptr;
        CQV_Path path;
        path.SetPathInFolder(folder, plain.c_str());
        const bool ok = got == size && WriteNewFile(path.GetPathString(), bytes, size);
        delete[] bytes;
        if (!ok)
            return false;
        m_HelpFiles.push_back(path);
    }
    return true;
}

bool CQV_MivoProjectInfo::WriteTextHelp(const CQV_Path& folder) const
{
    CQV_Path path;
    path.SetPathInFolder(folder, "index.html");
    ::unlink(path.GetPathString().c_str());
    const char* text = m_Help.GetString() ? m_Help.GetString() : "";
    return WriteNewFile(path.GetPathString(), reinterpret_cast<const uint8_t*>(text),
                        static_cast<int64_t>(std::strlen(text)));
}
