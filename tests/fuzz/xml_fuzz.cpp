/*
 * Parses the same input twice, from memory and from an .xml file, and walks the tree of whichever
 * parse succeeds. Each way has its own reader, so nothing of the first parse carries over into the
 * second.
 */
#include <string>

#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"

namespace {

// Reads every element, attribute and text the way the document readers do.
void Walk(const CQV_XmlNodeHandle& element, int depth)
{
    // Bounds the recursion: the root is depth 0, so elements down to depth 64 are read and deeper
    // ones are passed over.
    if (depth > 64)
        return;
    CQV_String name;
    element.GetName(name);
    CQV_XmlAttribute text;
    // The value is decoded as text, as base64 and as a number, whatever it really holds.
    if (element.GetAttribute("name", text)) {
        CQV_String decoded;
        text.GetValueDecoded(decoded);
        long length = 0;
        delete[] text.GetValueBase64(&length, true);
        text.GetValueDouble(0);
    }
    CQV_XmlElementList children;
    if (!element.GetChildElements(children))
        return;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlAttribute child;
        if (children.GetElement(i, child)) {
            CQV_String value;
            child.GetText(value);
            Walk(child, depth + 1);
        }
    }
}

void Read(CQV_XmlReader& reader)
{
    CQV_XmlAttribute root;
    if (reader.GetRootElement(root))
        Walk(root, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Network replies arrive in memory, documents and presets as files.
    {
        CQV_XmlReader reader;
        if (reader.OpenMemory(data, static_cast<int>(size)))
            Read(reader);
    }
    {
        CQV_XmlReader reader;
        if (reader.OpenFile(CQV_Path(mivora_fuzz::WriteInput(data, size, ".xml"))))
            Read(reader);
    }
    return 0;
}
