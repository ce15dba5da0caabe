// TPipeWaechter: the timeout guard of a test that puts a pipe (FIFO) where a file is read - for
// test programs only. A read that opens the pipe waits for a writer; once the guard has waited
// nWartezeitMs it opens the pipe for writing and closes it again, every 50 ms until it is
// destroyed, so each such read ends (reading nothing) and the test can fail instead of hanging:
//
//     mkfifo(sDatei, 0600);
//     TPipeWaechter Waechter(sDatei);
//     ...                                  // the code under test reads sDatei
//     EXPECT_FALSE(Waechter.Gewartet()) << "the read waited at the pipe";
//
// Header only, like TTestProcess.h.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TPipeWaechter
{
public:
    explicit TPipeWaechter(std::string sPfad, int nWartezeitMs = 10000)
        : m_sPfad(std::move(sPfad)), m_Thread([this, nWartezeitMs] { Laufen(nWartezeitMs); })
    {
    }
    ~TPipeWaechter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bEnde = true;
        }
        m_cv.notify_one();
        m_Thread.join();
    }
    TPipeWaechter(const TPipeWaechter&) = delete;
    TPipeWaechter& operator=(const TPipeWaechter&) = delete;

    // A read waited at the pipe longer than the waiting time.
    bool Gewartet() const { return m_bGewartet; }

private:
    void Laufen(int nWartezeitMs)
    {
        std::unique_lock lock(m_mutex);
        auto tNaechster = std::chrono::milliseconds(nWartezeitMs);
        while (!m_cv.wait_for(lock, tNaechster, [this] { return m_bEnde; }))
        {
            // Only a pipe at the name; the open succeeds only while a reader has it open, and a
            // writer that ends at once ends that read.
            struct stat st{};
            if (::lstat(m_sPfad.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
            {
                tNaechster = std::chrono::milliseconds(50);
                continue;
            }
            const int fd = ::open(m_sPfad.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                m_bGewartet = true;
                ::close(fd);
            }
            tNaechster = std::chrono::milliseconds(50);
        }
    }

    std::string m_sPfad;
    std::atomic<bool> m_bGewartet{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bEnde = false;
    std::thread m_Thread;
};
