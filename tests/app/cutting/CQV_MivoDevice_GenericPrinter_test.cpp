/*
 * Checks two printer transports where nothing can be sent: a parallel port that accepts calls
 * without delivering a byte, and a print queue that has no spool file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

TEST(ParallelPort, AcceptsBytesButNeverOpensAndSaysWhy)
{
    mivora_test::TempDir dir;
    CQV_LogFile log;
    const std::string path = dir.path + "/lpt.log";
    ASSERT_TRUE(log.Open(CQV_Path(path.c_str()), true));
    CQV_MivoDevice_GenericLptIO lpt(nullptr);
    lpt.SetLog(&log);
    EXPECT_TRUE(lpt.Open(0, 0, ""));
    QV_SERIAL_SETTINGS settings;
    settings.nBaudRate = 9600;
    EXPECT_FALSE(lpt.OpenPort(&settings));
    EXPECT_EQ(lpt.GetSerialSettings().nBaudRate, 9600);
    // Starts at 5 so that the 0 expected below can only have been stored by Write, which reports
    // success while counting no bytes as sent.
    size_t n = 5;
    EXPECT_TRUE(lpt.Write("IN;", 3, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(lpt.Read(nullptr, 0, &n));
    EXPECT_TRUE(lpt.Close());
    // The file is read while `log` is still open, so the message must have reached it by now.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Cutter not found: this system cannot send to a parallel port"), std::string::npos) << text;
}

TEST(PrinterQueue, WithoutASpoolFileThereIsNothingToPrint)
{
    CQV_MivoDevice_GenericPrinterRaw queue(nullptr);
    EXPECT_FALSE(queue.Print());
    EXPECT_EQ(queue.GetLastError(), "There is no printer job to print.");
    EXPECT_TRUE(queue.Close());
}

} // namespace
