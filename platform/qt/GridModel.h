#pragma once
// Rows as a Qt table model, in one of two ways: a snapshot of every row (a lookup list's
// entries), or rows read from their source only as the view shows them (a data grid over a
// cursor of any size: the view asks for the few rows on screen).
#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace velcaro::qt {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    using Rows_t = std::vector<std::vector<std::string>>;
    // The texts of `count` rows from the 0-based row `first`.
    using Fetch = std::function<Rows_t(int first, int count)>;

    // Replaces what the view shows; a no-op when nothing differs (the view keeps its scroll
    // position and selection).
    void SetContents(QStringList titles, Rows_t rows);
    const Rows_t& Rows() const { return rows_; }

    // Rows read on demand: what is kept is forgotten, the view reads again what it shows.
    // With the same titles and count the view keeps its scroll position and selection.
    void SetSource(QStringList titles, int rowCount, Fetch fetch);
    // Which cells may be edited (nullptr: none).
    std::function<bool(int column)> editable;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<std::string>* Row(int row) const;

    QStringList titles_;
    Rows_t rows_;
    // On demand: the row count, the reader, and the block of rows read last.
    Fetch fetch_;
    int count_ = 0;
    mutable int blockFirst_ = -1;
    mutable Rows_t block_;
};

} // namespace velcaro::qt
