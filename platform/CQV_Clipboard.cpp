/*
 * Moves text, pictures and the program's own objects between the application and the desktop
 * clipboard through Qt. Own objects travel under a MIME type built from a registered name and
 * start with a mark of this process, which is checked when formats are queried. RegisterFormat
 * must therefore come before SetData for a name, and before GetAvailableFormat can report it.
 * Pasted pictures leave as PNG files, each in a folder of its own that the caller removes later.
 */
#include "platform/CQV_Clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/QV_SafeWrite.h"

namespace {

// Other programs can read every clipboard type here, so our own data carries
// this process's id and a random token; data without both is not ours.
struct OwnerMark {
    int32_t pid;
    uint64_t token;
};

// The mark is made on first use and stays the same for the life of the process. The random token
// tells apart two processes that were given the same id at different times. Two 32-bit draws fill
// its upper and lower halves.
const OwnerMark& ThisProcess()
{
    static const OwnerMark s_Mark = [] {
        std::random_device rd;
        uint64_t token = (uint64_t(rd()) << 32) ^ rd();
        return OwnerMark{int32_t(getpid()), token};
    }();
    return s_Mark;
}

// The two fields are appended one by one, so no struct padding gets in: 4 bytes of id, then 8 of
// token. A 5-byte object becomes 17 bytes, and a null or empty one is the 12-byte mark alone.
QByteArray Marked(const void* pBytes, long length)
{
    QByteArray data;
    const OwnerMark& mark = ThisProcess();
    data.append(reinterpret_cast<const char*>(&mark.pid), sizeof mark.pid);
    data.append(reinterpret_cast<const char*>(&mark.token), sizeof mark.token);
    if (pBytes && length > 0)
        data.append(static_cast<const char*>(pBytes), length);
    return data;
}

// Must read the layout that Marked writes. The token begins at byte 4, which may be misaligned for
// a 64-bit read, hence memcpy. Data shorter than 12 bytes is refused before anything is read.
bool IsOurs(const QByteArray& data)
{
    const OwnerMark& mark = ThisProcess();
    if (size_t(data.size()) < sizeof mark.pid + sizeof mark.token)
        return false;
    int32_t pid;
    uint64_t token;
    memcpy(&pid, data.constData(), sizeof pid);
    memcpy(&token, data.constData() + sizeof pid, sizeof token);
    return pid == mark.pid && token == mark.token;
}

// Null without a QGuiApplication, for instance in a console run, so callers test the result.
QClipboard* Board()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Accepts the bare type and the type with parameters, such as "text/plain;charset=utf-8", but not
// "text/html".
bool IsTextFormat(const QString& f)
{
    return f == QLatin1String("text/plain") || f.startsWith(QLatin1String("text/plain;"));
}

bool IsImageFormat(const QString& f)
{
    return f.startsWith(QLatin1String("image/")) || f == QLatin1String("application/x-qt-image");
}

} // namespace

struct CQV_Clipboard::ChangeWatch {
    QMetaObject::Connection connection;
};

CQV_Clipboard::~CQV_Clipboard()
{
    StopWatching();
}

bool CQV_Clipboard::WatchChanges(void (*pfnChanged)(void*), void* pData)
{
    // One object holds at most one watch. The old one ends even when the new request is then
    // refused. The data pointer is handed back on each change, so it must stay valid until
    // StopWatching.
    StopWatching();
    QClipboard* board = Board();
    if (!board || !pfnChanged)
        return false;
    m_pWatch = new ChangeWatch;
    m_pWatch->connection =
        QObject::connect(board, &QClipboard::dataChanged, board, [pfnChanged, pData] { pfnChanged(pData); });
    return true;
}

void CQV_Clipboard::StopWatching()
{
    if (!m_pWatch)
        return;
    QObject::disconnect(m_pWatch->connection);
    delete m_pWatch;
    m_pWatch = nullptr;
}

std::string CQV_Clipboard::MimeTypeFor(const std::string& typeName)
{
    return "application/x-" + typeName;
}

bool CQV_Clipboard::SetText(const char* pUtf8)
{
    QClipboard* board = Board();
    if (!board || !pUtf8)
        return false;
    board->setText(QString::fromUtf8(pUtf8));
    return true;
}

bool CQV_Clipboard::SetText(const CQV_String& text)
{
    return SetText(text.GetString());
}

bool CQV_Clipboard::GetText(CQV_String* pOut)
{
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!pOut || !data || !data->hasText())
        return false;
    QByteArray utf8 = data->text().toUtf8();
    pOut->SetString(utf8.constData(), (unsigned long)utf8.size());
    return true;
}

