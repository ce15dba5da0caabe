// TAmEnde: runs an action when its scope ends, at the normal end and when an exception leaves the
// scope alike - for the closing steps of a handler that must run whatever the handler's work did
// (a message that ends what an earlier one began, a timer started again).
//
//     SendMessage(h, WM_BEGIN, 0, 0);
//     TAmEnde Ende([&] { SendMessage(h, WM_END, 0, 0); });
//     ...work that may throw...
//
// The action runs in a destructor: it must not throw. Header only.
#pragma once

#include <functional>
#include <utility>

class TAmEnde
{
public:
    explicit TAmEnde(std::function<void()> fn) : m_fn(std::move(fn)) {}
    ~TAmEnde()
    {
        if (m_fn)
            m_fn();
    }
    TAmEnde(const TAmEnde&) = delete;
    TAmEnde& operator=(const TAmEnde&) = delete;

private:
    std::function<void()> m_fn;
};
