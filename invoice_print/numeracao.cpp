/*
 * Gives an entry invoice its number and writes it wherever it is kept, in one transaction.
 * NumeraNota drives the work: it locks the sequence table, reads the next number, posts it to the
 * host's dataset, runs the storing block and commits. The lock has to come before the read,
 * otherwise two simultaneous prints could compute the same number. The statement builders only
 * return text; the helpers load it into queries on the session that owns the transaction.
 */
#include "invoice_print/numeracao.h"

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace qk::invoice_print {

using db::TQuery;

namespace {

constexpr const char* kBanco = "Data_Base";
constexpr const char* kPontoSalvo = "NUMERA_NOTA_ENTRADA";

void Linhas(TQuery& q, const std::vector<std::string>& linhas) {
    for (const std::string& l : linhas) q.SQL().Add(l);
}

// A second print waits at this statement until the first one's transaction ends, because Oracle
// holds a table lock that long. It therefore has to run on the transaction's own session.
void Bloqueia(db::TSession* sessao) {
    TQuery q;
    q.Session = sessao;
    q.DatabaseName = kBanco;
    Linhas(q, BloqueioNumeracao());
    q.ExecSQL();
}

// With 999999 stored, Max + 1 gives 1000000 and the caller receives 1000001; Grava stores that, so
// the sequence goes on with 1000002.
double ProximaNota(Numeracao v, double empresa, db::TSession* sessao) {
    TQuery q;
    q.Session = sessao;
    q.DatabaseName = kBanco;
    Linhas(q, ConsultaProximaNumeracao(v));
    q.ParamByName("empresa").SetAsFloat(empresa);
    q.Open();
    // Max over no row is NULL: numbering would give the invoice number 0 and
    // leave the company's sequence as it was, so the print stops here instead.
    if (q.FieldByName("proxima_nota").IsNull())
        throw Exception("A empresa " + FloatToStr(empresa) + kMsgSemSequenciaNota);
    return PulaSeisZeros(q.FieldByName("proxima_nota").AsFloat());
}

void Grava(Numeracao v, const db::TDataSet& cab, const db::TDataSet* propriedade, double nota,
           db::TSession* sessao) {
    TQuery q;
    q.Session = sessao;
    q.DatabaseName = kBanco;
    std::string idPropriedade;
    // Without an open property row the text stays empty, and the block then leaves the invoice's
    // ID_PROPRIEDADE_RURAL as it is.
    if (v == Numeracao::Vaspurel && propriedade && propriedade->Active() && !propriedade->Eof())
        idPropriedade = FloatToStr(propriedade->FieldByName("id_propriedade_rural").AsFloat());
    Linhas(q, BlocoNumeracao(v, idPropriedade));
    q.ParamByName("nota").SetAsFloat(nota);
    q.ParamByName("empresa").SetAsFloat(cab.FieldByName("codigo_empresa").AsFloat());
    q.ParamByName("sequencial_nota_entrada").SetAsFloat(cab.FieldByName("sequencial_nota_entrada").AsFloat());
    q.ParamByName("documento").SetAsFloat(nota);
    q.ExecSQL();
}

} // namespace

std::vector<std::string> BloqueioNumeracao() {
    return {"Begin ", "lock table talvo_mat.nota_saida_sequencia in exclusive mode; ", "End; "};
}

std::vector<std::string> ConsultaProximaNumeracao(Numeracao v) {
    return {v == Numeracao::Vaspurel ? "Select /*PRG# 1688*/ Max(sequencia_nota) + 1 proxima_nota "
                                     : "Select Max(sequencia_nota) + 1 proxima_nota ",
            "  from talvo_mat.nota_saida_sequencia ", " where codigo_empresa = :empresa "};
}

std::vector<std::string> BlocoNumeracao(Numeracao v, const std::string& idPropriedade) {
    std::vector<std::string> linhas = {
        " BEGIN  ",
        v == Numeracao::Vaspurel ? " UPDATE /*PRG# 1688*/ TALVO_MAT.NOTA_SAIDA_SEQUENCIA "
                                 : " UPDATE TALVO_MAT.NOTA_SAIDA_SEQUENCIA ",
        "    SET SEQUENCIA_NOTA = :nota     ",
        "  WHERE CODIGO_EMPRESA = :empresa; ",
        " UPDATE TALVO_MAT.NOTA_ENTRADA ",
        "    SET USO_INTERNO  = 'I',  ",
        "        NOTA_ENTRADA = :nota   ",
    };
    // The leading comma continues the SET list, so this line has to stand between NOTA_ENTRADA =
    // :nota and the WHERE. The identifier becomes part of the statement itself, so it must be a
    // number's text.
    if (!idPropriedade.empty()) linhas.push_back("     , ID_PROPRIEDADE_RURAL = " + idPropriedade);
    linhas.insert(linhas.end(),
                  {"  WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; ",
                   " UPDATE TALVO_MAT.CONTA_CORRENTE_ESTOQUE ",
                   "    SET DOCUMENTO = :documento ",
                   "  WHERE SEQUENCIAL_MATERIAL IN ( SELECT SEQUENCIAL_MATERIAL FROM TALVO_MAT.ITEM_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) ",
                   // Only this invoice's movements: another invoice's movement of the same
                   // material keeps the document it has.
                   "    AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; ",
                   " END;          "});
    return linhas;
}

double PulaSeisZeros(double numero) {
    const std::string s = FloatToStr(numero);
    // 2000000 becomes 2000001, while 1200000 stays because it ends in only five zeros. The length
    // test comes first since s.size() - 6 would wrap around on a shorter text.
    if (s.size() > 6 && s.compare(s.size() - 6, 6, "000000") == 0) return numero + 1;
    return numero;
}

double NumeraNota(Numeracao variante, const db::TDataSet& cab, db::TDataSet& notasDoDono,
                  const db::TDataSet* propriedade, db::TSession* sessao) {
    // The storing block sets USO_INTERNO to 'I', which is how a later print ends here before any
    // lock or transaction.
    if (!cab.FieldByName("USO_INTERNO").IsNull()) return cab.FieldByName("NOTA_ENTRADA").AsFloat();
    db::TSession& s = sessao ? *sessao : db::TSession::Default();
    db::TDatabase* banco = s.FindDatabase(kBanco);
    if (!banco) throw Exception(std::string("Banco de dados não encontrado: ") + kBanco);
    // Inside the host's transaction only this step's work is undone on failure
    // and nothing of the host's is committed.
    db::Transaction transacao(*banco, kPontoSalvo);
    double nota = 0;
    try {
        Bloqueia(&s);
        nota = ProximaNota(variante, cab.FieldByName("CODIGO_EMPRESA").AsFloat(), &s);
        // The host may already be editing the invoice; Post then takes its pending changes along
        // with the number.
        if (!notasDoDono.Editing()) notasDoDono.Edit();
        notasDoDono.FieldByName("nota_entrada").SetAsFloat(nota);
        notasDoDono.Post();
        Grava(variante, cab, propriedade, nota, &s);
        transacao.Commit();
    } catch (...) {
        transacao.Rollback();
        // An error between Edit and Post leaves the record in edit state, which has to end before
        // the cached changes are dropped.
        if (notasDoDono.Editing()) notasDoDono.Cancel();
        notasDoDono.CancelUpdates();
        throw;
    }
    notasDoDono.CommitUpdates();
    return nota;
}

} // namespace qk::invoice_print
