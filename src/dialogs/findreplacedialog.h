#pragma once

#include "edit/cellmatcher.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kanaleya {

// The modeless Find ("Найти") or Replace ("Заменить") dialog. It only holds what the user typed and chose
// and reports its commands; the owner runs them with parameters(). Its texts and options live as long as
// the dialog and are not saved. Enter runs Find Next, Escape and "Отмена" close it. A regular expression
// that does not compile is explained under its field and disables the commands; a replace text that names
// a missing group disables Replace and Replace All.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Find, Replace };

    explicit FindReplaceDialog(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    FindParameters parameters() const;
    // Shows the dialog or brings it forward, with the find text selected for typing over.
    void present();

Q_SIGNALS:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();
    // The dialog was shown or closed by the program or the user (not by the window system minimising).
    void shown();
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void validate();

    Kind m_kind;
    QLineEdit *m_findText = nullptr;
    QLineEdit *m_replaceText = nullptr;
    QLabel *m_findProblem = nullptr;
    QLabel *m_replaceProblem = nullptr;
    QCheckBox *m_wholeCell = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_regularExpression = nullptr;
    QRadioButton *m_up = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAll = nullptr;
};

} // namespace kanaleya
