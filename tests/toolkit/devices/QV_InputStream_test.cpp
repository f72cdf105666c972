/*
 * Drives an input stream through a table of callbacks that read from a string in memory. The read,
 * end and release callbacks fetch their source from the stream, so the position carries over from
 * call to call, and freeing the stream deletes the source.
 */
#include "toolkit/devices/QV_InputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A stream over a string that counts how often it was released.
struct TextSource {
    std::string text;
    size_t pos = 0;
    // Points to a counter in the test, because TextRelease deletes the source and a count inside
    // it would be gone.
    int* releases = nullptr;
};

size_t TextRead(QV_InputStream* s, void* buffer, size_t length)
{
    auto* src = static_cast<TextSource*>(QV_InputStreamGetData(s));
    const size_t n = std::min(length, src->text.size() - src->pos);
    memcpy(buffer, src->text.data() + src->pos, n);
    src->pos += n;
    return n;
}
bool TextAtEnd(QV_InputStream* s)
{
    auto* src = static_cast<TextSource*>(QV_InputStreamGetData(s));
    return src->pos >= src->text.size();
}
bool TextHasError(QV_InputStream*) { return false; }
bool TextClose(QV_InputStream*) { return true; }
void TextRelease(QV_InputStream* s)
{
    auto* src = static_cast<TextSource*>(QV_InputStreamGetData(s));
    ++*src->releases;
    delete src;
}
const QV_INPUT_STREAM_OPS kTextOps = {TextRead, TextAtEnd, TextHasError, TextClose, TextRelease};

TEST(InputStream, ReaderPullsBlocksUntilTheEnd)
{
    int releases = 0;
    auto* src = new TextSource{"abcdefg", 0, &releases};
    QV_InputStream* s = QV_InputStreamNew(&kTextOps, src);
    ASSERT_NE(s, nullptr);
    std::string got;
    char block[3];
    // Seven characters in blocks of three arrive as 3, 3 and 1. The limit of ten rounds stops a
    // stream that never reports its end.
    for (int i = 0; i < 10 && !QV_InputStreamAtEnd(s); ++i) {
        const size_t n = QV_InputStreamRead(s, block, sizeof block);
        ASSERT_FALSE(QV_InputStreamHasError(s));
        got.append(block, n);
    }
    EXPECT_EQ(got, "abcdefg");
    EXPECT_EQ(QV_InputStreamRead(s, block, 0), 0u);
    QV_InputStreamFree(s);
    EXPECT_EQ(releases, 1);
}

TEST(InputStream, NullDataIsAValidRecord)
{
    QV_InputStream* s = QV_InputStreamNew(&kTextOps, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(QV_InputStreamGetData(s), nullptr);
    // QV_InputStreamFree would run TextRelease, which dereferences the data pointer, null here.
    free(s);
}

}  // namespace
