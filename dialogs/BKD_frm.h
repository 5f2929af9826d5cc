#pragma once
// The database form as a window. Long operations show it as the progress window: a caption
// and one line of text while the work blocks the user-interface thread. The list chooser
// reshapes the same form; its list, search box and buttons are components of this form and
// stay hidden while it is the progress window.
#include "base/Interaction.h"
#include "dialogs/ChooserList.h"

#include <QDialog>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;

class TBKD_frm : public QDialog {
    Q_OBJECT

public:
    // list is the chooser's list, which the form takes as its child Zoznam_V. owner is the main
    // window: the form is centred on it and it is repainted after the progress window opens or
    // closes.
    explicit TBKD_frm(ChooserList* list, QWidget* owner = nullptr);

    // show true opens the progress window with the caption and the text, or only changes
    // them when it is already open; show false closes it and ignores the texts. Either way
    // the form and the owner are repainted before this returns.
    void Hlaska(bool show, const QString& caption = QString(), const QString& text = QString());

    // The progress window as Interaction sees it.
    void progressShow(const QString& caption, const QString& text) { Hlaska(true, caption, text); }
    // A new text for the open window, repainted at once; a closed window stays closed.
    void progressText(const QString& text);
    void progressHide() { Hlaska(false); }

    // The list chooser: shows the entries modally with the requested one focused and selected.
    // The identifier of the entry confirmed with OK (never 0), or nothing after Storno. The list
    // is emptied and the form hidden before this returns.
    std::optional<int32_t> choose(const ChooserRequest& request);

    // Who shows the search's "Koniec hľadania" (set by the start-up); a plain message box when
    // none is set.
    void setInteraction(Interaction* ui) { ui_ = ui; }

    // The chooser's handlers.
    void OKClick();
    void StotnoClick();
    void FINDBUTONClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

    // The components of the form.
    QLabel* Text;          // the progress text, at the top left
    QTreeView* Zoznam_V;   // the chooser's list, filling the form above the panel
    QFrame* Panel;         // the bottom panel of the chooser
    QLineEdit* FINDTEXT;
    QToolButton* FINDBUTON;
    QPushButton* OK;
    QPushButton* Stotno;
    ChooserList* zoznam_;  // the chooser's entries, one flat level; its view is Zoznam_V

private:
    void showProgressFace();
    void showChooserFace(const QString& caption);
    void waitUntilExposed();
    void repaintNow();

    Interaction* ui_ = nullptr;
};
