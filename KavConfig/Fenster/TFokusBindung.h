// TFokusBindung: the one binding between a model's focus flag and a control's keyboard focus, used by
// the tree and list bindings and by every face with a focus flag of its own.
//
// Model to view (Zeigen): a flag that is set gives the control the focus. View to model: the
// control's focus goes into the flag (fnSetzen) as it comes and goes; a box over the dialog or a menu
// takes it only for a while and leaves the flag as it is.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace KavFenster {

class TFokusBindung : public QObject
{
public:
    TFokusBindung(QWidget& View, std::function<void(bool)> fnSetzen);

    void Zeigen(bool bFocused);

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    QWidget& m_View;
    std::function<void(bool)> m_fnSetzen;
};

} // namespace KavFenster
