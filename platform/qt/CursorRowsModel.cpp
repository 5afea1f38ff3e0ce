/*
 * Serves a table model's cells from a reader that is called for a block of 64 rows at a time. Each
 * block is kept in a map until SetSource or ReadAgain drops them. data asks Row, which reads a
 * missing block when it is first needed. A read or count that throws goes to the failure callback
 * and never reaches the view.
 */
#include "platform/qt/CursorRowsModel.h"

#include "platform/qt/QtText.h"

#include <exception>

namespace velcaro::qt {

CursorRowsModel::CursorRowsModel(QObject* parent, Failure failed)
    : QAbstractTableModel(parent), failed_(std::move(failed)) {}

void CursorRowsModel::SetSource(int columns, int rows, Reader reader, Counter countAll) {
    beginResetModel();
    columns_ = columns;
    rows_ = rows < 0 ? 0 : rows;
    reader_ = std::move(reader);
    countAll_ = std::move(countAll);
    blocks_.clear();
    endResetModel();
}

void CursorRowsModel::CountAll() {
    if (!countAll_)
        return;
    // The counter is cleared before it runs, so it is never called a second time, even when it
    // throws; after a throw `all` stays at rows_.
    const Counter count = std::move(countAll_);
    countAll_ = {};
    int all = rows_;
    try {
        all = count();
    } catch (const std::exception& e) {
        if (failed_)
            failed_(e.what());
    }
    // A count no larger than the rows known adds nothing; rows are never removed here.
    if (all <= rows_)
        return;
    beginInsertRows({}, rows_, all - 1);
    rows_ = all;
    endInsertRows();
}

void CursorRowsModel::ReadAgain(Reader reader) {
    reader_ = std::move(reader);
    blocks_.clear();
    // A dataChanged signal, not a reset, so views keep their selection and scroll position.
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

int CursorRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int CursorRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

const std::vector<std::string>* CursorRowsModel::Row(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    // Row 130 is in block 2, at offset 2.
    const int block = row / kBlockRows;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        std::vector<std::vector<std::string>> read;
        if (reader_) {
            try {
                read = reader_(block * kBlockRows, kBlockRows);
            } catch (const std::exception& e) {
                // The rows stay empty; a block that failed is not read again and again.
                if (failed_)
                    failed_(e.what());
            }
        }
        it = blocks_.emplace(block, std::move(read)).first;
    }
    const auto offset = static_cast<std::size_t>(row % kBlockRows);
    // A short block (the cursor's end, or a failed read) gives nullptr past its last row, and data
    // shows an empty text.
    return offset < it->second.size() ? &it->second[offset] : nullptr;
}

QVariant CursorRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (!index.isValid())
        return {};
    const std::vector<std::string>* row = Row(index.row());
    const auto col = static_cast<std::size_t>(index.column());
    return row && col < row->size() ? ToQt((*row)[col]) : QString();
}

} // namespace velcaro::qt
