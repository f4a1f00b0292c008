#include "tfrmmain.h"

#include "dialogs/filterbuilderdialog.h"
#include "dialogs/findreplacedialog.h"
#include "dialogs/listpropertiesdialog.h"
#include "dialogs/tfrmabout.h"
#include "edit/filterediting.h"
#include "filenamepanel.h"
#include "filterpanel.h"
#include "gridview.h"
#include "iconresources.h"
#include "navigatorbar.h"
#include "popupmenu.h"
#include "state/widgetformstate.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Long enough to read the status bar's hint after an import, in milliseconds.
constexpr int notKeptHintTime = 15000;

} // namespace

TfrmMain::TfrmMain(
    Prompts &prompts, const QString &settingsFile, const QString &channelsFile, QWidget *parent)
    : QMainWindow(parent)
    , m_settingsFile(settingsFile)
    , m_session(prompts)
    , m_commands(m_session, prompts)
{
    initIconResources();
    // Nothing the set-up does is an edit of the list.
    m_session.history().setFInternalChange(true);
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"Каналея, вер. "_s + QString::fromLatin1(appVersion));
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new GridView(m_session, central);
    m_grid->setObjectName(u"GridView"_s);
    auto *navigator = new NavigatorBar(central);
    m_grid->setNavigator(navigator);
    m_filterPanel = new FilterPanel(m_session.table(), central);
    layout->addWidget(m_grid);
    layout->addWidget(m_filterPanel);
    layout->addWidget(navigator);
    connect(m_filterPanel, &FilterPanel::activeToggled, this,
        [this](bool active) { m_session.table().setFilterActive(active); });
    connect(m_filterPanel, &FilterPanel::clearRequested, this, [this] { removeFilter(m_session.table()); });
    connect(m_filterPanel, &FilterPanel::builderRequested, this, &TfrmMain::showFilterBuilder);
    setCentralWidget(central);
    m_popupMenu = new PopupMenu(m_session, this);
    connect(m_grid, &GridView::popupMenuRequested, m_popupMenu,
        [this](const QPoint &at) { m_popupMenu->popup(at); });
    buildToolBar();
    buildStatusBar();
    resize(907, 309);

    connect(&m_session, &PlaylistSession::statusChanged, this, &TfrmMain::UpdateStatus);
    connect(&m_session, &PlaylistSession::modifiedChanged, btnSave, &QAction::setEnabled);
    // The panel shows the file Save writes to, so that nobody overwrites a file they did not mean to.
    connect(&m_session, &PlaylistSession::fileNameChanged, m_fileNamePanel, &FileNamePanel::setFileName);
    connect(
        &m_session.find(), &FindReplace::highlightChanged, m_grid->viewport(), qOverload<>(&QWidget::update));
    connect(&m_session, &PlaylistSession::notKept, this, [this](const ImportReport &report) {
        statusBar()->showMessage(notKeptHint(report), notKeptHintTime);
    });
    qApp->installEventFilter(this);

    m_session.loadReferenceList(channelsFile);
    RestoreFormState(this, m_settingsFile);
    m_session.setModified(false);
    btnSave->setEnabled(false);
    m_session.history().ClearUndoStates();
    m_session.history().setFInternalChange(false);
    UpdateStatus();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
    // The grid and its editors work on the session, which goes with the members, before QWidget frees the
    // children: an open editor is closed the way closing the window closes it, then the grid goes.
    hide();
    delete takeCentralWidget();
}

void TfrmMain::FormDestroy()
{
    if (std::exchange(m_destroyed, true))
        return;
    qApp->removeEventFilter(this);
    m_session.history().setFInternalChange(true);
    // The dialogs report their closing to the session, which goes before QWidget frees the children.
    delete m_findDialog;
    delete m_replaceDialog;
    SaveFormState(this, m_settingsFile);
}

