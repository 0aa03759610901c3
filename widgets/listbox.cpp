#include "widgets/listbox.h"

#include "widgets/announce.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QStyle>
#include <QToolTip>

namespace Widgets {

namespace {
// Before Qt 6.5 a list offers screen readers no selection, from which they read the current
// entry as the focus reaches the list: its description tells it instead.
constexpr bool entryInDescription = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);
} // namespace

ListIndexError::ListIndexError(qsizetype index)
    : AppError(QStringLiteral("List index out of bounds (%1)").arg(index))
{}

int ListBoxModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ListBoxModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_items.at(index.row());
    // Asked only by a screen reader, for the entries it reads.
    if (role == Qt::AccessibleDescriptionRole)
        return QStringLiteral("%1 z %2").arg(index.row() + 1).arg(m_items.size());
    return {};
}

void ListBoxModel::setItems(const QStringList &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

void ListBoxModel::append(const QString &item)
{
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(item);
    endInsertRows();
}

void ListBoxModel::append(QStringList items)
{
    if (items.isEmpty())
        return;
    const int row = int(m_items.size());
    beginInsertRows({}, row, row + int(items.size()) - 1);
    if (m_items.isEmpty())
        m_items = std::move(items);
    else
        m_items.append(std::move(items));
    endInsertRows();
}

void ListBoxModel::clear()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
}

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new ListBoxModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    if (entryInDescription) {
        describeOnFocus(this, [this] {
            const QModelIndex entry = entryOnFocus();
            return entry.isValid() ? m_model->items().at(entry.row()) : QString();
        });
    }
}

ListBoxAppender::~ListBoxAppender()
{
    try {
        finish();
    } catch (...) {
        // Out of memory while unwinding: the list keeps what it had.
    }
}

QString ListBox::item(qsizetype index) const
{
    if (index < 0 || index >= m_model->items().size())
        throw ListIndexError(index);
    return m_model->items().at(index);
}

bool ListBox::isEntryCut(int row) const
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return false;
    // The item delegate keeps this margin on both sides of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int width = fontMetrics().horizontalAdvance(m_model->items().at(row)) + 2 * margin;
    return visualRect(index).left() + width > viewport()->width();
}

void ListBox::showLastEntry()
{
    if (m_layoutPending)
        m_lastEntryWanted = true;
    else
        scrollToBottom();
}

void ListBox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    m_layoutPending = true;
    m_appendedSinceFocus = true;
    m_newestStart = start;
    // Qt keeps what it told a screen reader of each entry, and renumbers all it keeps at
    // every insertion: with an entry told at each, a long drill would cost more at every
    // answer. What it kept of the entries before is dropped instead, but not while the focus
    // is in the list, where the screen reader may be on one of them.
    const bool told = QAccessible::isActive();
    if (told && !hasFocus()) {
        QAccessibleTableModelChangeEvent forget(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&forget);
    }
    QListView::rowsInserted(parent, start, end);
    // Screen readers keep a list's entries as they last read them, unless told of new ones.
    // One new entry told is enough: beyond their count, they read the list afresh.
    if (told) {
        QAccessibleEvent created(this, QAccessible::ObjectCreated);
        created.setChild(end);
        QAccessible::updateAccessibility(&created);
    }
}

QModelIndex ListBox::entryOnFocus() const
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (m_newestFirstReached && (m_appendedSinceFocus || !current.isValid()))
        return m_model->index(m_newestStart >= 0 && m_newestStart < rows ? m_newestStart
                                                                         : rows - 1);
    return current.isValid() ? current : m_model->index(0);
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    // Before the focus is told, so that the entry is said with the list.
    if (event->reason() != Qt::MouseFocusReason) {
        const QModelIndex entry = entryOnFocus();
        if (entry.isValid() && (entry != currentIndex() || !selectionModel()->isSelected(entry)))
            selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        m_appendedSinceFocus = false;
    }
    QListView::focusInEvent(event);
}

void ListBox::reset()
{
    m_layoutPending = true;
    m_newestStart = -1;
    QListView::reset();
}

void ListBox::doItemsLayout()
{
    QListView::doItemsLayout();
    m_layoutPending = false;
    if (m_lastEntryWanted) {
        m_lastEntryWanted = false;
        scrollToBottom();
    }
}

bool ListBox::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && isEntryCut(index.row()))
        QToolTip::showText(help->globalPos(), m_model->items().at(index.row()), viewport(),
                           visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

} // namespace Widgets
