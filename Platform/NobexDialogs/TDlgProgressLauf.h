// TDlgProgressLauf: the plain progress dialog for the span of one operation - started when it is
// made, closed when it goes, also when the operation leaves by an exception.
//
// A start that the dialog library refuses (another progress dialog of either kind is open) leaves
// the operation without a dialog: its steps move nothing and its end closes nothing, so the open
// dialog stays as its owner left it.
#pragma once

#include "NobexDialogs.h"

class TDlgProgressLauf
{
public:
    // Starts the dialog with the record when bAn is true; without bAn the operation shows none.
    explicit TDlgProgressLauf(const RecDlgProgress& rec, bool bAn = true) : m_bEigen(bAn && _StartDlgProgress(rec)) {}
    ~TDlgProgressLauf()
    {
        if (m_bEigen)
            _StopDlgProgress();
    }
    TDlgProgressLauf(const TDlgProgressLauf&) = delete;
    TDlgProgressLauf& operator=(const TDlgProgressLauf&) = delete;

    // True when the dialog was started here and is this operation's own.
    bool Eigen() const { return m_bEigen; }
    // Moves the own dialog's bar and shows the record's texts; nothing without an own dialog.
    void Setze(int nPosition, const RecDlgProgress& rec) const
    {
        if (m_bEigen)
            _SetDlgProgress(rec, nPosition);
    }

private:
    bool m_bEigen;
};
