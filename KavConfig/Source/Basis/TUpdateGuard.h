// TUpdateGuard: keeps tree nodes, list items, a grid or project windows' trees between BeginUpdate
// and EndUpdate for one scope, so that the update also ends on an early return or an exception.
//
// Over a TTreeNodes, TListView or TDrawGridSE it calls BeginUpdate/EndUpdate; over project windows
// (TFormVerw) their TreeBeginUpdate/TreeEndUpdate. Over several objects the updates begin and end in
// the order given. A null object is skipped.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace KavConfig {

template <class T>
class TUpdateGuard
{
public:
    explicit TUpdateGuard(T& r) : TUpdateGuard(std::vector<T*>{&r}) {}
    explicit TUpdateGuard(T* p) : TUpdateGuard(std::vector<T*>{p}) {}
    explicit TUpdateGuard(std::vector<T*> lst) : m_lst(std::move(lst))
    {
        // An update that fails to begin ends those begun before it.
        try
        {
            for (; m_nBegonnen < m_lst.size(); ++m_nBegonnen)
                if (m_lst[m_nBegonnen])
                    Begin(*m_lst[m_nBegonnen]);
        }
        catch (...)
        {
            Ende();
            throw;
        }
    }
    ~TUpdateGuard() { Ende(); }
    TUpdateGuard(const TUpdateGuard&) = delete;
    TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
    static void Begin(T& t)
    {
        if constexpr (requires { t.TreeBeginUpdate(); })
            t.TreeBeginUpdate();
        else
            t.BeginUpdate();
    }
    static void End(T& t)
    {
        if constexpr (requires { t.TreeEndUpdate(); })
            t.TreeEndUpdate();
        else
            t.EndUpdate();
    }
    void Ende()
    {
        for (std::size_t i = 0; i < m_nBegonnen; ++i)
            if (m_lst[i])
                End(*m_lst[i]);
        m_nBegonnen = 0;
    }

    std::vector<T*> m_lst;
    std::size_t m_nBegonnen = 0;
};

} // namespace KavConfig