QAction *TfrmMain::addButton(const QString &name, const QString &icon, const QString &hint)
{
    auto *action = new QAction(QIcon(u":/icons/%1.svg"_s.arg(icon)), hint, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    return action;
}

void TfrmMain::buildToolBar()
{
    QToolBar *bar = addToolBar(u"Панель инструментов"_s);
    bar->setObjectName(u"ToolBar"_s);
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    btnNew = addButton(u"btnNew"_s, u"new"_s, u"Создать новый лист"_s);
    btnOpenList = addButton(u"btnOpenList"_s, u"open"_s, u"Открыть лист"_s);
    btnAddList = addButton(u"btnAddList"_s, u"add"_s, u"Добавить лист"_s);
    btnSave = addButton(u"btnSave"_s, u"save"_s, u"Сохранить лист"_s);
    btnSaveAs = addButton(u"btnSaveAs"_s, u"saveas"_s, u"Сохранить лист как..."_s);
    btnFind = addButton(u"btnFind"_s, u"find"_s, u"Найти"_s);
    btnReplace = addButton(u"btnReplace"_s, u"replace"_s, u"Заменить"_s);
    btnUndo = addButton(u"btnUndo"_s, u"undo"_s, u"Отменить"_s);
    btnRedo = addButton(u"btnRedo"_s, u"redo"_s, u"Вернуть"_s);
    btnListProperties = addButton(u"btnListProperties"_s, u"properties"_s, u"Свойства листа"_s);
    btnAbout = addButton(u"btnAbout"_s, u"about"_s, u"О программе"_s);
    // Groups: New | Open | Add | Save, Save as | Find, Replace | Undo, Redo | List properties | About.
    const QList<QList<QAction *>> groups { { btnNew }, { btnOpenList }, { btnAddList },
        { btnSave, btnSaveAs }, { btnFind, btnReplace }, { btnUndo, btnRedo }, { btnListProperties },
        { btnAbout } };
    for (const QList<QAction *> &group : groups) {
        bar->addSeparator();
        bar->addActions(group);
    }
    connect(btnNew, &QAction::triggered, this, &TfrmMain::btnNewClick);
    connect(btnOpenList, &QAction::triggered, this, [this] { btnOpenListClick(false); });
    connect(btnAddList, &QAction::triggered, this, [this] { btnOpenListClick(true); });
    connect(btnSave, &QAction::triggered, this, [this] { btnSaveClick(false); });
    connect(btnSaveAs, &QAction::triggered, this, [this] { btnSaveClick(true); });
    connect(btnUndo, &QAction::triggered, this, &TfrmMain::btnUndoClick);
    connect(btnRedo, &QAction::triggered, this, &TfrmMain::btnRedoClick);
    connect(btnListProperties, &QAction::triggered, this, &TfrmMain::showListProperties);
    connect(btnAbout, &QAction::triggered, this, &TfrmMain::btnAboutClick);
    connect(btnFind, &QAction::triggered, this, &TfrmMain::btnFindClick);
    connect(btnReplace, &QAction::triggered, this, &TfrmMain::btnReplaceClick);
    for (QAction *action : { btnAddList, btnSave, btnSaveAs, btnFind, btnReplace, btnUndo, btnRedo })
        action->setEnabled(false);
}

void TfrmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    // The designed widths, or more where this system's font needs room for a million rows.
    const auto panel = [bar](int width, const QString &widest) {
        auto *label = new QLabel(bar);
        label->setFixedWidth(std::max(width, label->fontMetrics().horizontalAdvance(widest) + 8));
        label->setTextFormat(Qt::PlainText);
        bar->addWidget(label);
        return label;
    };
    m_totalPanel = panel(120, u"Всего записей: 0000000"_s);
    m_shownPanel = panel(110, u"Отображено: 0000000"_s);
    m_selectedPanel = panel(110, u"Выделено: 0000000"_s);
    m_fileNamePanel = new FileNamePanel(bar);
    bar->addWidget(m_fileNamePanel, 1);
}

void TfrmMain::processCommandLine(const QStringList &arguments)
{
    m_commands.openCommandLine(arguments);
}

void TfrmMain::processCommandLineWhenPlaced(const QStringList &arguments)
{
    m_commandLine = arguments;
}

QStringList TfrmMain::statusTexts() const
{
    return { m_totalPanel->text(), m_shownPanel->text(), m_selectedPanel->text(),
        m_fileNamePanel->fileName() };
}

void TfrmMain::UpdateStatus()
{
    const TChannelTable &table = m_session.table();
    m_totalPanel->setText(u"Всего записей: %1"_s.arg(table.RecordCount()));
    m_shownPanel->setText(u"Отображено: %1"_s.arg(table.ViewRowCount()));
    m_selectedPanel->setText(u"Выделено: %1"_s.arg(table.SelectedRowCount()));
    btnSaveAs->setEnabled(table.ViewRowCount() > 0);
    btnAddList->setEnabled(table.RecordCount() > 0);
    btnFind->setEnabled(btnSaveAs->isEnabled());
    btnReplace->setEnabled(btnFind->isEnabled());
    btnUndo->setEnabled(m_session.history().canUndo());
    btnRedo->setEnabled(m_session.history().canRedo());
}

void TfrmMain::btnNewClick()
{
    m_commands.newList();
}

void TfrmMain::btnOpenListClick(bool add)
{
    m_commands.openList(add);
}

void TfrmMain::btnSaveClick(bool saveAs)
{
    m_commands.save(saveAs);
}

void TfrmMain::btnUndoClick()
{
    m_session.undo();
}

void TfrmMain::btnRedoClick()
{
    m_session.redo();
}

