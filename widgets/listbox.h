#pragma once

#include "system/apperror.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include <utility>

namespace Widgets {

// Reading a list box entry that does not exist.
class ListIndexError : public AppError
{
public:
    explicit ListIndexError(qsizetype index);
};

// The entries of a list box, appended one at a time without a widget per entry.
class ListBoxModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &items);
    void append(const QString &item);
    void append(QStringList items);
    void clear();

private:
    QStringList m_items;
};

// A read-only list of text entries, fast for very long lists.
// Reached from the keyboard, it has a current entry, selected, which a screen reader says on
// entry and from which Up and Down move: the first, or the one left current when the focus
// last left; in a list that grows at its end (setNewestFirstReached) the first of the
// entries appended last together (one append), once entries have been appended since, so
// that Down goes on to the others. A screen reader is told each entry's place in the whole
// list ("19 z 21"), which it cannot count where it counts only the entries in view.
class ListBox : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)

public:
    explicit ListBox(QWidget *parent = nullptr);

    QStringList items() const { return m_model->items(); }
    void setItems(const QStringList &items) { m_model->setItems(items); }

    void append(const QString &item) { m_model->append(item); }
    void append(QStringList items) { m_model->append(std::move(items)); }
    void clear() { m_model->clear(); }
    qsizetype count() const { return m_model->items().size(); }

    // The entry at `index`; throws ListIndexError if there is none.
    QString item(qsizetype index) const;

    // The entry in that row runs past the right edge of the list and is cut there.
    bool isEntryCut(int row) const;

    void setNewestFirstReached(bool newest) { m_newestFirstReached = newest; }

    // Scrolls to the last entry, once the entries appended meanwhile are laid out: the list
    // lays itself out when it is next shown, not at every append.
    void showLastEntry();

    void reset() override;
    void doItemsLayout() override;

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void focusInEvent(QFocusEvent *event) override;

    // A cut entry shows its whole text as its tool tip, worked out when it is asked for.
    bool viewportEvent(QEvent *event) override;

private:
    // The entry that the focus finds current as it arrives from the keyboard.
    QModelIndex entryOnFocus() const;

    ListBoxModel *m_model;
    int m_newestStart = -1; // the first row of the last append, -1 before any since a reset
    bool m_layoutPending = false;
    bool m_lastEntryWanted = false;
    bool m_newestFirstReached = false;
    bool m_appendedSinceFocus = false;
};

// Appends entries to a list box. They reach the list together in finish(), since the view
// takes one insertion of many rows far faster than many of one.
class ListBoxAppender
{
public:
    explicit ListBoxAppender(ListBox *list)
        : m_list(list)
    {}
    // Entries that an exception kept from finish() still reach the list; out of memory
    // then, the list keeps what it had. Nothing leaves a destructor.
    ~ListBoxAppender();
    ListBoxAppender(const ListBoxAppender &) = delete;
    ListBoxAppender &operator=(const ListBoxAppender &) = delete;

    void append(const QString &item) { m_items.append(item); }

    // Puts the entries appended so far into the list. Out of memory throws std::bad_alloc.
    void finish() { m_list->append(std::exchange(m_items, QStringList())); }

private:
    ListBox *m_list;
    QStringList m_items;
};

} // namespace Widgets
