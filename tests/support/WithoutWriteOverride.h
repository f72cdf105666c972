#pragma once
// Takes the right to write anywhere from this thread while it lives (and from the
// threads it starts meanwhile), so that a superuser running the tests meets
// read-only folders as everybody else does.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mivora_test {

class WithoutWriteOverride {
public:
    WithoutWriteOverride()
    {
        m_Header.version = _LINUX_CAPABILITY_VERSION_3;
        m_Header.pid = 0;
        if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        reduced[0].effective &= ~(1u << CAP_FOWNER);
        m_bChanged = syscall(SYS_capset, &m_Header, reduced) == 0;
    }
    ~WithoutWriteOverride()
    {
        if (m_bChanged)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    WithoutWriteOverride(const WithoutWriteOverride&) = delete;
    WithoutWriteOverride& operator=(const WithoutWriteOverride&) = delete;

private:
    __user_cap_header_struct m_Header{};
    __user_cap_data_struct m_Saved[2]{};
    bool m_bChanged = false;
};

}  // namespace mivora_test
