/*
 * Shows a shared ConvertedLog to a table view without copying its rows. The view is told of rows
 * through rows_, not through the log's own count, because a logger's bytes enlarge the log before
 * rowsAppended() announces them. setLog() starts over with a reset; rowsAppended() only inserts at
 * the end. Texts come from the fields of the row split last, which data() reads through
 * fieldsOf().
 */
#include "LogTableModel.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <limits>

LogTableModel::LogTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void LogTableModel::setLog(std::shared_ptr<const fmc::convert::ConvertedLog> log) {
    beginResetModel();
    log_ = std::move(log);
    rows_ = logRows();
    // The cache is keyed by row number alone, so a new log, or the same one with its rows read
    // otherwise, must empty it.
    cachedRow_ = -1;
    cachedFields_.clear();
    endResetModel();
}

int LogTableModel::logRows() const {
    if (!log_) {
        return 0;
    }
    // A view counts its rows in int.
    return static_cast<int>(
        std::min<std::size_t>(log_->RowCount(), std::numeric_limits<int>::max()));
}

void LogTableModel::rowsAppended() {
    const int rows = logRows();
    if (rows <= rows_) {
        return;
    }
    // Both ends are inclusive: going from 100 rows to 103 inserts 100 to 102. rows_ changes
    // between the two calls, as Qt expects of a model.
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !log_) {
        return 0;
    }
    return static_cast<int>(log_->HeaderFields().size());
}

// The reference points into the cache and holds until another row is asked for.
const std::vector<std::string>& LogTableModel::fieldsOf(int row) const {
    if (row != cachedRow_) {
        cachedFields_ = log_->RowFields(static_cast<std::size_t>(row));
        cachedRow_ = row;
    }
    return cachedFields_;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (!log_ || !index.isValid()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const auto& fields = fieldsOf(index.row());
        const auto column = static_cast<std::size_t>(index.column());
        // A row may have fewer fields than the header has columns; its remaining cells are empty.
        return column < fields.size() ? QString::fromStdString(fields[column]) : QString();
    }
    case Qt::ToolTipRole:
        if (log_->RowFailed(row)) {
            const auto& fields = fieldsOf(index.row());
            // The note is the row's last field, so each cell of a failed row gives the same
            // tooltip.
            return fields.empty() ? QVariant() : QString::fromStdString(fields.back());
        }
        return {};
    case Qt::BackgroundRole:
        if (log_->RowFailed(row)) {
            // A warm tint that reads on a light and a dark base alike.
            QColor tint(230, 120, 60);
            tint.setAlpha(60);
            return QBrush(tint);
        }
        return {};
    default:
        return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!log_ || role != Qt::DisplayRole || section < 0) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        const auto& fields = log_->HeaderFields();
        return static_cast<std::size_t>(section) < fields.size()
                   ? QString::fromStdString(fields[static_cast<std::size_t>(section)])
                   : QString();
    }
    // The input's line, as the converter's summary and an editor count them.
    return QString::number(log_->RowLine(static_cast<std::size_t>(section)));
}
