/*
 * Keeps one preferences file per domain as escaped text lines and gives typed access to it through
 * a handle. Opening reads the whole file into a map; setters only record pending changes in a
 * second map, and lookups ask those changes first, then the values as read. Closing a changed
 * handle reads the file again under an exclusive lock, lays the changes over it and replaces it.
 * Getters share Lookup and a few conversions, setters go through Store, and a refused change or
 * failed save leaves a code in the handle's nLastError.
 */
#include "toolkit/core/QV_Prefs.h"

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_FileSystem_p.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <utf8.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Codes for nLastError, told apart by the kind of value; float and double share the real ones.
enum : int64_t {
    kErrRemoveKey = 602,
    kErrSync = 603,
    kErrStringKey = 604,
    kErrStringValue = 605,
    kErrRealKey = 606,
    kErrRealValue = 607,
    kErrIntegerKey = 608,
    kErrIntegerValue = 609,
    kErrBoolKey = 610,
    kErrDataKey = 611,
};

// Float and Double are separate kinds because each is written and parsed at its own precision.
enum class Kind { Integer, Float, Double, Bool, Text, Data };

// The kind decides which field counts: integer also carries Bool as 0 or 1, real holds both Float
// and Double, and bytes holds Text or Data.
struct Value
{
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double real = 0.0;
    std::string bytes; // text or raw data
};

// Byte order, as std::string compares, in one memcmp: a settings load looks up
// hundreds of keys, and without optimising the standard comparison is a chain of
// calls at every step of every search.
struct KeyLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        // An empty view may have a null data pointer, which memcmp must not be given.
        const int c = n != 0 ? std::memcmp(a.data(), b.data(), n) : 0;
        // When the shared length is equal the shorter key comes first, so "ab" sorts before "abc".
        // The prefix walk in QV_PrefsKeysWithPrefix depends on this order.
        return c < 0 || (c == 0 && a.size() < b.size());
    }
};

// Looked up by the caller's C string without a copy of it.
using ValueMap = std::map<std::string, Value, KeyLess>;
// A pending change: a value to set, or none to remove the key.
using ChangeMap = std::map<std::string, std::optional<Value>, KeyLess>;

const char* const kHeader = "# Mivora preferences 1";

// Refuses null and malformed UTF-8, while an empty text passes. QV_PrefsSetString puts its value
// through the same test.
bool KeyIsValid(const char* key)
{
    if (key == nullptr)
        return false;
    // The program's own keys are plain ASCII, which is valid UTF-8: the full check only
    // for the others (a settings load looks up hundreds).
    const char* end = key;
    while (*end != '\0' && static_cast<unsigned char>(*end) < 0x80)
        ++end;
    // The scan stopped at the end or at the first byte from 0x80 up; only in the second case is
    // the rest measured and the whole text checked.
    return *end == '\0' || utf8::is_valid(key, end + std::strlen(end));
}

// An empty answer means that neither variable holds an absolute path; QV_PrefsDomainFile then has
// no file to name and opening fails.
std::string ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config";
    return std::string();
}

// Stands in when the caller gives no application id: the domain is the file name of the running
// executable, or a fixed name when the link cannot be read.
std::string ProgramDomain()
{
    char buffer[4096];
    // readlink does not terminate the text, so one byte of the buffer is held back for the zero.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        buffer[n] = '\0';
        const char* slash = std::strrchr(buffer, '/');
        return slash != nullptr ? slash + 1 : buffer;
    }
    return "mivora";
}

// The id becomes a file name below the config folder, so a slash or ".." would lead elsewhere. The
// cap of 200 bytes leaves room for ".conf" and ".lock" within the usual limit of 255 bytes for a
// name.
bool DomainIsSafe(const std::string& id)
{
    if (id.empty() || id == "." || id == ".." || id.size() > 200)
        return false;
    for (unsigned char c : id) {
        if (c == '/' || c < 0x20 || c == 0x7F)
            return false;
    }
    return utf8::is_valid(id.begin(), id.end());
}

// --- file format: one "kind<TAB>key<TAB>value" line per key, escaped ---