// There are three outcomes: true with a path when a picture was written, true with the path
// untouched when none was offered, and false when one was offered but could not be decoded or
// stored.
bool CQV_Clipboard::GetImage(CQV_Path* pOut)
{
    QClipboard* board = Board();
    if (!board)
        return false;
    const QMimeData* data = board->mimeData();
    if (!data)
        return true;
    QImage image;
    if (data->hasImage()) {
        image = board->image();
    } else {
        // Offers of other programs that Qt does not turn into an image itself.
        bool offered = false;
        // PNG is tried first, and TIFF when PNG is absent or does not decode. If a type was
        // offered but nothing decoded, the image stays null and the call fails below instead of
        // reporting an empty clipboard.
        for (const char* type : {"image/png", "image/tiff"}) {
            if (!data->hasFormat(QLatin1String(type)))
                continue;
            offered = true;
            if (image.loadFromData(data->data(QLatin1String(type))))
                break;
        }
        if (!offered)
            return true;
    }
    // The path is asked for last because that call creates a folder on disk, which should not
    // happen without a picture to put in it.
    if (image.isNull() || !pOut || !QV_GetClipboardImagePath(pOut))
        return false;
    // Encoded in memory and written through a temporary file, so that a failed write
    // leaves neither a part of a picture nor the temporary file behind.
    QByteArray png;
    QBuffer buffer(&png);
    std::error_code ec;
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
        qv_safe::WriteFileAtomically(pOut->GetPathString(), png.constData(), static_cast<size_t>(png.size()), ec))
        return true;
    // The folder already exists at this point, so a failed save has to remove it as well.
    QV_RemoveClipboardImage(*pOut);
    return false;
}

int CQV_Clipboard::GetAvailableFormat(unsigned wanted, unsigned long* pId, void*)
{
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return QV_CLIP_NONE;
    // The order of the offer decides, not the order of the bits. With wanted 7 and an offer of
    // "image/png" followed by "text/plain", the answer is the image kind.
    for (const QString& format : data->formats()) {
        if (IsTextFormat(format)) {
            if (wanted & 1)
                return QV_CLIP_TEXT;
            continue;
        }
        if (IsImageFormat(format)) {
            if (wanted & 2)
                return QV_CLIP_IMAGE;
            continue;
        }
        if (!(wanted & 4))
            continue;
        for (const auto& [name, id] : m_Formats) {
            // A matching name is not enough: data that another process put under the same type
            // fails the mark test and the search goes on.
            if (format == QString::fromStdString(MimeTypeFor(name)) && IsOurs(data->data(format))) {
                if (pId)
                    *pId = id;
                return QV_CLIP_REGISTERED;
            }
        }
    }
    return QV_CLIP_NONE;
}

bool CQV_Clipboard::RegisterFormat(const char* pName, unsigned long id)
{
    if (!pName || !*pName)
        return false;
    // Registering a name again replaces its id.
    m_Formats[pName] = id;
    return true;
}

bool CQV_Clipboard::SetData(const char* pTypeName, const void* pBytes, long length, void*)
{
    if (!pTypeName || m_Formats.find(pTypeName) == m_Formats.end())
        return false;
    QClipboard* board = Board();
    if (!board)
        return false;
    auto* data = new QMimeData;
    data->setData(QString::fromStdString(MimeTypeFor(pTypeName)), Marked(pBytes, length));
    // The clipboard takes ownership of the data object and drops its earlier contents, so a second
    // SetData replaces the first instead of adding to it.
    board->setMimeData(data);
    return true;
}

bool QV_GetClipboardImagePath(CQV_Path* pOut)
{
    if (!pOut)
        return false;
    // Cleared before anything can fail, so the caller is not left with the path of an earlier
    // picture.
    pOut->SetPath("");
    CQV_Path temp;
    if (!QV_GetTempFolderPath(&temp))
        return false;
    // A fresh folder of our own per picture: no name another process can guess or
    // pre-empt, and nothing shared between two running instances.
    std::string pattern = temp.GetPathString();
    if (pattern.empty())
        return false;
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "paste-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the pattern then holds the real folder
    // name.
    if (!mkdtemp(pattern.data()))
        return false;
    pOut->SetPath(pattern + "/cb.png");
    return true;
}

void QV_RemoveClipboardImage(const CQV_Path& path)
{
    const std::string file = path.GetPathString();
    if (file.empty())
        return;
    // rmdir removes only an empty folder, so the file goes first. A folder that holds anything
    // else stays.
    unlink(file.c_str());
    const std::string folder = path.GetDirectoryString(false);
    if (!folder.empty())
        rmdir(folder.c_str());
}
