// TTestDateiGrenze: a full disk for a test, without privileges - for test programs only. While it
// lives, this process may write no file past nBytes (RLIMIT_FSIZE): a write beyond fails with EFBIG
// instead of raising SIGXFSZ. The limit is the process's, so the test makes no file of its own
// meanwhile.
//
//     {
//         TTestDateiGrenze Grenze(0);   // no byte may be written
//         ASSERT_TRUE(Grenze.Gesetzt());
//         ...the write that must be refused...
//     }
//
// Header only, like TScriptedDialogsGTest.h.
#pragma once

#include <csignal>

#include <sys/resource.h>

class TTestDateiGrenze
{
public:
    explicit TTestDateiGrenze(rlim_t nBytes) : m_pAlterHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Alt);
        rlimit neu = m_Alt;
        neu.rlim_cur = nBytes;
        m_bGesetzt = ::setrlimit(RLIMIT_FSIZE, &neu) == 0;
    }
    ~TTestDateiGrenze()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Alt);
        std::signal(SIGXFSZ, m_pAlterHandler);
    }
    TTestDateiGrenze(const TTestDateiGrenze&) = delete;
    TTestDateiGrenze& operator=(const TTestDateiGrenze&) = delete;
    bool Gesetzt() const { return m_bGesetzt; }

private:
    rlimit m_Alt{};
    void (*m_pAlterHandler)(int);
    bool m_bGesetzt = false;
};