void TfrmMain::btnAboutClick()
{
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::btnFindClick()
{
    presentDialog(m_findDialog, false);
}

void TfrmMain::btnReplaceClick()
{
    presentDialog(m_replaceDialog, true);
}

void TfrmMain::presentDialog(FindReplaceDialog *&dialog, bool replace)
{
    if (!dialog) {
        dialog = new FindReplaceDialog(
            replace ? FindReplaceDialog::Kind::Replace : FindReplaceDialog::Kind::Find, this);
        FindReplaceDialog *created = dialog;
        connect(created, &FindReplaceDialog::shown, this, &TfrmMain::ReplaceDialogShow);
        connect(created, &FindReplaceDialog::closed, this, &TfrmMain::ReplaceDialogClose);
        connect(created, &FindReplaceDialog::findNextRequested, this,
            [this, created] { FindDialogFind(created); });
        connect(created, &FindReplaceDialog::replaceRequested, this,
            [this, created] { ReplaceDialogReplace(created, false); });
        connect(created, &FindReplaceDialog::replaceAllRequested, this,
            [this, created] { ReplaceDialogReplace(created, true); });
    }
    dialog->present();
}

void TfrmMain::ReplaceDialogShow()
{
    m_session.find().setFindSearchDialogVisible(true);
}

void TfrmMain::ReplaceDialogClose()
{
    m_session.find().setFindSearchDialogVisible(false);
}

void TfrmMain::FindDialogFind(FindReplaceDialog *dialog)
{
    if (m_session.findNext(dialog->parameters()))
        m_grid->scrollTo(m_grid->currentIndex());
}

void TfrmMain::ReplaceDialogReplace(FindReplaceDialog *dialog, bool all)
{
    if (all) {
        m_session.replaceAll(dialog->parameters());
        return;
    }
    m_session.replace(dialog->parameters());
    if (m_grid->currentIndex().isValid())
        m_grid->scrollTo(m_grid->currentIndex());
}

void TfrmMain::showFilterBuilder()
{
    FilterBuilderDialog builder(m_session.table().filter().root(), m_session.prompts(), this);
    connect(&builder, &FilterBuilderDialog::applied, this,
        [this](const FilterNode &root) { applyFilter(m_session.table(), root); });
    builder.exec();
}

void TfrmMain::showListProperties()
{
    ListPropertiesDialog dialog(m_session.table().listAttributes(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_session.setListAttributes(dialog.attributes());
}

void TfrmMain::WMDropFiles(const QStringList &paths)
{
    m_commands.dropFiles(paths);
}

void TfrmMain::FormKeyUp(int key)
{
    // An open cell editor undoes and redoes its own typing; the list's history waits until it closes.
    const bool editing = m_session.table().IsEditing();
    switch (key) {
    case Qt::Key_Delete:
        if (m_popupMenu->deleteAction()->isEnabled() && !editing)
            m_popupMenu->pmnuDelClick();
        break;
    case Qt::Key_O:
        btnOpenListClick(false);
        break;
    case Qt::Key_S:
        if (btnSave->isEnabled())
            btnSaveClick(false);
        break;
    case Qt::Key_N:
        btnNewClick();
        break;
    case Qt::Key_F:
        if (btnFind->isEnabled())
            btnFindClick();
        break;
    case Qt::Key_R:
        if (btnReplace->isEnabled())
            btnReplaceClick();
        break;
    case Qt::Key_Z:
        if (btnUndo->isEnabled() && !editing)
            btnUndoClick();
        break;
    case Qt::Key_Y:
        if (btnRedo->isEnabled() && !editing)
            btnRedoClick();
        break;
    default:
        break;
    }
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees its keys before the control that has the focus: its native window gets each key
    // once and hands it on to that control. A widget that ignores a key passes it to each of its parents
    // instead, which would run the command once per level.
    const QEvent::Type type = event->type();
    const auto *key
        = type == QEvent::KeyPress || type == QEvent::KeyRelease ? static_cast<QKeyEvent *>(event) : nullptr;
    if (key && watched == windowHandle() && !key->isAutoRepeat()) {
        // A command runs when its letter is let go, decided by the modifiers held when the letter went
        // down: people often let go of Ctrl a moment before the letter.
        if (type == QEvent::KeyPress) {
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            // Delete acts whatever modifiers are held.
            m_shortcutKey = modifiers == Qt::ControlModifier || key->key() == Qt::Key_Delete ? key->key() : 0;
        } else if (key->key() == m_shortcutKey) {
            m_shortcutKey = 0;
            FormKeyUp(key->key());
        }
    }
    // The window is exposed once the window manager has mapped it where it placed it.
    if (type == QEvent::Expose && watched == windowHandle() && m_commandLine && windowHandle()->isExposed()) {
        QTimer::singleShot(0, this, [this, arguments = *std::exchange(m_commandLine, std::nullopt)] {
            processCommandLine(arguments);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_commands.mayClose())
        event->accept();
    else
        event->ignore();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    // The drop's questions and dialogs come once the drag has ended, so that the program the files came
    // from is not kept waiting for them.
    QMetaObject::invokeMethod(
        this, [this, paths] { WMDropFiles(paths); }, Qt::QueuedConnection);
}

} // namespace kanaleya
