// TCharacterToolTip: the tool tip of the character table - for the cell under the mouse the code's
// name, its decimal and hexadecimal value and how to type it on the numeric keypad.
#pragma once

#include <QObject>
#include <QString>

namespace RbgPreviewX {

class TCtrlCharacterSet;

class TCharacterToolTip : public QObject
{
    Q_OBJECT
public:
    // Bound to the table; owned by it.
    explicit TCharacterToolTip(TCtrlCharacterSet* pTabelle);

    // The code's name: plain, or in its HTML form.
    static QString Name(int c, bool bHtml);
    static QString Text(int c);
    // Shows the tip of the cell at the table's point p; outside the cells none.
    void maybeTip(const QPoint& p);

protected:
    bool eventFilter(QObject* pObjekt, QEvent* e) override;

private:
    TCtrlCharacterSet* m_pTabelle;
};

} // namespace RbgPreviewX
