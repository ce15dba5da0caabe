// TFormMainFenster: the main window on Qt - the MDI frame where the project windows go, the main
// menu and the tool bars built from the data module's actions, and the status bar drawn from the
// core's model. The window's logic is the core's (TFormMainKav): this class shows it.
//
// Keeping in step: the actions' captions, hints, short cuts, enabled, visible and checked states
// and the core's window state (visible, minimised, maximised) are taken over after every run of the
// message loop and when a menu opens; triggering a menu item or tool button runs its action's
// handler. Closing the window by its frame sends WM_CLOSE to the core, which ends the editing.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class AnsiString;

namespace KavConfig {
class TDMKav;
class TFormMainKav;
}

namespace KavFenster {

class TStatusBarAnsicht;

class TFormMainFenster : public QMainWindow
{
public:
    TFormMainFenster(KavConfig::TFormMainKav& Main, KavConfig::TDMKav& DM);
    ~TFormMainFenster() override;

    KavConfig::TFormMainKav& Main() const { return m_Main; }
    QMdiArea* MdiArea() const { return m_pMdi; }
    // Puts a project window into the MDI area and shows it.
    QMdiSubWindow* AddProjektFenster(QWidget* pFenster);
    // The Qt action of a data-module action; null for an unknown name.
    QAction* Aktion(const std::string& sName) const;
    QMenu* Menue(const std::string& sName) const;
    QToolBar* ToolBar(const std::string& sName) const;
    TStatusBarAnsicht* StatusBarAnsicht() const { return m_pStatus; }

    // Takes over the actions' and the window's state from the core.
    void Abgleichen();
    // Grabs the window as it is shown now into a PNG file; false when it cannot be written.
    bool Screenshot(const QString& sDatei);

    // "Ctrl+P", "Strg+H", "Umsch+Entf" ... as a key sequence (German key names as the texts give them).
    static QKeySequence ShortCut(const AnsiString& sText);

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void BaueMenues();
    QAction* NeueAktion(const char* sName);

    KavConfig::TFormMainKav& m_Main;
    KavConfig::TDMKav& m_DM;
    QMdiArea* m_pMdi = nullptr;
    TStatusBarAnsicht* m_pStatus = nullptr;
    std::map<std::string, QAction*> m_Aktionen;
    std::map<std::string, QMenu*> m_Menues;
    std::map<std::string, QToolBar*> m_ToolBars;
};

} // namespace KavFenster