void Escape(std::string& out, const std::string& text)
{
    // Tabs part the fields and line breaks part the lines, so neither may appear raw in a key or
    // text. A control byte such as 0x01 becomes \x01, and bytes from 0x80 up pass unchanged, which
    // keeps UTF-8 readable in the file.
    static const char* const hex = "0123456789abcdef";
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

// Undoes Escape. It answers false on a backslash at the end, an unknown letter or bad hex digits,
// and out may then hold part of the text.
bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    // Most keys and values hold no escape: one copy of them.
    if (text.find('\\') == std::string_view::npos) {
        out.assign(text);
        return true;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Both digits must lie inside the text. In "\x1" the x is at index 1, and 1 + 2
            // reaches the size of 3, so the escape is refused.
            if (i + 2 >= text.size())
                return false;
            const int hi = QV_AsciiHexDigitValue(text[i + 1]);
            const int lo = QV_AsciiHexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            // Steps over the two digits; the loop's own increment then passes the second one.
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

template <typename T> std::string NumberText(T value)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal mark is the same for every user, and for real
    // numbers it writes the shortest text that reads back as the same value. The buffer is ample
    // for the number types used here, so the result code is not looked at.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename T> bool ParseNumber(std::string_view text, T& value)
{
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text: "12x" stops at the x and is refused, as is a number
    // outside the range of T.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The map gives the lines their key order, which lets ReadValues append without searching. The
// kind comes first on the line because it decides how the value text is read.
std::string Serialize(const ValueMap& values)
{
    static const char* const hex = "0123456789abcdef";
    std::string out = kHeader;
    out += '\n';
    for (const auto& [key, value] : values) {
        std::string line;
        switch (value.kind) {
        case Kind::Integer: line = "integer\t"; break;
        case Kind::Float: line = "float\t"; break;
        case Kind::Double: line = "double\t"; break;
        case Kind::Bool: line = "bool\t"; break;
        case Kind::Text: line = "text\t"; break;
        case Kind::Data: line = "data\t"; break;
        }
        Escape(line, key);
        line += '\t';
        switch (value.kind) {
        case Kind::Integer: line += NumberText(value.integer); break;
        // Narrowing back to float gives the short form: 0.1f is written as 0.1, not with the many
        // digits of its double.
        case Kind::Float: line += NumberText(static_cast<float>(value.real)); break;
        case Kind::Double: line += NumberText(value.real); break;
        case Kind::Bool: line += value.integer != 0 ? "true" : "false"; break;
        case Kind::Text: Escape(line, value.bytes); break;
        case Kind::Data:
            for (unsigned char c : value.bytes) {
                line += hex[c >> 4];
                line += hex[c & 15];
            }
            break;
        }
        out += line;
        out += '\n';
    }
    return out;
}

bool ParseLine(std::string_view line, std::string& key, Value& value)
{
    const size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos)
        return false;
    // A tab inside a key is escaped, so the second raw tab surely ends the key and the remainder
    // is the value.
    const size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos)
        return false;
    const std::string_view kind = line.substr(0, tab1);
    if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key) || !KeyIsValid(key.c_str()))
        return false;
    const std::string_view text = line.substr(tab2 + 1);
    if (kind == "integer") {
        value.kind = Kind::Integer;
        return ParseNumber(text, value.integer);
    }
    if (kind == "float") {
        // Parsed at the precision it was written with, so the same float comes back; widening it
        // to double then loses nothing.
        float f = 0;
        value.kind = Kind::Float;
        if (!ParseNumber(text, f))
            return false;
        value.real = f;
        return true;
    }
    if (kind == "double") {
        value.kind = Kind::Double;
        return ParseNumber(text, value.real);
    }
    if (kind == "bool") {
        value.kind = Kind::Bool;
        // Only the two exact words count; "1" or "True" makes the line unreadable.
        if (text != "true" && text != "false")
            return false;
        value.integer = text == "true" ? 1 : 0;
        return true;
    }
    if (kind == "text") {
        value.kind = Kind::Text;
        return Unescape(text, value.bytes);
    }
    if (kind == "data") {
        value.kind = Kind::Data;
        // Two hex digits make one byte, so an odd length marks a damaged line. An empty text is
        // valid and gives data of no bytes.
        if (text.size() % 2 != 0)
            return false;
        value.bytes.clear();
        for (size_t i = 0; i < text.size(); i += 2) {
            const int hi = QV_AsciiHexDigitValue(text[i]);
            const int lo = QV_AsciiHexDigitValue(text[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            value.bytes += static_cast<char>(hi * 16 + lo);
        }
        return true;
    }
    return false;
}

// Reads a domain file; a missing file is an empty domain. Lines that cannot be
// read are skipped rather than failing the whole store.
ValueMap ReadValues(const std::string& path)
{
    ValueMap values;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return values;
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            content.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);

    // The lines are looked at in place; a file written by Serialize is in key order,
    // so each key goes at the end of the map without a search from its root.
    const std::string_view all(content);
    size_t pos = 0;
    std::string key;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        // The last line may lack its line break.
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        // The header begins with '#', so it is passed over like a comment.
        if (line.empty() || line[0] == '#')
            continue;
        Value value;
        if (!ParseLine(line, key, value))
            continue;
        // A key above the current last one is added at the end. Any other key takes the slower
        // assignment, so a file out of order still loads, and of two lines with the same key the
        // later one wins.
        if (values.empty() || values.rbegin()->first < key)
            values.emplace_hint(values.end(), key, std::move(value));
        else
            values[key] = std::move(value);
    }
    return values;
}

