#pragma once
// The rows of a data grid as a Qt table model: the cursor's rows read on demand, a block at a
// time (CursorRowsModel), with the grid's column titles, figures aligned on their units and
// the cells the grid lets the user type into.
#include "platform/qt/CursorRowsModel.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace velcaro::qt {

class GridModel : public CursorRowsModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr, Failure failed = {});

    // What the grid shows from now on. With the same titles and number of rows the rows are
    // only read again: the view keeps its scroll position, selection and open editor.
    void Show(QStringList titles, int rows, Reader reader);
    // Every row given at once (a short table of figures).
    void SetContents(QStringList titles, std::vector<std::vector<std::string>> rows);
    // Which columns' cells take typing (nullptr: none).
    std::function<bool(int column)> editable;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList titles_;
};

} // namespace velcaro::qt
