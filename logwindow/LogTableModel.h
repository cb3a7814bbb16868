#pragma once
// The rows of a converted log for a table view: the log's columns and the added ones, a row's
// fields split only when the view asks for them, so that a million rows cost no widgets and no
// copies. A row that could not be converted wholly is tinted, its note the tooltip.

#include "ConvertedLog.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

class LogTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit LogTableModel(QObject* parent = nullptr);

    void setLog(std::shared_ptr<const fmc::convert::ConvertedLog> log);
    // The log has more rows at its end now (a logger appended them): they are inserted, the view's
    // selection and place kept.
    void rowsAppended();
    const fmc::convert::ConvertedLog* log() const { return log_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const std::vector<std::string>& fieldsOf(int row) const;
    int logRows() const;

    std::shared_ptr<const fmc::convert::ConvertedLog> log_;
    int rows_ = 0; // the rows the view knows of
    // The last row split: a view asks for one row's cells one after another.
    mutable int cachedRow_ = -1;
    mutable std::vector<std::string> cachedFields_;
};
