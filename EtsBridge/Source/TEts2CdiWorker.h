// TEts2CdiWorker: the worker thread of one request kind of ETS2 - runs its requests one after the other.
//
// The link owns one worker per request kind, made on the first request of that kind. Post() queues a
// job and returns at once; the worker thread runs the jobs in the order they came, so a new request of
// a kind waits for the previous one. Destruction drops jobs that have not started and waits for the
// running one; meanwhile the destroying thread keeps serving messages sent to it, so a job that waits
// for that thread (a handler handing its work to the GUI thread) can finish.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace EtsBridge
{

class TEts2CdiWorker
{
public:
    TEts2CdiWorker();
    ~TEts2CdiWorker();
    TEts2CdiWorker(const TEts2CdiWorker&) = delete;
    TEts2CdiWorker& operator=(const TEts2CdiWorker&) = delete;

    // Any thread. The job must not throw; what it throws is dropped.
    void Post(std::function<void()> fnJob);
    // True while a job runs or waits.
    bool IsBusy() const;

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_jobs;
    bool m_bRunning = false;   // a job is being run
    bool m_bStop = false;
    bool m_bEnded = false;     // the thread left its loop
    std::thread m_thread;
};

} // namespace EtsBridge
