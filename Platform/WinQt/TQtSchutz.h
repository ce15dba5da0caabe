// TQtSchutz: the guard at every edge where Qt calls the system's code - a slot, an event handler or
// filter, a model's or a delegate's call, a timer, a queued call. Qt's code is not built to carry an
// exception (below it a C event loop ends the process at one): what the call lets out goes to the
// application's handler (ApplicationException.h) and the guard returns as after a normal end; a call
// with a result answers the stand-in given.
//
//   connect(pKnopf, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] { Modell.Klick(); }));
//   connect(pBaum, &QTreeView::customContextMenuRequested, this, WinQt::Geschuetzt(this, &T::Menue));
//   bool eventFilter(QObject* p, QEvent* e) override { return WinQt::Schuetzen([&] { ...; }, false); }
//
// Header only: the preview's plug-in uses it without the WinQt library.
#pragma once

#include "ApplicationException.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace WinQt {

// Runs fn under the guard.
template <class TFn>
void Schuetzen(TFn&& fn) noexcept
{
    try
    {
        std::forward<TFn>(fn)();
    }
    catch (...)
    {
        HandleApplicationException(std::current_exception());
    }
}

// Runs fn under the guard; its result, or Ersatz when it let an exception out.
template <class TFn>
std::invoke_result_t<TFn&> Schuetzen(TFn&& fn, std::invoke_result_t<TFn&> Ersatz) noexcept
{
    try
    {
        return fn();
    }
    catch (...)
    {
        HandleApplicationException(std::current_exception());
    }
    return Ersatz;
}

// A slot (or a timer's or a queued call's functor) that runs fn under the guard: it takes the
// arguments fn takes, so Qt hands it as many of a signal's arguments as fn wants.
template <class TFn>
auto Geschuetzt(TFn fn)
{
    return [fn = std::move(fn)](auto&&... aArg) mutable
               -> decltype(void(std::declval<TFn&>()(std::forward<decltype(aArg)>(aArg)...))) {
        Schuetzen([&] { fn(std::forward<decltype(aArg)>(aArg)...); });
    };
}

// A member function of p as a slot under the guard.
template <class TObjekt, class TKlasse, class TErgebnis, class... TArg>
auto Geschuetzt(TObjekt* p, TErgebnis (TKlasse::*pfn)(TArg...))
{
    return [p, pfn](TArg... aArg) { Schuetzen([&] { (p->*pfn)(std::forward<TArg>(aArg)...); }); };
}

} // namespace WinQt
