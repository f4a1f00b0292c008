/*
 * Saves and restores a window's form state through the form-state file. Saving gathers the
 * window's class name, whether it is resizable and in the normal state, its position and client
 * size, every nested StatefulGrid's columns with their drawn widths, and the direct check boxes
 * and combo boxes into one WindowFormState for the file writer. Restoring reads the stored state
 * for the same class name, then applies geometry, grid layouts, check boxes and combo boxes in
 * that order. Both directions find grids and controls with the same walks, so what a restore looks
 * up is what a save wrote.
 */
#include "widgetformstate.h"

#include "formstate.h"
#include "statefulgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

QString windowClassName(const QWidget *window)
{
    const QString name = QString::fromLatin1(window->metaObject()->className());
    const qsizetype separator = name.lastIndexOf(u"::"_s);
    // Keeps what follows the last "::", so a class "a::b::MainForm" gives "MainForm"; a name
    // without "::" is returned whole.
    return separator < 0 ? name : name.sliced(separator + 2);
}

// A layout that fixes its window's size applies that size only when it is activated, which showing the
// window does: before that, such a window must not count as resizable, or a restore would move it.
bool isResizable(const QWidget *window)
{
    if (const QLayout *layout = window->layout(); layout && layout->sizeConstraint() == QLayout::SetFixedSize)
        return false;
    return window->minimumSize() != window->maximumSize();
}

bool isNormal(const QWidget *window)
{
    // Only the minimized, maximized and full-screen flags count against the normal state; other
    // flags such as an active window do not.
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect currentGeometry(const QWidget *window)
{
    return QRect(window->pos(), window->size());
}

// Depth first, a control's children before the control; a child window is not part of this one.
template<typename Visit> void forEachGrid(QWidget *parent, Visit &&visit)
{
    // Only direct children are taken at each level, so the recursion decides the depth and a child
    // window with everything under it is never entered.
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        // Recursing before visiting puts a grid nested in another grid ahead of its container, in
        // saving and restoring alike.
        forEachGrid(child, visit);
        if (auto *grid = dynamic_cast<StatefulGrid *>(child))
            visit(*grid);
    }
}

template<typename Control> QList<Control *> directControls(QWidget *window)
{
    return window->findChildren<Control *>(Qt::FindDirectChildrenOnly);
}

void RestoreGeometry(QWidget *window, const StoredGeometry &stored)
{
    const QRect wanted = stored.over(currentGeometry(window));
    // The move comes before the resize, and both go through the window, so its own minimum and
    // maximum size still apply.
    window->move(wanted.topLeft());
    window->resize(wanted.size());
    // The window's own limits may have changed the size; the screen rule looks at what was applied.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // A second pass fits the geometry as it was actually applied onto the primary screen;
        // without a primary screen this pass is skipped.
        const QRect limited = limitToScreen(currentGeometry(window), screen->size());
        window->move(limited.topLeft());
        window->resize(limited.size());
    }
}

void RestoreGridLayouts(QWidget *window, const StoredFormState &stored)
{
    forEachGrid(window, [&stored](StatefulGrid &grid) {
        // A grid that cannot be restored whole keeps what was applied; the window goes on regardless.
        if (const std::optional<StoredGrid> columns = stored.grid(grid.viewName()))
            RestoreGridLayout(*columns, grid.layoutTable());
    });
}

void RestoreCheckBoxStates(QWidget *window, const StoredFormState &stored)
{
    for (QCheckBox *box : directControls<QCheckBox>(window)) {
        const std::optional<QString> state = stored.controlState(box->objectName());
        if (!state)
            continue;
        const bool before = box->isChecked();
        // setChecked emits toggled only when the state changes, so the unchanged case is signalled
        // by hand here.
        box->setChecked(checkBoxStateChecked(*state));
        if (box->isChecked() == before)
            Q_EMIT box->toggled(before);
    }
}

void RestoreComboBoxStates(QWidget *window, const StoredFormState &stored)
{
    for (QComboBox *box : directControls<QComboBox>(window)) {
        const std::optional<QString> state = stored.controlState(box->objectName());
        if (!state)
            continue;
        // comboBoxIndex is given the box's item count; when it yields no index, the box keeps its
        // current selection.
        if (const std::optional<int> index = comboBoxIndex(*state, box->count()))
            box->setCurrentIndex(*index);
    }
}

} // namespace

std::optional<FileError> SaveFormState(QWidget *window, const QString &fileName)
{
    if (!window)
        return std::nullopt;
    WindowFormState state;
    state.className = windowClassName(window);
    state.resizable = isResizable(window);
    state.normalState = isNormal(window);
    state.geometry = currentGeometry(window);
    forEachGrid(window, [&state](StatefulGrid &grid) {
        GridLayoutState layout = gridLayoutOf(grid.viewName(), grid.layoutTable());
        for (GridLayoutState::Column &column : layout.columns)
            column.width = grid.drawnWidth(ColumnId(columnFromName(column.name)));
        state.grids.append(layout);
    });
    for (const QCheckBox *box : directControls<QCheckBox>(window))
        state.checkBoxes.append({ box->objectName(), box->isChecked() });
    for (const QComboBox *box : directControls<QComboBox>(window))
        state.comboBoxes.append({ box->objectName(), box->currentIndex() });
    return SaveFormState(fileName, state);
}

void RestoreFormState(QWidget *window, const QString &fileName)
{
    if (!window)
        return;
    // A missing or unreadable stored state, or none for this class name, leaves the window as it
    // is.
    const std::optional<StoredFormState> stored = RestoreFormState(fileName, windowClassName(window));
    if (!stored)
        return;
    if (isResizable(window))
        RestoreGeometry(window, stored->geometry());
    RestoreGridLayouts(window, *stored);
    RestoreCheckBoxStates(window, *stored);
    RestoreComboBoxStates(window, *stored);
}

} // namespace kanaleya
