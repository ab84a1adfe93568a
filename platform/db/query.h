#pragma once
// TQuery: a dataset over an Oracle-dialect statement written line by line,
// with named parameters; TUpdateSQL: the modify, insert and delete
// statements through which a query's cached changes reach the database.
#include <functional>
#include <string>
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/db/strings.h"

namespace qk::db {

class TQuery : public TDataSet {
public:
    TQuery();
    ~TQuery() override;

    // The statement. Changing it closes the query; the parameters are found
    // again and keep the values of the names they had before.
    TStringList& SQL() { return sql_; }
    const TStringList& SQL() const { return sql_; }
    const std::string& Text() const;

    TParams& Params();
    int ParamCount() { return Params().Count(); }
    TParam& ParamByName(std::string_view name) { return Params().ParamByName(name); }

    void Prepare();
    void UnPrepare() { prepared_ = false; }
    bool Prepared() const { return prepared_; }

    // The statement carries text that a user typed (a filter criterion, a
    // search): it is opened read-only (Connection::QueryReadOnly) and never
    // run by ExecSQL. Changing the statement keeps the mark.
    bool UserText() const { return userText_; }
    void SetUserText(bool on) { userText_ = on; }

    // How an opening runs when it may take long (the list screens: progress
    // and a way to cancel). When set, opening runs the statement and reads
    // all its rows inside OpenRunner(connection, work); `work` uses only the
    // connection (no dataset, no screen), so the runner may run it on
    // another thread while this one waits. A failure of `work` (a cancelled
    // statement among them) fails the opening; the query stays closed.
    using TOpenRunner = std::function<void(Connection& connection, const std::function<void()>& work)>;
    TOpenRunner OpenRunner;

    // Runs a statement that returns no rows (DML, DDL, PL/SQL block).
    void ExecSQL();
    int64_t RowsAffected() const { return rowsAffected_; }

protected:
    std::unique_ptr<Cursor> OpenCursor(std::vector<ColumnInfo>& columns) override;

private:
    void SqlChanged();
    TStringList sql_;
    TParams params_;
    mutable std::string text_;
    mutable bool textDirty_ = true;
    bool paramsDirty_ = false;
    bool prepared_ = false;
    bool userText_ = false;
    int64_t rowsAffected_ = -1;
};

// A whole table (TABLENAME, or SCHEMA.TABLENAME) as a dataset.
class TTable : public TDataSet {
public:
    std::string TableName;   // changes take effect at the next Open

protected:
    // Raises when the name is not a plain (possibly schema-qualified) table name.
    std::unique_ptr<Cursor> OpenCursor(std::vector<ColumnInfo>& columns) override;
};

class TUpdateSQL {
public:
    TUpdateSQL();
    ~TUpdateSQL();
    TUpdateSQL(const TUpdateSQL&) = delete;
    TUpdateSQL& operator=(const TUpdateSQL&) = delete;

    std::string Name;
    // In each statement :FIELD takes the record's new value and :OLD_FIELD its
    // old value (the value read from the database).
    TStringList ModifySQL;
    TStringList InsertSQL;
    TStringList DeleteSQL;
    TStringList& SQL(TUpdateKind kind);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* ds) { dataSet_ = ds; }

    // The parameters of a statement (found again when its text changed).
    TParams& Params(TUpdateKind kind);
    // Fills the statement's parameters from the dataset's current record.
    void SetParams(TUpdateKind kind);
    // Runs the statement; raises unless it touched exactly one row.
    void ExecSQL(TUpdateKind kind);
    // SetParams and ExecSQL.
    void Apply(TUpdateKind kind);
    // Fills the parameters from a cached record and runs the statement.
    void ApplyRecord(TUpdateKind kind, const TRecordData& row);

private:
    friend class TDataSet;
    void Detach(TDataSet* ds) { if (dataSet_ == ds) dataSet_ = nullptr; }
    template <typename Getter> void FillParams(TUpdateKind kind, Getter value);
    TDataSet* dataSet_ = nullptr;
    TParams params_[3];
    std::string parsedText_[3];
    bool parsed_[3] = {false, false, false};
};

} // namespace qk::db
