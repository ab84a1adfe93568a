/*
 * Opens and runs statements for datasets, and writes changed records back through per-kind update
 * statements. In TQuery an edit of the SQL only marks the text and the parameters as stale; both
 * are rebuilt when next asked for, and opening or executing passes them to the connection. TTable
 * builds its own SELECT from a table name. TUpdateSQL matches parameter names to the dataset's
 * fields, fills them from the current or a cached record, then executes, so filling has to come
 * before ExecSQL.
 */
#include "platform/db/query.h"
#include "platform/db/buffered_cursor.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk::db {

// ---------------------------------------------------------------- TQuery

TQuery::TQuery()
{
    sql_.OnChange = [this] { SqlChanged(); };
}

TQuery::~TQuery() = default;

// Joins the lines once and caches the result; the reference shows new text only after a later call
// rebuilds it.
const std::string& TQuery::Text() const
{
    if (textDirty_) {
        text_ = sql_.Text();
        textDirty_ = false;
    }
    return text_;
}

// Parses nothing here, so a statement built line by line is parsed once, when its parameters are
// next needed.
void TQuery::SqlChanged()
{
    textDirty_ = true;
    Close();
    prepared_ = false;
    paramsDirty_ = true;
}

TParams& TQuery::Params()
{
    if (paramsDirty_) {
        TParams fresh;
        for (const auto& name : ParseParamNames(Text()))
            fresh.CreateParam(name);
        // Must run before params_ is replaced, as the old values are taken from it.
        fresh.AssignValues(params_);
        params_ = fresh;
        paramsDirty_ = false;
    }
    return params_;
}

// Only builds the parameter list and sets the mark; the server is not contacted.
void TQuery::Prepare()
{
    Params();
    prepared_ = true;
}

std::unique_ptr<Cursor> TQuery::OpenCursor(std::vector<ColumnInfo>& columns)
{
    TDatabase& db = Database();
    Connection& conn = db.GetConnection();
    std::unique_ptr<Cursor> cursor;
    if (OpenRunner) {
        // Text and parameters are worked out before the runner starts: both calls may rewrite this
        // query's caches, which must not happen on another thread.
        const std::string text = Text();
        const ParamValues params = Params().ToParamValues();
        const bool userText = userText_;
        OpenRunner(conn, [&conn, &cursor, &text, &params, userText] {
            cursor = ReadAllRows(userText ? conn.QueryReadOnly(text, params) : conn.Query(text, params));
        });
        // Reached when the runner returns without having called the work it was given.
        if (!cursor) throw Exception("A consulta não foi executada.");
    } else {
        cursor = userText_ ? conn.QueryReadOnly(Text(), Params().ToParamValues())
                           : conn.Query(Text(), Params().ToParamValues());
    }
    columns = cursor->Columns();
    return cursor;
}

void TQuery::ExecSQL()
{
    if (userText_)
        throw EDatabaseError(kReadOnlyRefusal);
    TDatabase& db = Database();
    rowsAffected_ = db.Execute(Text(), Params().ToParamValues());
}

// ---------------------------------------------------------------- TTable

std::unique_ptr<Cursor> TTable::OpenCursor(std::vector<ColumnInfo>& columns)
{
    // The name is joined into the SELECT as plain text, so one character outside this set, such as
    // a space or a quote, refuses it, as does an empty name.
    const std::string name = Trim(TableName);
    bool ok = !name.empty();
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '$' || c == '#'))
            ok = false;
    if (!ok)
        throw EDatabaseError("Nome de tabela inválido: '" + TableName + "'");
    auto cursor = Database().GetConnection().Query("SELECT * FROM " + name, {});
    columns = cursor->Columns();
    return cursor;
}

// ---------------------------------------------------------------- TUpdateSQL

TUpdateSQL::TUpdateSQL() = default;

// Unhooks itself only if the dataset still points here; another update object set since then
// stays.
TUpdateSQL::~TUpdateSQL()
{
    if (dataSet_ && dataSet_->UpdateObject() == this)
        dataSet_->SetUpdateObject(nullptr);
}

