// TFormMainFenster: the main window on Qt - the MDI frame where the project windows go, the main
// menu and the tool bars built from the data module's actions, and the status bar drawn from the
// core's model. The window's logic is the core's (TFormMainKav): this class shows it.
//
// Keeping in step: the actions' captions, hints, short cuts, enabled, visible and checked states
// and the core's window state (visible, minimised, maximised) are taken over after every run of the
// message loop and when a menu opens; triggering a menu item or tool button runs its action's
// handler. Closing the window by its frame sends WM_CLOSE to the core, which ends the editing. The
// window opens at the core's bounds (read from the settings) and hands every move and resize in the
// normal state back to them. Before a command runs, every project window's open grid editor hands
// its value to its grid.
//
// Project windows: the window makes the core's further project windows (TFormMainKav::FensterErzeugen)
// in its MDI area and destroys them for the core's reset; the MDI area owns them. Activating a
// sub-window runs its data side's activate handler, which makes it the current project window.
// Closing a sub-window destroys it (its data side leaves the core's list), but window 0, which is
// minimised. The hidden menu item "test" is an action of the window with its short cut alone, as is
// every data-module action with a short cut that no menu or tool bar carries.
//
// Window arrangement: cascading, tiling side by side (vertical) or stacked (horizontal) in the area
// above the icons of the minimised windows, and arranging those icons along the bottom. Minimising
// the window hides the project windows' floating quick-help windows; restoring sends WM_QUERYOPEN
// to the core, which shows them again (the window stays minimised when it answers 0). The
// application's activation and deactivation reach the core as WM_ACTIVATEAPP.
#pragma once

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTableView;
class QToolBar;
class AnsiString;

namespace KavConfig {
class TDMKav;
class TFormMainKav;
}

namespace KavFenster {

class TFormVerwFenster;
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
    // A new project window in the MDI area at its stored placement (bMitHost: the main window is its
    // host window; every window but the one of the start).
    TFormVerwFenster* NeuesProjektFenster(bool bMitHost);
    // The hidden item "test" (Ctrl+F5): in no menu, its short cut works on the window.
    QAction* TestAktion() const { return m_pTest; }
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
    void changeEvent(QEvent* pEvent) override;
    // The user's moves and resizes reach the core's bounds.
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    // Closing a project sub-window: window 0 is minimised instead.
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override;

private:
    void BaueMenues();
    void GeometrieMelden();
    QAction* NeueAktion(const char* sName);
    // Runs a command of the core; an exception is shown; then the window follows the core's state.
    // Nothing leaves it.
    void Ausfuehren(const std::function<void()>& fnBefehl) noexcept;
    // The bodies of eventFilter and changeEvent, under the guard there.
    bool SubFensterEreignis(QObject* pObjekt, QEvent* pEvent);
    void ZustandGeaendert(QEvent* pEvent);
    void ProjektFensterAktiviert(QMdiSubWindow* pSub);
    // The shown sub-windows in the order they were made: the minimised ones, or the others.
    std::vector<QMdiSubWindow*> SubFenster(bool bMinimiert) const;
    // Arranges the icons; answers the height of their strip at the bottom (0 without).
    int SymboleAnordnen();
    void Kacheln(bool bNebeneinander);
    static TFormVerwFenster* ProjektFensterVon(QMdiSubWindow* pSub);

    KavConfig::TFormMainKav& m_Main;
    KavConfig::TDMKav& m_DM;
    QMdiArea* m_pMdi = nullptr;
    TStatusBarAnsicht* m_pStatus = nullptr;
    std::map<std::string, QAction*> m_Aktionen;
    std::map<std::string, QMenu*> m_Menues;
    std::map<std::string, QToolBar*> m_ToolBars;
    QAction* m_pTest = nullptr;
    QTableView* m_pSchwebend = nullptr;   // the floating property grid, made on first use
    // The sub-window whose project window was activated last.
    QPointer<QMdiSubWindow> m_pAktiv;
    bool m_bGeometrieMelden = false;   // from the stored bounds on
    bool m_bAnwendungAktiv = QGuiApplication::applicationState() == Qt::ApplicationActive;
    bool m_bZustandVomKern = false;   // while Abgleichen gives the window the core's state
};

} // namespace KavFenster