// Holds an flock on "<file>.lock" for the lifetime of the object.
class DomainLock
{
public:
    // The lock sits on a file of its own because saving replaces the preferences file, and a lock
    // on a replaced file would no longer guard the path. The call waits until the lock is granted;
    // a failure leaves the object without one, which IsHeld tells.
    DomainLock(const std::string& file, int operation)
    {
        m_Fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_Fd < 0)
            return;
        // An interrupted wait is taken up again; any other error gives up the lock.
        while (flock(m_Fd, operation) != 0) {
            if (errno != EINTR) {
                ::close(m_Fd);
                m_Fd = -1;
                return;
            }
        }
    }
    ~DomainLock()
    {
        // The lock file stays on disk: if it were removed, two processes could each hold a lock on
        // a different file of that name.
        if (m_Fd >= 0) {
            flock(m_Fd, LOCK_UN);
            ::close(m_Fd);
        }
    }
    bool IsHeld() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

// Replaces the file as a whole: a reader sees the old or the new content, never a mix.
bool ReplaceFile(const std::string& path, const std::string& data)
{
    std::error_code ec;
    // Settings stay the user's own, whatever mode an older file had.
    if (!qv_safe::WriteFileAtomically(path, data.data(), data.size(), ec, 0600))
        return false;
    ::chmod(path.c_str(), 0600);
    return true;
}

} // namespace

// What an open handle owns. The key bits are set once after loading and describe values alone, so
// changes must be searched before the bits are asked.
struct QV_PrefsStore
{
    std::string domain;
    std::string file;
    bool synchronisedAtOpen = false;
    ValueMap values;  // as read at open
    ChangeMap changes; // this handle's writes, applied over the file at close
    // A bit for the hash of each key in values: most keys a settings load asks for are
    // not in the file, and a clear bit says so without a search of the map.
    uint64_t keyBits[4] = {};
};

