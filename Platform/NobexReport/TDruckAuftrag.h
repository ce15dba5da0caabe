// TDruckAuftrag: the print of a formatted text as the model of the print dialog (the custom request
// "TPrintDialog"): a face shows the system's print dialog on a printer of its own and, when the user
// prints, hands that printer to Drucke (on Linux the printers of the print system, a PDF file among
// them). A face without windows prints nothing unless its play step prints into a PDF file
// (DruckeInDatei). The page keeps one inch on the left and half an inch on the other sides; the job
// title names the print job (and a PDF's title). GUI thread only.
#pragma once

#include "MessageBox.h"
#include "TTextDruck.h"
#include "TUserDialog.h"

class QPagedPaintDevice;

namespace NobexReport {

class TDruckAuftrag : public TUserDialogModel
{
public:
    static constexpr const char* pszDialogName = "TPrintDialog";

    TDruckAuftrag(std::vector<TTextLauf> lstLaeufe, AnsiString sTitel);

    const AnsiString& Titel() const { return m_sTitel; }
    // Prints on the device the user chose; the device's page size stands, the margins are set.
    void Drucke(QPagedPaintDevice& Drucker);
    // Prints into a PDF file (A4), the print dialog's file printer; false when it cannot be written.
    bool DruckeInDatei(const TSystemPathArg& sDatei);
    bool Gedruckt() const { return m_bGedruckt; }

protected:
    // OK alone prints nothing: the printer is the face's.
    int OkHandler() override { return IDOK; }

private:
    std::vector<TTextLauf> m_lstLaeufe;
    AnsiString m_sTitel;
    bool m_bGedruckt = false;
};

} // namespace NobexReport
