#pragma once
// What a writer call puts out as text, and the first element of a small document, for
// tests of records that write and read their own XML.

#include <string>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

// The text the function writes, without the document's wrapper.
template <typename Fn>
std::string XmlWrittenText(Fn write)
{
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    CQV_XmlWriterMemory writer;
    writer.Open(settings);
    write(writer);
    // Taken before Close, which appends the end text.
    return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
}

// Reads "<xml>text</xml>" and hands the first element inside to fn; false when that
// fails or fn answers false.
template <typename Fn>
bool XmlWithFirstElement(const std::string& text, Fn fn)
{
    const std::string doc = "<xml>" + text + "</xml>";
    CQV_XmlReader reader;
    CQV_XmlAttribute root;
    CQV_XmlElementList list;
    CQV_XmlElement element;
    if (!reader.OpenMemory(doc.data(), static_cast<int>(doc.size())) || !reader.GetRootElement(root) ||
        !root.GetChildElements(list) || !list.GetElement(0, element))
        return false;
    return fn(element);
}