namespace {

size_t KeyBit(std::string_view key)
{
    // Keeps the low 8 bits of the hash, one of the 256 places in the four words of keyBits.
    return std::hash<std::string_view>{}(key) & 255;
}

void NoteKeys(QV_PrefsStore& store)
{
    for (const auto& entry : store.values) {
        const size_t bit = KeyBit(entry.first);
        // The upper two bits of the place pick the word and the lower six the bit in it: place 200
        // is bit 8 of word 3.
        store.keyBits[bit >> 6] |= uint64_t(1) << (bit & 63);
    }
}

// Different keys can share a bit, so true only means that the map must be searched, while false
// settles that the key is not among the values read.
bool MayHoldKey(const QV_PrefsStore& store, std::string_view key)
{
    const size_t bit = KeyBit(key);
    return ((store.keyBits[bit >> 6] >> (bit & 63)) & 1) != 0;
}

// Finds what the handle sees now, its own unsaved changes included. The pointer leads into one of
// the store's maps, so it must not be kept past the next set or close.
const Value* Lookup(QV_PREFS* prefs, const char* key)
{
    if (prefs == nullptr || !prefs->pStore || !KeyIsValid(key))
        return nullptr;
    QV_PrefsStore& store = *prefs->pStore;
    // Measured once: the maps compare it with hundreds of keys.
    const std::string_view name(key);
    if (!store.changes.empty()) {
        // A pending change decides the answer even when it is a removal: its empty optional gives
        // null although the file's value is still in the other map.
        const auto change = store.changes.find(name);
        if (change != store.changes.end())
            return change->second ? &*change->second : nullptr;
    }
    if (!MayHoldKey(store, name))
        return nullptr;
    const auto found = store.values.find(name);
    return found != store.values.end() ? &found->second : nullptr;
}

// Records a change without touching the file; an empty optional asks for the key's removal. The
// caller passes the code that nLastError gets when no store is open or the key is not valid.
bool Store(QV_PREFS* prefs, const char* key, std::optional<Value> value, int64_t keyError)
{
    if (prefs == nullptr)
        return false;
    if (!prefs->pStore || !KeyIsValid(key)) {
        prefs->nLastError = keyError;
        return false;
    }
    // A second change to the same key replaces the first, so closing applies only the latest.
    prefs->pStore->changes[key] = std::move(value);
    // QV_PrefsClose writes nothing unless this is set.
    prefs->bDirty = true;
    return true;
}

// The stored number as a 64-bit integer, when it is one exactly.
bool AsInteger(const Value& value, int64_t& out)
{
    if (value.kind == Kind::Integer) {
        out = value.integer;
        return true;
    }
    if (value.kind == Kind::Float || value.kind == Kind::Double) {
        const double d = value.real;
        // The upper bound is 2^63, one past the largest int64_t, so it is refused, while -2^63
        // still fits. Casting a value outside these bounds would be undefined. A stored 3.0 gives
        // 3 and 3.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

bool AsDouble(const Value& value, double& out)
{
    if (value.kind == Kind::Float || value.kind == Kind::Double) {
        out = value.real;
        return true;
    }
    if (value.kind == Kind::Integer) {
        // Integers beyond 2^53 may be rounded, since a double has no more digits for them.
        out = static_cast<double>(value.integer);
        return true;
    }
    return false;
}

bool AsInt32(const Value& value, int32_t& out)
{
    int64_t wide = 0;
    // A number outside 32 bits is refused rather than cut.
    if (!AsInteger(value, wide) || wide < std::numeric_limits<int32_t>::min()
        || wide > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(wide);
    return true;
}

// The stored value of key when it has the given kind.
const Value* LookupKind(QV_PREFS* prefs, const char* key, Kind kind)
{
    const Value* stored = Lookup(prefs, key);
    return stored != nullptr && stored->kind == kind ? stored : nullptr;
}

// Reads key through one of the As conversions; false when it is missing or does not fit.
template <typename T> bool LookupAs(QV_PREFS* prefs, const char* key, bool (*convert)(const Value&, T&), T& out)
{
    // The kinds a getter accepts are settled by the conversion passed in, which also leaves out
    // alone when it refuses.
    const Value* stored = Lookup(prefs, key);
    return stored != nullptr && convert(*stored, out);
}

// Each caller fills the field its kind uses and passes zero for the other.
Value NumberValue(Kind kind, int64_t integer, double real)
{
    Value value;
    value.kind = kind;
    value.integer = integer;
    value.real = real;
    return value;
}

} // namespace

// Both are defined here, where QV_PrefsStore is a complete type that the owning pointer can
// destroy.
QV_PREFS::QV_PREFS() = default;
QV_PREFS::~QV_PREFS() = default;

std::string QV_PrefsDomainFile(const char* applicationId)
{
    const std::string domain = applicationId != nullptr ? std::string(applicationId) : ProgramDomain();
    // Covers the executable's name as well as the caller's id, since both end up in the path.
    if (!DomainIsSafe(domain))
        return std::string();
    const std::string folder = ConfigFolder();
    if (folder.empty())
        return std::string();
    // With XDG_CONFIG_HOME unset and HOME as /home/u, the id "demo" gives
    // /home/u/.config/demo.conf.
    return folder + "/" + domain + ".conf";
}

void QV_PrefsInit(QV_PREFS* prefs)
{
    if (prefs == nullptr)
        return;
    prefs->nLastError = 0;
    // Drops a loaded store with its unsaved changes; nothing is written.
    prefs->pStore.reset();
    prefs->bDirty = false;
}

// Answers false for another scope or when no file can be named. A missing file still opens, as an
// empty domain, and is created by the first close that has changes.
bool QV_PrefsOpen(QV_PREFS* prefs, const char* applicationId, long scope)
{
    if (prefs == nullptr || scope != QV_PREFS_SCOPE_USER)
        return false;
    const std::string file = QV_PrefsDomainFile(applicationId);
    if (file.empty())
        return false;
    auto store = std::make_unique<QV_PrefsStore>();
    store->domain = applicationId != nullptr ? applicationId : ProgramDomain();
    store->file = file;
    if (applicationId != nullptr) {
        // Take what other processes wrote; a reader waits for a writer's rename.
        DomainLock lock(file, LOCK_SH);
        // The read goes ahead even when the lock was not obtained, for instance because the folder
        // for the lock file does not exist yet.
        store->values = ReadValues(file);
        store->synchronisedAtOpen = true;
    } else {
        store->values = ReadValues(file);
    }
    // Must follow the load: with the bits still clear, Lookup would report each key of the file as
    // missing.
    NoteKeys(*store);
    prefs->pStore = std::move(store);
    return true;
}

// Saves the pending changes and ends the handle's store. A handle without changes gets false at
// once, with its store still loaded and nLastError untouched.
bool QV_PrefsClose(QV_PREFS* prefs)
{
    if (prefs == nullptr || !prefs->pStore || !prefs->bDirty)
        return false;
    QV_PrefsStore& store = *prefs->pStore;
    bool ok = false;
    // QV_PrefsDomainFile joins folder and name with a slash, so one is found here.
    const size_t slash = store.file.rfind('/');
    std::error_code ec;
    // The folder has to exist before the lock is taken, because the lock file lies beside the
    // preferences file. Mode 0700 keeps new folders to the user.
    if (qv_fs::MakeFolders(store.file.substr(0, slash), 0700, ec)) {
        // Another running instance may have written since this handle opened:
        // merge this handle's changes over the file's current content.
        DomainLock lock(store.file, LOCK_EX);
        // Without the lock nothing is written, since another process could be between its own read
        // and its replacement of the file.
        if (lock.IsHeld()) {
            // The values from opening are not used here. If the file holds a and b and this handle
            // changed only a, a newer b written by another process survives.
            ValueMap current = ReadValues(store.file);
            for (const auto& [key, change] : store.changes) {
                if (change)
                    current[key] = *change;
                else
                    current.erase(key);
            }
            ok = ReplaceFile(store.file, Serialize(current));
        }
    }
    // A folder that cannot be made, a lock not obtained and a failed write all end in this one
    // code.
    if (!ok)
        prefs->nLastError = kErrSync;
    // The store goes after a failed save too, so the handle must be opened again before further
    // use.
    prefs->pStore.reset();
    prefs->bDirty = false;
    return ok;
}

// Lists each matching key once, in byte order, as the handle sees them with its unsaved changes.
// An empty prefix lists all keys.
std::vector<std::string> QV_PrefsKeysWithPrefix(QV_PREFS* prefs, const char* prefix)
{
    std::vector<std::string> keys;
    if (prefs == nullptr || !prefs->pStore || prefix == nullptr)
        return keys;
    const QV_PrefsStore& store = *prefs->pStore;
    const std::string_view start(prefix);
    auto starts = [&](const std::string& key) { return key.compare(0, start.size(), start) == 0; };
    // Keys that share a prefix stand together in the sorted maps, starting at the first key not
    // below the prefix, so each walk can stop at the first key without it.
    auto change = store.changes.lower_bound(start);
    auto value = store.values.lower_bound(start);
    // Both maps in key order, merged: a change overrides or removes the file's value.
    while (true) {
        const bool haveChange = change != store.changes.end() && starts(change->first);
        const bool haveValue = value != store.values.end() && starts(value->first);
        if (!haveChange && !haveValue)
            break;
        // With changes b (a removal) and c over file values a and b, the walk lists a, then passes
        // b in both maps without listing it, then lists c.
        if (haveChange && (!haveValue || change->first <= value->first)) {
            // The file's entry for the same key is stepped over as well, or the next pass would
            // list it again.
            if (haveValue && change->first == value->first)
                ++value;
            if (change->second)
                keys.push_back(change->first);
            ++change;
        } else {
            keys.push_back(value->first);
            ++value;
        }
    }
    return keys;
}

// A value of any kind counts, and a pending removal makes the key absent.
bool QV_PrefsHasKey(QV_PREFS* prefs, const char* key)
{
    return Lookup(prefs, key) != nullptr;
}

bool QV_PrefsRemoveKey(QV_PREFS* prefs, const char* key)
{
    // The key need not exist: the removal is recorded and marks the handle as changed all the
    // same.
    return Store(prefs, key, std::nullopt, kErrRemoveKey);
}

// Reads whole-numbered floats and doubles too. The caller's value is written only on success, so a
// default set beforehand survives a missing key.
bool QV_PrefsGetLong(QV_PREFS* prefs, const char* key, long& value)
{
    int64_t number = 0;
    if (!LookupAs(prefs, key, AsInteger, number))
        return false;
    value = static_cast<long>(number);
    return true;
}

bool QV_PrefsSetLong(QV_PREFS* prefs, const char* key, long value)
{
    return Store(prefs, key, NumberValue(Kind::Integer, value, 0.0), kErrIntegerKey);
}

bool QV_PrefsGetLong32(QV_PREFS* prefs, const char* key, long& value)
{
    int32_t number = 0;
    // Unlike QV_PrefsGetLong, this refuses a stored 3000000000, which does not fit in 32 bits.
    if (!LookupAs(prefs, key, AsInt32, number))
        return false;
    value = number;
    return true;
}

bool QV_PrefsGetInt(QV_PREFS* prefs, const char* key, int& value)
{
    int64_t number = 0;
    if (!LookupAs(prefs, key, AsInteger, number))
        return false;
    // Keeps the low 32 bits of a larger number, so a stored 4294967297 reads as 1;
    // QV_PrefsGetInt32 refuses it instead.
    value = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(number)));
    return true;
}

bool QV_PrefsGetInt32(QV_PREFS* prefs, const char* key, int& value)
{
    int32_t number = 0;
    if (!LookupAs(prefs, key, AsInt32, number))
        return false;
    value = number;
    return true;
}

bool QV_PrefsSetInt(QV_PREFS* prefs, const char* key, int value)
{
    // There is one integer kind in the file, so a value set here can be read by the long getters
    // as well.
    return QV_PrefsSetLong(prefs, key, value);
}

bool QV_PrefsGetFloat(QV_PREFS* prefs, const char* key, float& value)
{
    double number = 0;
    if (!LookupAs(prefs, key, AsDouble, number))
        return false;
    // A finite number too large for a float is refused, as its conversion would have no defined
    // result. Infinity and NaN pass, since a float can hold them.
    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(number);
    return true;
}

bool QV_PrefsSetFloat(QV_PREFS* prefs, const char* key, float value)
{
    // The float is widened for storage; its kind tells Serialize to narrow it again.
    return Store(prefs, key, NumberValue(Kind::Float, 0, value), kErrRealKey);
}

bool QV_PrefsGetDouble(QV_PREFS* prefs, const char* key, double& value)
{
    double number = 0;
    if (!LookupAs(prefs, key, AsDouble, number))
        return false;
    value = number;
    return true;
}

bool QV_PrefsSetDouble(QV_PREFS* prefs, const char* key, double value)
{
    return Store(prefs, key, NumberValue(Kind::Double, 0, value), kErrRealKey);
}

bool QV_PrefsGetBool(QV_PREFS* prefs, const char* key, bool& value)
{
    // Kinds are not converted here: a stored integer 1 is not read as true.
    const Value* stored = LookupKind(prefs, key, Kind::Bool);
    if (stored == nullptr)
        return false;
    value = stored->integer != 0;
    return true;
}

bool QV_PrefsSetBool(QV_PREFS* prefs, const char* key, bool value)
{
    return Store(prefs, key, NumberValue(Kind::Bool, value ? 1 : 0, 0.0), kErrBoolKey);
}

bool QV_PrefsGetString(QV_PREFS* prefs, const char* key, CQV_String& value)
{
    const Value* stored = LookupKind(prefs, key, Kind::Text);
    if (stored == nullptr)
        return false;
    return value.SetString(stored->bytes.c_str());
}

bool QV_PrefsGetStringBuffer(QV_PREFS* prefs, const char* key, char* buffer, unsigned long size)
{
    if (buffer == nullptr || size == 0)
        return false;
    const Value* stored = LookupKind(prefs, key, Kind::Text);
    if (stored == nullptr)
        return false;
    // The closing zero counts: a text of 5 bytes needs a buffer of 6. A smaller buffer is left
    // untouched instead of getting a cut text.
    if (stored->bytes.size() + 1 > size)
        return false;
    std::memcpy(buffer, stored->bytes.c_str(), stored->bytes.size() + 1);
    return true;
}

bool QV_PrefsSetString(QV_PREFS* prefs, const char* key, const char* text)
{
    if (prefs == nullptr)
        return false;
    // Tested ahead of Store so that a bad key is reported before a bad text.
    if (!prefs->pStore || !KeyIsValid(key)) {
        prefs->nLastError = kErrStringKey;
        return false;
    }
    // Serves as the null and UTF-8 check for the value, so that copying the text below is valid.
    if (!KeyIsValid(text)) {
        prefs->nLastError = kErrStringValue;
        return false;
    }
    Value stored;
    stored.kind = Kind::Text;
    stored.bytes = text;
    return Store(prefs, key, stored, kErrStringKey);
}

// The caller owns the returned array and must release it with delete[]; length is set only when
// there is one.
unsigned char* QV_PrefsGetData(QV_PREFS* prefs, const char* key, unsigned long& length)
{
    const Value* stored = LookupKind(prefs, key, Kind::Data);
    if (stored == nullptr)
        return nullptr;
    // The extra byte holds a closing zero that length does not count. Empty data still gives an
    // array, so null means a missing key or another kind.
    auto* copy = new unsigned char[stored->bytes.size() + 1];
    std::memcpy(copy, stored->bytes.data(), stored->bytes.size());
    copy[stored->bytes.size()] = 0;
    length = stored->bytes.size();
    return copy;
}

unsigned long QV_PrefsGetDataBuffer(QV_PREFS* prefs, const char* key, void* buffer, unsigned long size)
{
    const Value* stored = LookupKind(prefs, key, Kind::Data);
    // Zero is also the answer for stored data of no bytes, so QV_PrefsHasKey is needed to tell
    // that from a missing key.
    if (stored == nullptr || buffer == nullptr || stored->bytes.size() > size)
        return 0;
    std::memcpy(buffer, stored->bytes.data(), stored->bytes.size());
    return stored->bytes.size();
}

bool QV_PrefsSetData(QV_PREFS* prefs, const char* key, const void* bytes, unsigned long length)
{
    // A null pointer is accepted with length 0 and stores empty data, which is not the same as
    // removing the key.
    if (bytes == nullptr && length != 0) {
        if (prefs != nullptr)
            prefs->nLastError = kErrDataKey;
        return false;
    }
    Value stored;
    stored.kind = Kind::Data;
    if (length != 0)
        stored.bytes.assign(static_cast<const char*>(bytes), length);
    return Store(prefs, key, stored, kErrDataKey);
}
