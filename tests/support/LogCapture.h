/*
 * Swaps spdlog's default logger for one writing into a string stream and puts the previous one
 * back on destruction, so nested captures must end innermost first.
 */
#pragma once
// Catches what the process log says while it lives.

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

class QV_TestLogCapture {
public:
    QV_TestLogCapture()
        : m_Old(spdlog::default_logger()),
          m_Logger(std::make_shared<spdlog::logger>("test-log",
                                                    std::make_shared<spdlog::sinks::ostream_sink_mt>(m_Text)))
    {
        spdlog::set_default_logger(m_Logger);
    }
    ~QV_TestLogCapture() { spdlog::set_default_logger(m_Old); }
    QV_TestLogCapture(const QV_TestLogCapture&) = delete;
    QV_TestLogCapture& operator=(const QV_TestLogCapture&) = delete;
    std::string Text() const { return m_Text.str(); }

private:
    // Declared before m_Logger, whose sink keeps a reference to this stream.
    std::ostringstream m_Text;
    // Shared ownership keeps the replaced logger alive until it is restored.
    std::shared_ptr<spdlog::logger> m_Old;
    std::shared_ptr<spdlog::logger> m_Logger;
};
