/*
 * Answers the character table's tool-tip events: eventFilter catches them, maybeTip asks the table
 * for the cell, and Text and Name build the content.
 */
#include "TCharacterToolTip.h"

#include "QtText.h"
#include "TCtrlCharacterSet.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace RbgPreviewX {

TCharacterToolTip::TCharacterToolTip(TCtrlCharacterSet* pTabelle) : QObject(pTabelle), m_pTabelle(pTabelle)
{
    pTabelle->installEventFilter(this);
}

QString TCharacterToolTip::Name(int c, bool bHtml)
{
    static const char* const apSteuer[] = {"NAK", "SYN", "EIB", "CAN", "EM", "SIB", "ESC", "FS", "GS", "RS", "US", "SPC"};
    if (c == 0)
        return "NUL";
    // Codes 1 to 10 give "1." to "9." and "0."; 11 to 20 give the digits without the dot, so 20 is
    // "0".
    if (c <= 10)
        return QString::number(c % 10) + ".";
    if (c <= 20)
        return QString::number(c % 10);
    if (c <= 32)
        return apSteuer[c - 21];
    // Code 128 is the euro sign in the Windows ANSI code page but a control character in Unicode,
    // so its number cannot be used as a character reference.
    if (bHtml)
        return c == 128 ? QString("&euro;") : QString::asprintf("&#%i;", c);
    return WinQt::ZuQt(AnsiString(char(c)));
}

// Code 65 shows 65, 41 and "Alt+065".
QString TCharacterToolTip::Text(int c)
{
    // Shown over the character-set control: translated in its context.
    return QCoreApplication::translate("TCtrlCharacterSet",
                                       "<h2>%3</h2><table cellspacing=0 cellpadding=0><tr><th colspan=2><u>ANSI-Code</u></th></tr><tr><td>dec:</td>"
                                       "<td>%1</td></tr><tr><td>hex:</td><td>%2</td></tr></table><br><br><table cellspacing=0 cellpadding=0><tr>"
                                       "<th colspan=2><u>Keyboard (Num)</u></th></tr><tr><td>%4</td></tr></table>")
        .arg(QString::number(c), QString::asprintf("%02X", c), Name(c, true), c < 32 ? QString("-") : "Alt+0" + QString::number(c));
}

void TCharacterToolTip::maybeTip(const QPoint& p)
{
    // Passing the cell's rectangle makes Qt hide the tip once the mouse leaves that cell.
    const int c = m_pTabelle->ZelleAn(p);
    if (c < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(m_pTabelle->mapToGlobal(p), Text(c), m_pTabelle, m_pTabelle->Zellenrechteck(c));
}

bool TCharacterToolTip::eventFilter(QObject* pObjekt, QEvent* e)
{
    // Returning true keeps the handled event from the table's own processing.
    if (pObjekt != m_pTabelle || e->type() != QEvent::ToolTip)
        return false;
    maybeTip(static_cast<QHelpEvent*>(e)->pos());
    return true;
}

} // namespace RbgPreviewX
