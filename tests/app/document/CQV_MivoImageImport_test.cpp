/*
 * Checks that importing pictures keeps the terminal quiet, reports failures through the log and
 * picks a decoder by file content. For each picture the first test redirects the process's output
 * to a file, while a replacement default logger gathers what the readers report. Both are
 * process-wide, so they have to be put back before other tests run. Sample files come partly from
 * the source tree and partly from a temporary folder filled by the test.
 */
#include "app/document/CQV_MivoImageImport_p.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "tests/support/TestPaths.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/CQV_ImageTiff.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace {

// Keeps every log line, so a test sees what the readers reported.
class KeepingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::string m_Text;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        // Only the message itself is kept, without level or time. The base class holds its mutex
        // during this call, so appending needs no lock.
        m_Text.append(msg.payload.data(), msg.payload.size());
        m_Text += '\n';
    }
    void flush_() override {}
};

// Sends file descriptors 1 and 2 to a file while it lives; Text() is what was written.
class CapturedOutput {
public:
    // Working on descriptors also catches what C libraries print, which swapping the buffer of
    // std::cout would miss.
    CapturedOutput()
    {
        char name[] = "/tmp/mivora-output-XXXXXX";
        m_Fd = mkstemp(name);
        m_Name = name;
        // Text buffered earlier is pushed out first, or it would land in the file and count as
        // output of the import.
        std::fflush(stdout);
        std::fflush(stderr);
        // Copies of the real outputs are taken before dup2 replaces them, as they are the only way
        // back.
        m_Out = dup(1);
        m_Err = dup(2);
        dup2(m_Fd, 1);
        dup2(m_Fd, 2);
    }
    std::string Text()
    {
        // Reading ends the capture: restoring flushes the last buffered text into the file, and
        // later test messages reach the terminal again.
        Restore();
        std::ifstream in(m_Name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~CapturedOutput()
    {
        Restore();
        close(m_Fd);
        unlink(m_Name.c_str());
    }

private:
    void Restore()
    {
        // A negative value marks the outputs as already restored, so the destructor can call this
        // again after Text().
        if (m_Out < 0)
            return;
        // The flush must come while 1 and 2 still lead to the file, otherwise buffered text would
        // escape to the terminal unseen by the test.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_Out, 1);
        dup2(m_Err, 2);
        close(m_Out);
        close(m_Err);
        m_Out = m_Err = -1;
    }
    int m_Fd = -1, m_Out = -1, m_Err = -1;
    std::string m_Name;
};

std::string Fixture(const char* relative)
{
    return std::string(MIVORA_SOURCE_DIR) + "/tests/toolkit/graphics/data/" + relative;
}

} // namespace

// Regression: the BMP reader printed "BMP_READ: Fatal error!" to standard output, and
// every picture was tried as JPEG first, so libjpeg printed "Not a JPEG file" to
// standard error for each PNG, BMP, GIF or TIFF import.
TEST(CQV_MivoImageImport, ImportsWriteNothingToTheTerminal)
{
    char pattern[] = "/tmp/mivora-quiet-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const uint8_t rgb[4 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    const std::string bmp = dir + "/ours.bmp", tif = dir + "/ours.tif";
    ASSERT_TRUE(QV_WriteBmpFile(2, 2, 24, rgb, CQV_Path(bmp)));
    ASSERT_TRUE(QV_WriteTiffFile(2, 2, 24, 72, rgb, CQV_Path(tif)));
    const auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned.
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    // Only the first letter matches the "BM" a BMP starts with. With 80 bytes the file is refused
    // for its content and not for being too short.
    std::string notBmp = "BX";
    notBmp.resize(80, '\0');
    std::string cutBmp;
    {
        std::ifstream in(bmp, std::ios::binary);
        cutBmp.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A common BMP opens with 54 bytes of headers, so a cut at 30 falls inside them and no
        // pixel data is left.
        cutBmp.resize(30);
    }
    struct Case {
        const char* name;
        std::string path;
        bool loads;
    };
    // The cut JPEG and TIFF contain zero bytes, so their lengths, 10 and 8, are given explicitly;
    // a plain C string would stop at the first zero.
    const Case cases[] = {
        {"PNG", Fixture("grey.png"), true},
        {"palette PNG", Fixture("palette.png"), true},
        {"JPEG", Fixture("pictures/dpcm.jpg"), true},
        {"CMYK JPEG", Fixture("pictures/cmyk_adobe.jpg"), true},
        {"GIF", Fixture("pictures/small.gif"), true},
        {"TIFF", tif, true},
        {"BMP", bmp, true},
        {"cut-short PNG", Fixture("truncated.png"), false},
        {"cut-short BMP", write("cut.bmp", cutBmp), false},
        {"not a BMP at all", write("other.bmp", notBmp), false},
        {"cut-short JPEG", write("cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)), false},
        {"cut-short TIFF", write("cut.tif", std::string("II*\0\x08\0\0\0", 8)), false},
        {"text", write("notes.png", "just some text\n"), false},
    };
    auto sink = std::make_shared<KeepingSink>();
    // The old logger is kept to be put back after the loop. The loop uses EXPECT and not ASSERT,
    // so a failing case cannot skip that step.
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("picture-test", sink));
    for (const Case& c : cases) {
        CapturedOutput output;
        CQV_Image image;
        const bool loaded = mivo_import::LoadImage32(CQV_Path(c.path.c_str()), image);
        // Text() runs before the comparison is reported, so a failure message goes to the real
        // terminal and not into the capture.
        EXPECT_EQ(output.Text(), "") << c.name;
        EXPECT_EQ(loaded, c.loads) << c.name;
    }
    spdlog::set_default_logger(previous);
    // The failures are in the log instead.
    EXPECT_NE(sink->m_Text.find("BMP_READ"), std::string::npos) << sink->m_Text;
    // The libjpeg message must be absent here too, which shows it was not merely moved from the
    // terminal to the log.
    EXPECT_EQ(sink->m_Text.find("Not a JPEG file"), std::string::npos) << sink->m_Text;
    std::filesystem::remove_all(dir);
}

// A decoder is chosen by what the file starts with, whatever its name says.
TEST(CQV_MivoImageImport, KindComesFromTheFirstBytes)
{
    char pattern[] = "/tmp/mivora-kind-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const uint8_t rgb[4 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    const std::string tifNamedJpg = dir + "/really-a-tiff.jpg";
    ASSERT_TRUE(QV_WriteTiffFile(2, 2, 24, 72, rgb, CQV_Path(tifNamedJpg)));
    std::unique_ptr<CQV_MediaImporter> importer = mivo_import::FindImporter(CQV_Path(tifNamedJpg.c_str()));
    ASSERT_NE(importer, nullptr);
    // The cast gives null for any other kind of importer, so this proves that the content won over
    // the .jpg ending.
    EXPECT_NE(dynamic_cast<CQV_MediaImporterTiff*>(importer.get()), nullptr);
    std::filesystem::remove_all(dir);
}
