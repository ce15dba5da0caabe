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
// For a write (TWartender::Schreiber) the guard opens the pipe for reading instead and takes what a
// waiting writer sends until it closes: the write ends, and Gewartet tells that bytes came.
//
// Header only, like TTestProcess.h.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TPipeWaechter
{
public:
    // Who would wait at the pipe: a reader of the file (the guard writes) or a writer (it reads).
    enum class TWartender
    {
        Leser,
        Schreiber,
    };

    explicit TPipeWaechter(std::string sPfad, int nWartezeitMs = 10000, TWartender eWartender = TWartender::Leser)
        : m_sPfad(std::move(sPfad)), m_eWartender(eWartender), m_Thread([this, nWartezeitMs] { Laufen(nWartezeitMs); })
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
            if (m_eWartender == TWartender::Schreiber)
                Lesen();
            else if (const int fd = ::open(m_sPfad.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
            {
                m_bGewartet = true;
                ::close(fd);
            }
            tNaechster = std::chrono::milliseconds(50);
        }
    }

    // Takes what a writer sends until it closes, for at most 2 s; a pipe without writer reads its
    // end at once.
    void Lesen()
    {
        const int fd = ::open(m_sPfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        char aPuffer[4096];
        for (int i = 0; i < 200; ++i)
        {
            const ssize_t n = ::read(fd, aPuffer, sizeof aPuffer);
            if (n > 0)
                m_bGewartet = true;
            else if (n == 0 || errno != EAGAIN)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
    }

    std::string m_sPfad;
    TWartender m_eWartender;
    std::atomic<bool> m_bGewartet{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bEnde = false;
    std::thread m_Thread;
};
