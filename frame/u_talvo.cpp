/*
 * Holds the small database lookups and helpers that the rest of the library shares. Queries start
 * in NovaQuery, which ties them to the common database name, and are released when the calling
 * function ends, except in AbreQuery, where the caller keeps the query. Values travel as bound
 * parameters; names of tables, fields and sequences cannot be bound, so they pass through
 * ValidaIdentificador before they are joined into a statement. Most lookups answer a missing row
 * with an empty result and let database errors through, while LogotipoEmpresa turns errors into an
 * empty result as well.
 */
#include "frame/u_talvo.h"

#include <QByteArray>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "platform/db/fields.h"

namespace qk::frame {

using qk::db::TQuery;

// The query comes back without SQL and unopened. A caller that needs one particular session sets
// Session itself, as the data module does.
std::unique_ptr<TQuery> NovaQuery() {
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = kDataBase;
    return q;
}

// Throws unless the name is non-blank and made of letters, digits, "_", "$", "#" and ".". With
// lista, commas and blanks pass too, so "A, B" or a table with an alias is accepted; quotes and
// parentheses are refused in both modes.
void ValidaIdentificador(const std::string& nome, bool lista) {
    bool ok = !qk::Trim(nome).empty();
    for (unsigned char c : nome) {
        const bool plain = std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == '.';
        const bool separator = lista && (c == ',' || c == ' ');
        if (!plain && !separator) ok = false;
    }
    if (!ok) throw qk::Exception("Nome inválido: '" + nome + "'.");
}

Variant RetornaEmpresa() {
    auto q = NovaQuery();
    q->SQL().Add("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual");
    q->Open();
    return Variant(q->FieldByName("EMPRESA").AsInteger());
}

std::string RetornaNomeEmpresa(double codigo) {
    // Zero or a negative code stands for all companies and needs no query; an unknown positive
    // code gives an empty name.
    if (codigo <= 0) return "<Todas>";
    auto q = NovaQuery();
    q->SQL().Add("select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q->ParamByName("empresa").SetAsFloat(codigo);
    q->Open();
    if (q->IsEmpty()) return {};
    return qk::UpperCase(q->FieldByName("NOME").AsString());
}

// No row, a null column, undecodable image data and a database error all give nullopt, so a caller
// can simply leave the logo out but cannot tell the cases apart.
std::optional<QImage> LogotipoEmpresa() {
    try {
        auto q = NovaQuery();
        q->SQL().Add("SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA");
        q->SQL().Add(" WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA");
        q->Open();
        if (q->IsEmpty()) return std::nullopt;
        auto& f = q->FieldByName("LOGOTIPO");
        if (f.IsNull()) return std::nullopt;
        const Variant v = f.Value();
        // The field may deliver its bytes as a blob or as a string; both forms are accepted.
        std::string bytes = v.AsBlob() ? v.AsBlob()->bytes : v.AsString();
        QImage image;
        if (!image.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())))) return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

TDateTime DataHoraServidor() {
    auto q = NovaQuery();
    // The quotes keep the alias in mixed case, since Oracle folds unquoted names to upper case.
    q->SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
    q->Open();
    return q->FieldByName("Data").AsDateTime();
}

// Each successful call uses up a number, and a rollback does not return it to the sequence.
double ProximoSequencial(const std::string& sequencia) {
    const std::string nome = qk::Trim(sequencia);
    try {
        ValidaIdentificador(nome);
        auto q = NovaQuery();
        q->SQL().Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q->Open();
        return q->FieldByName("SEQUENCIAL").AsFloat();
    } catch (const std::exception& e) {
        // Any failure, a refused name or a lost connection included, is reported with this
        // message; the original text goes along as the second argument.
        throw qk::Exception("Sequence " + nome + " não existe!", e.what());
    }
}

namespace {

// Shared by RetornaCampo and RetornaRegistro. The query is returned unopened, and the caller must
// bind parameter "1" to the key value before opening it.
std::unique_ptr<TQuery> ConsultaChave(const std::string& tabela, const std::string& campos,
                                      const std::string& chave, const std::string& condicao) {
    ValidaIdentificador(tabela, true);
    ValidaIdentificador(campos, true);
    ValidaIdentificador(chave);
    auto q = NovaQuery();
    q->SQL().Add("SELECT " + campos + " FROM " + tabela + " WHERE " + chave + " = :1");
    // The parentheses keep an OR inside the condition from bypassing the key: "a OR b" becomes AND
    // (a OR b).
    if (!condicao.empty()) q->SQL().Add("AND (" + condicao + ")");
    return q;
}

} // namespace

Variant RetornaCampo(const std::string& tabela, const std::string& campo, const std::string& chave,
                     const std::string& condicao, const Variant& valor) {
    auto q = ConsultaChave(tabela, campo, chave, condicao);
    q->ParamByName("1").SetAsString(valor.IsNull() ? std::string() : valor.AsString());
    q->Open();
    if (q->IsEmpty()) return Variant();
    // Only the first field of the first row is returned, even if campo lists several.
    return q->Fields(0).Value();
}

std::unique_ptr<qk::db::TParams> RetornaRegistro(const std::string& tabela, const std::string& campos,
                                                 const std::string& chave, const std::string& condicao,
                                                 const Variant& valor) {
    auto q = ConsultaChave(tabela, campos, chave, condicao);
    // The key is bound as the Variant it is, whereas RetornaCampo binds it as text.
    q->ParamByName("1").SetValue(valor);
    q->Open();
    // No matching row gives nullptr, so callers must test the result before using it.
    if (q->IsEmpty()) return nullptr;
    auto params = std::make_unique<qk::db::TParams>();
    for (int i = 0; i < q->FieldCount(); ++i) {
        auto& f = q->Fields(i);
        auto& p = params->CreateParam(f.FieldName(), qk::db::TFieldType::ftString, qk::db::TParamType::ptInputOutput);
        // Every value is handed over as text and a null becomes empty text, so the two look alike
        // to the caller.
        p.SetAsString(f.IsNull() ? std::string() : f.AsString());
    }
    return params;
}

Variant RetornaConfiguracao(const std::string& campo) {
    ValidaIdentificador(campo);
    auto q = NovaQuery();
    // There is no WHERE clause: the first row fetched supplies the value.
    q->SQL().Add("SELECT " + campo + " FROM TALVO.CONFIG_TALVO");
    q->Open();
    if (q->IsEmpty()) return Variant();
    return q->Fields(0).Value();
}

double LayoutExportacaoAtivo(double idLayoutExp) {
    auto q = NovaQuery();
    q->SQL().Add("SELECT ativo FROM talvo_ven.layout_exp WHERE id_layout_exp = :id_layout_exp");
    q->ParamByName("id_layout_exp").SetAsFloat(idLayoutExp);
    q->Open();
    // An unknown layout gives the same 0 as a row whose ativo is 0.
    if (q->IsEmpty()) return 0;
    return q->FieldByName("ativo").AsFloat();
}

bool RecursoIntegracaoHabilitado(const std::string& nomeApi, const std::string& nomeRecurso) {
    auto q = NovaQuery();
    q->SQL().Add("select 1 ");
    q->SQL().Add(" from talvo_mat.integracao_api     ia ");
    q->SQL().Add(" ,    talvo_mat.integracao_recurso ir ");
    q->SQL().Add("where upper(ir.nome_recurso) = upper(:NomeRecurso) ");
    q->SQL().Add("  and ir.id_integracao_api   = ia.id_integracao_api ");
    // The API name needs only to contain the given text, ignoring case: "abc" finds "X_ABC_2". The
    // resource name above must match in full, and an API without a URL does not count.
    q->SQL().Add("  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%') ");
    q->SQL().Add("  and ia.url                 is not null ");
    q->ParamByName("nomeApi").SetAsString(nomeApi);
    q->ParamByName("NomeRecurso").SetAsString(nomeRecurso);
    q->Open();
    return !q->IsEmpty();
}

TQuery* AbreQuery(std::unique_ptr<TQuery>& query, const std::string& sql) {
    // Replacing the caller's query destroys the previous one, so pointers obtained from an earlier
    // call with it become invalid. The returned pointer does not own the query.
    query = NovaQuery();
    query->SQL().Clear();
    query->SQL().Add(sql);
    query->Open();
    return query.get();
}

bool RegistroAlterado(const qk::db::TDataSet* query) {
    using qk::db::TDataSetState;
    if (!query || !query->Active()) return false;
    auto* ds = const_cast<qk::db::TDataSet*>(query);
    // A record being inserted is examined even if the dataset reports itself empty.
    if (ds->State() != TDataSetState::dsInsert && ds->IsEmpty()) return false;
    const TDataSetState state = ds->State();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const auto& f = ds->Fields(i);
        // Blobs go by their Modified flag in whatever state the dataset is; the other fields are
        // examined only while editing or inserting.
        if (f.IsBlob()) {
            if (f.Modified()) return true;
        } else if (state == TDataSetState::dsEdit) {
            // Comparing with the old value means that a field changed and then changed back counts
            // as unaltered.
            if (f.Value().AsString() != f.OldValue().AsString()) return true;
        } else if (state == TDataSetState::dsInsert) {
            // A new record has no earlier values to compare with, so a single filled field is
            // enough, whoever filled it.
            if (!f.IsNull()) return true;
        }
    }
    return false;
}

