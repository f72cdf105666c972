#include "toolkit/ui/QV_ColorXml_p.h"

#include <cctype>
#include <string>

namespace {

void QV_RenameSecondModelAttribute(std::string& text)
{
    for (size_t at = text.find("<c"); at != std::string::npos; at = text.find("<c", at + 2)) {
        if (at + 2 >= text.size() || !std::isspace(static_cast<unsigned char>(text[at + 2])))
            continue;
        const size_t end = text.find('>', at);
        int seen = 0;
        for (size_t p = at + 2; p + 3 < text.size() && (end == std::string::npos || p < end); ++p) {
            if (!std::isspace(static_cast<unsigned char>(text[p])) || text.compare(p + 1, 3, "m=\"") != 0)
                continue;
            if (++seen == 2) {
                text.replace(p + 1, 1, kQV_ColorMagentaAttribute);
                break;
            }
        }
    }
}

} // namespace

bool QV_OpenColorXml(const CQV_Path& path, CQV_XmlReader& reader, CQV_XmlNodeHandle& root)
{
    size_t size = 0;
    char* pBytes = QV_ReadWholeFile(path, &size);
    if (!pBytes)
        return false;
    std::string text(pBytes, size);
    delete[] pBytes;
    QV_RenameSecondModelAttribute(text);
    if (text.empty() || text.size() > 0x7fffffff)
        return false;
    return reader.OpenMemory(text.data(), static_cast<int>(text.size()), true) && reader.GetRootElement(root);
}