TStringList& TUpdateSQL::SQL(TUpdateKind kind)
{
    switch (kind) {
    case TUpdateKind::ukModify: return ModifySQL;
    case TUpdateKind::ukInsert: return InsertSQL;
    case TUpdateKind::ukDelete: return DeleteSQL;
    }
    return ModifySQL;
}

TParams& TUpdateSQL::Params(TUpdateKind kind)
{
    // The kind indexes arrays of three, so its values must stay within 0 to 2.
    const int k = int(kind);
    std::string text = SQL(kind).Text();
    // These lists have no change callback here, so an edit is found by comparing the text. A new
    // parse starts with fresh parameters; earlier values are not carried over.
    if (!parsed_[k] || text != parsedText_[k]) {
        TParams fresh;
        for (const auto& name : ParseParamNames(text))
            fresh.CreateParam(name);
        params_[k] = fresh;
        parsedText_[k] = std::move(text);
        parsed_[k] = true;
    }
    return params_[k];
}

template <typename Getter>
void TUpdateSQL::FillParams(TUpdateKind kind, Getter value)
{
    TParams& params = Params(kind);
    for (int i = 0; i < params.Count(); ++i) {
        TParam& p = params[i];
        std::string name = p.Name();
        // OLD_ID asks for the old value of field ID; a bare "OLD_" is too short to count as a
        // prefix.
        bool old = name.size() > 4 && SameText(name.substr(0, 4), "OLD_");
        TField* f = dataSet_ ? dataSet_->FindField(old ? name.substr(4) : name) : nullptr;
        if (!f && old) {
            // a field whose own name begins with OLD_
            f = dataSet_ ? dataSet_->FindField(name) : nullptr;
            old = false;
        }
        // A parameter that matches no field keeps whatever value it was given by hand.
        if (!f)
            continue;
        // The type comes from the field even when the value is null, since a null alone does not
        // tell its type.
        switch (f->DataType()) {
        case TFieldType::ftDate:
        case TFieldType::ftDateTime: p.SetDataType(TFieldType::ftDateTime); break;
        case TFieldType::ftString: p.SetDataType(TFieldType::ftString); break;
        case TFieldType::ftMemo: p.SetDataType(TFieldType::ftMemo); break;
        case TFieldType::ftBlob: p.SetDataType(TFieldType::ftBlob); break;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger: p.SetDataType(TFieldType::ftInteger); break;
        default: p.SetDataType(TFieldType::ftFloat); break;
        }
        Variant v = value(*f, old);
        p.SetValue(v.IsNull() ? v : f->Convert(v));
    }
}

void TUpdateSQL::SetParams(TUpdateKind kind)
{
    FillParams(kind, [](TField& f, bool old) { return old ? f.OldValue() : f.Value(); });
}

void TUpdateSQL::ExecSQL(TUpdateKind kind)
{
    if (!dataSet_)
        throw EDatabaseError(msg::NoUpdateObject);
    std::string text = SQL(kind).Text();
    if (Trim(text).empty())
        throw EDatabaseError(msg::NoUpdateObject);
    TParams& params = Params(kind);
    int64_t rows = dataSet_->Database().Execute(text, params.ToParamValues());
    // Zero rows means the statement's condition found no record, more than one that it was too
    // broad. The statement has already run by now, and nothing here undoes it.
    if (rows != 1)
        throw EDatabaseError(msg::UpdateFailed);
}

void TUpdateSQL::Apply(TUpdateKind kind)
{
    SetParams(kind);
    ExecSQL(kind);
}

void TUpdateSQL::ApplyRecord(TUpdateKind kind, const TRecordData& row)
{
    // Reads from the row passed in, with the field giving only the index, so the dataset need not
    // stand on that record.
    FillParams(kind, [&row](TField& f, bool old) { return TDataSet::RecordValue(row, f.Index(), old); });
    ExecSQL(kind);
}

} // namespace qk::db