// Each line is trimmed and followed by one blank, and the last blank is trimmed off: "  a" and "b
// " become "a b".
std::string JuntaLinhas(const std::string& texto) {
    std::string r;
    for (const std::string& linha : qk::SplitLines(texto)) r += qk::Trim(linha) + " ";
    return qk::Trim(r);
}

// Reading consumes the rows: they are deleted once all have been collected, so an error while
// reading leaves them in place. The result has one "name=value" line per row, in n_value order.
std::string ParametrosSessaoBDE() {
    auto q = NovaQuery();
    q->SQL().Add("select * from talvo.talvo_session where name like '*BDE*%' order by n_value");
    q->Open();
    std::string linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        // Every "*BDE*" goes, in one pass from left to right.
        const std::string lido = q->FieldByName("name").AsString();
        std::string nome;
        for (size_t i = 0; i < lido.size();) {
            // Text joined by a removal is not scanned again: "*BDE*X" gives "X", but "*B*BDE*DE*"
            // gives "*BDE*".
            if (lido.compare(i, 5, "*BDE*") == 0) {
                i += 5;
            } else {
                nome += lido[i++];
            }
        }
        linhas += nome + "=" + q->FieldByName("c_value").AsString() + "\r\n";
    }
    q->Close();
    auto d = NovaQuery();
    d->SQL().Add("delete talvo.talvo_session where name like '*BDE*%'");
    d->ExecSQL();
    return linhas;
}

} // namespace qk::frame
