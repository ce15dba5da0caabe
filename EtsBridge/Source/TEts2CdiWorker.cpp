// TEts2CdiWorker: one thread per request kind, running its jobs in order.
#include "TEts2CdiWorker.h"

#include "Messages.h"

#include <chrono>

namespace EtsBridge
{

// The thread enters Run() as soon as it is built; m_thread is declared last, so the mutex, queue
// and flags that Run() uses already exist.
TEts2CdiWorker::TEts2CdiWorker() : m_thread([this] { Run(); }) {}

TEts2CdiWorker::~TEts2CdiWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_jobs.clear();
    }
    m_cond.notify_all();
    // Wait for the running job while serving what other threads send to this one.
    for (;;)
    {
        MSG msg;
        // PeekMessage delivers messages sent from other threads as a side effect; PM_NOREMOVE
        // leaves the posted ones in the queue.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_cond.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_bEnded; }))
            break;
    }
    m_thread.join();
}

void TEts2CdiWorker::Post(std::function<void()> fnJob)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bStop)
            return;
        m_jobs.push_back(std::move(fnJob));
    }
    m_cond.notify_all();
}

bool TEts2CdiWorker::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRunning || !m_jobs.empty();
}

void TEts2CdiWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_cond.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
        if (m_bStop)
            break;
        std::function<void()> fnJob = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_bRunning = true;
        // The job runs unlocked, so Post() and IsBusy() do not block meanwhile and a job may
        // itself post another.
        lock.unlock();
        try
        {
            fnJob();
        }
        catch (...)
        {
        }
        lock.lock();
        m_bRunning = false;
        m_cond.notify_all();
    }
    // Set under the lock once no further job can start; the destructor polls for it before it
    // joins.
    m_bEnded = true;
    m_cond.notify_all();
}

} // namespace EtsBridge
