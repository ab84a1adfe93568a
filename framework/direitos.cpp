/*
 * Runs the rights statement on the given session and turns its single DUAL row into three flags,
 * where exactly 1 denies and any other number allows.
 */
#include "framework/direitos.h"

#include "platform/db/fields.h"
#include "platform/db/query.h"

namespace qk::framework {

TDireitos LeDireitos(qk::db::TSession* session) {
    qk::db::TQuery q;   // freed on every path
    q.DatabaseName = "Data_Base";
    q.Session = session;
    q.SQL().Add(kSqlDireitos);
    q.Open();
    TDireitos d;
    d.NO_Insert = q.FieldByName("NO_INSERT").AsInteger() == 1;
    d.NO_Update = q.FieldByName("NO_UPDATE").AsInteger() == 1;
    d.NO_Delete = q.FieldByName("NO_DELETE").AsInteger() == 1;
    q.Close();
    return d;
}

} // namespace qk::framework
