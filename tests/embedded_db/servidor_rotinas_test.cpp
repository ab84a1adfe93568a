// The server routines, the database's rules and the column checks against the
// embedded file's: the same statements (the system's Oracle text, through each
// database's connection) with the same inputs give the same results and the
// same error texts on both; every routine that changes state refuses to act
// inside a user's text; and on the server the role cannot reach what a user's
// text must not (settings, locks, notifications, pipes, other sessions).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"
#include "servidor_teste.h"

namespace qk::embedded_db::testing {
namespace {

// ------------------------------------------------------------------ values on both sides

struct Arg {
    // Whether valor is a date cannot be seen from the number alone, so data goes to the connection
    // along with it in Executa. The same 46000 is a plain number when made by N and 2025-12-09
    // when made by D.
    Variant valor;
    bool data = false;   // a DATE: a day count since 1899-12-30
};
Arg N(double v) { return {Variant(v)}; }
Arg T(const char* v) { return {Variant(std::string(v))}; }
// The whole part is the day and the fraction the time: 46000.5 is noon of 2025-12-09.
Arg D(double dia) { return {Variant::FromDateTime(dia), true}; }
// A null has no date mark, even where the routine expects a date.
Arg Nulo() { return {Variant()}; }

// Results are compared to 12 significant digits.
std::string Numero12(double v) { return Numero(v, 12); }

// TALVO.PKG_TALVO.GET_EMPRESA → talvo.pkg_talvo__get_empresa, as the translator writes it.
std::string NomeNoServidor(const std::string& oracle) { return db::translator::RoutineRegistry::ServerFunctionName(oracle); }

// ------------------------------------------------------------------ steps

enum class Tipo {
    Funcao,         // a function's result (SELECT f(:A1, …) FROM DUAL)
    Procedimento,   // a procedure (BEGIN p(:A1, …); END;): "ok" or the error
    Usuario,        // the session's user becomes `texto`
    Sql,            // a statement; :A1… are the arguments
    Leitura,        // the rows of a query
    Estado,         // the session's company (EMPRESA) or a variable of Session().vars
};

// The helpers below fill these fields by position, so their order is part of the contract. Both
// sides are compared at each step in any case; esperado and trecho add a check against a fixed
// text, so that two databases that are wrong in the same way do not pass.
struct Passo {
    Tipo tipo;
    std::string texto;   // routine, user, statement or variable
    std::vector<Arg> args = {};
    const char* esperado = nullptr;   // worked out by hand, where given
    const char* trecho = nullptr;     // what the result says, where the whole is the driver's
};
// Without an expected value, the step checks only that both sides agree.
Passo F(std::string r, std::vector<Arg> a = {}, const char* e = nullptr) { return {Tipo::Funcao, r, a, e}; }
// Success is expected unless another text is given; a refusal is written as the error text with
// "erro: " before it.
Passo P(std::string r, std::vector<Arg> a = {}, const char* e = "ok") { return {Tipo::Procedimento, r, a, e}; }
Passo U(std::string u) { return {Tipo::Usuario, u}; }
Passo S(std::string sql, std::vector<Arg> a = {}, const char* e = "ok") { return {Tipo::Sql, sql, a, e}; }
// The rows are expected as one text, with a bar between columns and a semicolon after each row:
// "1|X;2|Y;". An empty expected text means no rows, whereas leaving it out means that both sides
// need only agree.
Passo L(std::string sql, const char* e = nullptr) { return {Tipo::Leitura, sql, {}, e}; }
Passo E(std::string var, const char* e = nullptr) { return {Tipo::Estado, var, {}, e}; }
// A statement that breaks a constraint: the error names it (its whole text is the driver's).
Passo V(std::string sql, const char* trecho) { return {Tipo::Sql, sql, {}, nullptr, trecho}; }

// The steps of a case share one connection on each side, so the user, the company and the changed
// rows carry over from step to step. Moving a step can change what the later ones should give.
struct Caso {
    const char* nome;
    std::vector<Passo> passos;
};

// The kinds of number are written alike, because the two drivers may return the same value as an
// integer, a float or a boolean: 1, 1.0 and true all give "1". A null becomes "nulo", which a text
// holding that same word would also give.
std::string Texto(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Null: return "nulo";
    case Variant::Type::Integer:
    case Variant::Type::Float:
    case Variant::Type::Boolean: return Numero12(v.AsFloat());
    case Variant::Type::DateTime: return Data(v.AsDateTime());
    default: return v.AsString();
    }
}

// A step on one database, through the system's connection to it.
std::string Executa(db::Connection& c, const Passo& p) {
    // The parameters are named A1, A2 and so on, which is also how the statements of S refer to
    // them. For two arguments lista is ":A1, :A2".
    db::ParamValues params;
    std::string lista;
    for (size_t i = 0; i < p.args.size(); ++i) {
        params.push_back({"A" + std::to_string(i + 1), p.args[i].valor, p.args[i].data});
        lista += (i ? ", :A" : ":A") + std::to_string(i + 1);
    }
    // A routine without arguments is called without parentheses, as Oracle allows. Only the
    // function and procedure steps use this text; statements and queries run p.texto as it stands.
    const std::string chamada = p.texto + (p.args.empty() ? "" : "(" + lista + ")");
    try {
        switch (p.tipo) {
        case Tipo::Funcao: {
            auto cur = c.Query("SELECT " + chamada + " FROM DUAL", params);
            // A function that returns NULL gives "nulo"; a query without any row gives "sem
            // linha", so the two cannot be confused.
            return cur->Next() ? Texto(cur->Value(0)) : "sem linha";
        }
        case Tipo::Procedimento: c.Execute("BEGIN " + chamada + "; END;", params); return "ok";
        // Only the connection's session object is changed and no statement is sent from here. The
        // steps that follow show whether each database sees the new user.
        case Tipo::Usuario: c.Session().user = p.texto; return "ok";
        case Tipo::Sql: c.Execute(p.texto, params); return "ok";
        case Tipo::Leitura: {
            auto cur = c.Query(p.texto, params);
            std::string out;
            while (cur->Next()) {
                // Each row ends in a semicolon, so one row of nulls ("nulo|nulo;") still differs
                // from no row at all, which gives an empty text.
                for (size_t i = 0; i < cur->Columns().size(); ++i) out += (i ? "|" : "") + Texto(cur->Value(i));
                out += ";";
            }
            return out;
        }
        case Tipo::Estado: {
            auto& s = c.Session();
            // Zero is how the session object says that there is no company, so it is written like
            // the null that GET_EMPRESA returns in that case.
            if (p.texto == "EMPRESA") return s.company == 0 ? "nulo" : Numero12(s.company);
            // A variable that was not set and one that is empty count as the same, as '' is NULL
            // in Oracle.
            auto it = s.vars.find(p.texto);
            return it == s.vars.end() || it->second.empty() ? "nulo" : it->second;
        }
        }
    } catch (const EDatabaseError& e) {
        // The error becomes the result of the step, so its text is compared between the databases
        // like any other value. Exceptions of other types are not caught here and fail the test.
        return "erro: " + e.TechnicalText();
    }
    return "?";
}

// Each case on a new connection to each database, inside a transaction that
// is rolled back at its end.
void Roda(const std::function<std::unique_ptr<db::Connection>()>& embutido,
          const std::function<std::unique_ptr<db::Connection>()>& servidor, const std::vector<Caso>& casos) {
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // New connections for each case, so that no company, user or pending entry of an earlier
        // case can reach this one.
        auto a = embutido(), b = servidor();
        a->StartTransaction();
        b->StartTransaction();
        for (size_t i = 0; i < caso.passos.size(); ++i) {
            const Passo& p = caso.passos[i];
            // Steps go on after one that failed, and several cases rely on it: after
            // SET_EMPRESA('abc') is refused, GET_EMPRESA must still give 7. A refused statement
            // must therefore leave the server's transaction usable.
            const std::string noEmbutido = Executa(*a, p), noServidor = Executa(*b, p);
            EXPECT_EQ(noServidor, noEmbutido) << "passo " << i + 1 << ": " << p.texto;
            // Only the embedded result is held against the expected text. The check above has
            // already compared the server with it, so the two together cover both sides.
            if (p.esperado) EXPECT_EQ(noEmbutido, p.esperado) << "passo " << i + 1 << ": " << p.texto;
            if (p.trecho) EXPECT_NE(noEmbutido.find(p.trecho), std::string::npos) << "passo " << i + 1 << ": " << p.texto;
        }
        // Undoes the rows that the case wrote, so that cases can change the demo data freely and
        // run in any order.
        a->Rollback();
        b->Rollback();
    }
}

// Supplies Roda with the two ways to open a connection. They are passed as functions and not as
// open connections because each case needs new ones.
class RotinasDoServidor : public ServidorTalvoTest {
protected:
    // The cases on the embedded file and on the server.
    void Compara(const std::vector<Caso>& casos) {
        // The lambda names the base type so that both factories return the same kind of pointer.
        Roda([this] { return std::unique_ptr<db::Connection>(Embutido()); }, [this] { return NoServidor(); }, casos);
    }
};

// ------------------------------------------------------------------ session routines

const char* const kGetEmpresa = "TALVO.PKG_TALVO.GET_EMPRESA";
const char* const kSetEmpresa = "TALVO.PKG_TALVO.SET_EMPRESA";
const char* const kSetPrograma = "TALVO.PKG_TALVO.SET_PROGRAMA";
const char* const kNoInsert = "TALVO.PKG_TALVO.GET_NO_INSERT";
const char* const kNoUpdate = "TALVO.PKG_TALVO.GET_NO_UPDATE";
const char* const kNoDelete = "TALVO.PKG_TALVO.GET_NO_DELETE";
const char* const kPermissao = "TALVO.PERMISSAO_EMPRESA";
const char* const kMensagem = "TALVO.PKG_ERRO.MENSAGEM_ERRO";
const char* const kErro06502 = "erro: ORA-06502: PL/SQL: erro numérico ou de valor";

// Each case first sets up its own state. In the case on rights, screen 0 is the general row
// (insert 1, update null, delete 0) and 1599 has its own (null, 1, null). With screen 1599 the
// insert right is null and not 1, since a row is taken whole and is not filled in from the general
// one. Screen 2075 has no row and falls back to the general 1.
TEST_F(RotinasDoServidor, DaSessaoComoNoArquivoEmbutido) {
    // F asks the database and E asks the connection's session object, so using both after a change
    // shows that they agree. Company 1 is made inactive as the last step of its case, because the
    // earlier permissions depend on its being active.
    Compara(
         {
             {"a empresa da sessão",
              {
                  F(kGetEmpresa, {}, "nulo"),   // a new session has none
                  P(kSetEmpresa, {N(1)}), F(kGetEmpresa, {}, "1"), E("EMPRESA", "1"),
                  P(kSetEmpresa, {Nulo()}), F(kGetEmpresa, {}, "nulo"),   // NULL clears it
                  P(kSetEmpresa, {N(2.5)}), F(kGetEmpresa, {}, "2.5"),
                  P(kSetEmpresa, {T("7")}), F(kGetEmpresa, {}, "7"),       // a number as text
                  P(kSetEmpresa, {T("abc")}, kErro06502), F(kGetEmpresa, {}, "7"),
                  P(kSetEmpresa, {N(0)}), F(kGetEmpresa, {}, "nulo"),      // 0 is none
              }},
             {"os direitos do usuário na tela",
              {
                  U("DEMO"),
                  S("DELETE FROM TALVO.DIREITO_USUARIO WHERE USUARIO = 'DEMO'"),
                  F(kNoInsert, {}, "nulo"),   // no row: null, which the screens read as allowed
                  S("INSERT INTO TALVO.DIREITO_USUARIO (USUARIO, CODIGO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                    "VALUES ('DEMO', 0, 1, NULL, 0)"),
                  S("INSERT INTO TALVO.DIREITO_USUARIO (USUARIO, CODIGO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                    "VALUES ('DEMO', 1599, NULL, 1, NULL)"),
                  F(kNoInsert, {}, "1"), F(kNoUpdate, {}, "nulo"), F(kNoDelete, {}, "0"),
                  // The screen's own row wins, nulls and all.
                  P(kSetPrograma, {N(1599)}), E("PKG_TALVO.PROGRAMA", "1599"),
                  F(kNoInsert, {}, "nulo"), F(kNoUpdate, {}, "1"), F(kNoDelete, {}, "nulo"),
                  P(kSetPrograma, {N(1599.7)}), F(kNoUpdate, {}, "1"),    // the screen number is truncated
                  P(kSetPrograma, {N(2075)}), F(kNoInsert, {}, "1"),      // a screen without a row: the general one
                  P(kSetPrograma, {T("1599")}), F(kNoUpdate, {}, "1"),
                  P(kSetPrograma, {T("x")}, kErro06502),
                  P(kSetPrograma, {Nulo()}), E("PKG_TALVO.PROGRAMA", "0"), F(kNoInsert, {}, "1"),
                  U("demo"), F(kNoInsert, {}, "1"),    // user names compare in upper case
                  U("MARIA"), F(kNoInsert, {}, "nulo"),
              }},
             {"os parâmetros de idioma",
              {
                  E("NLS_DATE_FORMAT", "nulo"),
                  P("TALVO.SET_NLS_PARAMETERS"),
                  E("NLS_LANGUAGE", "BRAZILIAN PORTUGUESE"), E("NLS_TERRITORY", "BRAZIL"),
                  E("NLS_DATE_LANGUAGE", "BRAZILIAN PORTUGUESE"), E("NLS_DATE_FORMAT", "DD/MM/YYYY"),
                  E("NLS_NUMERIC_CHARACTERS", ",."),
              }},
             {"a permissão de trabalhar na empresa",
              {
                  U("DEMO"), F(kPermissao, {N(1)}, "1"),
                  F(kPermissao, {N(5)}, "0"),        // the branch: only the administrator
                  F(kPermissao, {N(2)}, "0"),        // no such company
                  F(kPermissao, {Nulo()}, "0"),
                  F(kPermissao, {T("1")}, "1"),
                  F(kPermissao, {T("um")}, kErro06502),
                  U("TALVO"), F(kPermissao, {N(5)}, "1"),
                  U("MARIA"), F(kPermissao, {N(1)}, "0"),   // not linked to the company
                  U("DEMO"), S("UPDATE TALVO_FIS.EMPRESA SET ATIVO = 0 WHERE CODIGO_EMPRESA = 1"),
                  F(kPermissao, {N(1)}, "0"),        // an inactive company is not usable
              }},
         });
}

// The same failure is worded differently by SQLite and by Oracle, and the user must read one
// message for both. All the texts are passed as plain arguments, so no real error is needed to
// test them.
TEST_F(RotinasDoServidor, MensagemDeErroComoNoArquivoEmbutido) {
    const char* const unico = "Registro já cadastrado! Já existe um registro com esta identificação.";
    // For application errors the code and the blanks after it are removed and the text ends at the
    // first line break: "ORA-20010:   Sem estoque.\r\nlinha 2" gives "Sem estoque.". When nothing
    // but blanks follows, or the code is not a number as in ORA-2000X, the text comes back whole.
    Compara(
         {{"os textos amigáveis",
           {
               F(kMensagem, {T("UNIQUE constraint failed: TALVO_FIS__EMPRESA.CODIGO_EMPRESA")}, unico),
               F(kMensagem, {T("unique CONSTRAINT failed: X")}, unico),   // letter case of a-z ignored
               F(kMensagem, {T("ORA-00001: unique constraint (TALVO_FIS.PK_EMPRESA) violated")}, unico),
               F(kMensagem, {T("ora-00001: Ç")}, unico),
               F(kMensagem, {T("NOT NULL constraint failed: TALVO_FIS__EMPRESA.RAZAO_SOCIAL")},
                 "Campo obrigatório não informado!"),
               F(kMensagem, {T("ORA-12899: value too large for column \"TALVO\".\"USUARIO\".\"NOME\" (actual: 61, "
                               "maximum: 60)")},
                 "Texto maior que o tamanho do campo! Reduza o texto informado."),
               // An application error carries its own text for the user.
               F(kMensagem, {T("ORA-20001: Material bloqueado para compra.\nORA-06512: at line 1")},
                 "Material bloqueado para compra."),
               F(kMensagem, {T("ORA-20010:   Sem estoque.\r\nlinha 2")}, "Sem estoque."),
               F(kMensagem, {T("ORA-20001:    ")}, "ORA-20001:    "),   // nothing of its own: as given
               F(kMensagem, {T("ORA-2000X: texto")}, "ORA-2000X: texto"),
               F(kMensagem, {T("Erro qualquer do servidor")}, "Erro qualquer do servidor"),
               F(kMensagem, {Nulo()}, "nulo"),
               F(kMensagem, {T("")}, "nulo"),   // '' is NULL
           }}});
}

// ------------------------------------------------------------------ accounting inconsistencies

const char* const kRegistra = "TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA";
const char* const kGrava = "TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA";
const char* const kZera = "TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA";
// The order by date and key makes the joined rows predictable; without it the databases could
// return the same rows in different orders. The %s takes the table's name in Lista and must stay
// the only conversion in this text.
const char* const kLista =
    "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM %s ORDER BY DATA, CHAVE";

// The finished query is well under 256 characters for the table used here. A much longer name
// would be cut off by snprintf, and the query would then fail.
std::string Lista(const char* tabela) {
    char buf[256];
    std::snprintf(buf, sizeof buf, kLista, tabela);
    return buf;
}

// Registered entries wait in the session until GRAVA_INCONSISTENCIA moves them to the table, and
// ZERA_INCONSISTENCIA clears both places. That is why the list is read before and after each call,
// and why a second GRAVA must leave the count at 3.
TEST_F(RotinasDoServidor, InconsistenciasContabeisComoNoArquivoEmbutido) {
    // This is a session table, so the rows seen here are those of the case's own connection.
    const std::string lista = Lista("TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO");
    // The entries go in with the later date first, so the sorted result shows that the order comes
    // from the query. An empty document number is read back as "nulo". With company 0 the row is
    // stored with a null company, just as GET_EMPRESA gives null for 0.
    Compara(
         {{"registradas, gravadas e zeradas",
           {
               P(kSetEmpresa, {N(1)}),
               // 46001 = 2025-12-10, 46000 = 2025-12-09.
               P(kRegistra, {D(46001), N(20), T("NFE"), T("NF 20"), T("Conta contábil não informada")}),
               P(kRegistra, {D(46000), N(10), T("NFS"), T(""), T("Centro de custo inválido")}),
               P(kRegistra, {Nulo(), Nulo(), Nulo(), Nulo(), Nulo()}),   // no key: 0
               L(lista, ""),   // nothing in the table before grava
               P(kGrava),
               L(lista,
                 "1|2025-12-09 00:00:00|10|NFS|nulo|Centro de custo inválido;"
                 "1|2025-12-10 00:00:00|20|NFE|NF 20|Conta contábil não informada;"
                 "1|nulo|0|nulo|nulo|nulo;"),   // nulls last, as on the server
               P(kGrava),   // nothing pending any more
               L("SELECT COUNT(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO", "3;"),
               P(kRegistra, {D(46002), N(30), T("NFE"), T("x"), T("ainda não gravada")}),
               P(kZera),
               L(lista, ""),
               P(kGrava),   // the pending one was forgotten too
               L(lista, ""),
               P(kSetEmpresa, {N(0)}),
               P(kRegistra, {D(46000), N(1), T("NFE"), T("1"), T("sem empresa")}),
               P(kGrava),
               L(lista, "nulo|2025-12-09 00:00:00|1|NFE|1|sem empresa;"),
           }}});
}

// ------------------------------------------------------------------ stock, invoices, requests, accounts, products

TEST_F(RotinasDoServidor, DeEstoqueNotasSolicitacoesContasEProdutosComoNoArquivoEmbutido) {
    // Material 1001 in warehouse 1 (company 1): receipts 500 (1150,00) on 45670.4 = 2025-01-13 09:36,
    // 300 (720,00) on 45690.4, 100 (260,00) on 46359.4 = 2026-12-03 09:36; issue 350 on 45700.6.
    Compara(
         {{"estoque e custo",
           {
               F("TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", {N(1001), N(1), D(45800)}, "450"),   // 500 + 300 - 350
               F("TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", {N(1001), N(1), D(45690)}, "800"),   // the whole day counts
               F("TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", {N(1001), N(1), D(45669)}, "0"),
               F("TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", {N(1001), N(1), Nulo()}, "550"),     // no limit
               F("TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", {N(1001), N(2), D(45800)}, "0"),
               F("TALVO_MAT.ESTOQUE_ATUAL", {N(1001), Nulo(), Nulo()}, "550"),
               F("TALVO_MAT.ESTOQUE_ATUAL", {N(1001), Nulo(), N(5)}, "0"),
               F("TALVO_MAT.ESTOQUE_ATUAL", {N(1005), D(46400), Nulo()}, "50"),   // 150 + 30 - 40 - 35 - 45 - 10
               F("TALVO_MAT.CUSTO_MEDIO", {N(1001), Nulo(), Nulo()}, "2.366667"),   // 2130 / 900
               F("TALVO_MAT.CUSTO_MEDIO", {N(1001), D(45680), N(1)}, "2.3"),        // 1150 / 500
               F("TALVO_MAT.CUSTO_MEDIO", {N(9999), Nulo(), Nulo()}, "0"),
               F("TALVO_MAT.DATA_ULTIMA_ENTRADA", {N(1001), Nulo()}, "2026-12-03 09:36:00"),
               F("TALVO_MAT.DATA_ULTIMA_ENTRADA", {N(1001), D(45680)}, "2025-01-13 09:36:00"),
               F("TALVO_MAT.DATA_ULTIMA_SAIDA", {N(1001)}, "2025-02-12 14:24:00"),
               F("TALVO_MAT.DATA_ULTIMA_SAIDA", {N(9999)}, "nulo"),
               // Alcohol 1005: receipts 150 (46250.4, warehouse 1) and 30 (46327.4, warehouse 4 of company 5);
               // issues in warehouse 1 of 40, 35, 45 and 10 on 46270.4, 46303.4, 46340.4 and 46362.4.
               F("TALVO_MAT.ENTRADAS", {N(1005), D(46250), D(46330), Nulo()}, "180"),
               F("TALVO_MAT.ENTRADAS", {N(1005), D(46250), D(46330), N(1)}, "150"),
               F("TALVO_MAT.SAIDAS", {N(1005), D(46250), D(46362), N(1)}, "130"),
               F("TALVO_MAT.SAIDAS", {N(1005), Nulo(), D(46362), Nulo()}, "0"),
               // 46340 = 2026-11-14: November's issues (45), October's (35).
               F("TALVO_MAT.CONSUMO_ACUMULADO", {N(1), N(1005), D(46340), T("AT")}, "45"),
               F("TALVO_MAT.CONSUMO_ACUMULADO", {N(1), N(1005), D(46340), T("AN")}, "35"),
               F("TALVO_MAT.CONSUMO_ACUMULADO", {N(1), N(1005), D(46340), Nulo()}, "45"),
               // Gloves 1004: issues of 300 (2026-10-02), 450 (2026-11-03), 150 (2026-12-01); the three months
               // before December 2026: (300 + 450) / 3.
               F("TALVO_MAT.CONSUMO_MEDIO", {N(1004), D(46380)}, "250"),
               F("TALVO_MAT.CONSUMO_MEDIO_PERIODO_MES", {N(1005), D(46250), D(46362), N(4)}, "32.5"),   // 130 / 4
               F("TALVO_MAT.CONSUMO_MEDIO_PERIODO_MES", {N(1005), D(46250), D(46362), N(0)}, "130"),
               F("TALVO_MAT.CONSUMO_MEDIO_PERIODO", {N(1005), D(46250), D(46362), N(1)}, "34.5132743363"),   // 130 * 30 / 113
               F("TALVO_MAT.CONSUMO_MEDIO_PERIODO", {N(1005), D(46362), D(46250), N(1)}, "0"),
               F("TALVO_MAT.CONSUMO_MEDIO_PERIODO", {N(1005), Nulo(), D(46362), N(1)}, "nulo"),
           }},
          {"notas de entrada",
           {
               // Invoice 1001: items of 2280,00 (ICMS 12%), 1078,80 (17%, IPI 53,94) and 154,00 (12%).
               F("TALVO_MAT.F_BASE_ICMS", {N(1001)}, "3512.8"),
               F("TALVO_MAT.F_VALOR_ICMS", {N(1001)}, "475.48"),   // 273,60 + 183,396 + 18,48
               F("TALVO_MAT.F_VALOR_IPI", {N(1001)}, "53.94"),
               F("TALVO_MAT.F_ALIQUOTA_ICMS", {N(1001)}, "17"),
               F("TALVO_MAT.F_BASE_ICMS", {N(1003)}, "0"),   // its one item has no rate
               F("TALVO_MAT.F_NATUREZA_OPERACAO", {N(1001)}, "1.101"),
               F("TALVO_MAT.NATUREZA_DEVOLUCAO", {N(1002)}, "1.556"),
               F("TALVO_MAT.F_NATUREZA_OPERACAO", {N(9999)}, "nulo"),
               F("TALVO_MAT.F_VALOR_ICMS", {N(9999)}, "0"),
           }},
          {"compras e solicitações",
           {
               // Open orders of 1001: 200 - 50 (company 1) and 60 (company 5); order 3 is cancelled.
               F("TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", {N(1001)}, "210"),
               F("TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", {N(1001), N(5)}, "60"),
               F("TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", {N(1001), N(0)}, "210"),
               F("TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", {N(1004)}, "0"),
               // Open requests of 1003 in warehouse 2 of company 1: 5 + 8 + 3 + 50 + 70 + 9 + 2.
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO",
                 {N(1003), N(2), N(1), D(46400), Nulo(), Nulo()}, "147"),
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO",
                 {N(1003), N(2), N(1), D(46400), N(2026), N(17)}, "77"),
               // Requested up to 2026-11-24: 2026/11 (that day), 16 and 17.
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO",
                 {N(1003), N(0), N(0), D(46350), Nulo(), Nulo()}, "125"),
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.CONSUMO_MEDIO_TRIMESTRE", {N(1004), D(46380), N(1)}, "250"),
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.CONSUMO_MEDIO_TRIMESTRE", {N(1004), D(46380), N(5)}, "0"),
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA", {N(1001), Nulo(), Nulo()}, "2.6"),   // 260 / 100
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA", {N(1001), D(46000), N(1)}, "2.4"),   // 720 / 300
               F("TALVO_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA", {N(9999), Nulo(), Nulo()}, "nulo"),
               F("TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {N(4)}, "1"),
               F("TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {N(1)}, "0"),
           }},
          {"parâmetros iniciais dos produtos",
           {
               S("UPDATE TALVO_VEN.PRODUTO SET QUANTIDADE_CAIXA = NULL, DIAS_VALIDADE = 9, ALTERADO = 0"),
               P("TALVO_VEN.PKG_PRODUTO.SETAR_PARAMETROS_INCIAIS", {N(1002)}),
               L("SELECT QUANTIDADE_CAIXA, PRINCIPAL, DIAS_VALIDADE, DIAS_INCUBACAO, METODO_CONVERSAO_UNIDADE, ALTERADO "
                 "FROM TALVO_VEN.PRODUTO WHERE CODIGO_MATERIAL = 1002",
                 "1|1|9|0|E|1;"),
           }}});
}

// ------------------------------------------------------------------ the rules the database keeps

TEST_F(RotinasDoServidor, RegrasDoBancoComoNoArquivoEmbutido) {
    // Limited to the three materials that this case touches, since other log rows may exist. The
    // keys are texts, so they sort as texts: '1001' comes before '5001'.
    const char* const log =
        "SELECT CHAVE_TABELA, NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, USUARIO FROM TALVO.PARAMETRO_LOG "
        "WHERE CHAVE_TABELA IN ('5001', '5002', '1001') ORDER BY CHAVE_TABELA, NOME_CAMPO";
    // The stamps come from the clock and would differ between the two databases and from run to
    // run, so each is reduced to 1 when present and 0 when null. Who made the stamp is compared in
    // full.
    const char* const carimbos =
        "SELECT CODIGO_MATERIAL, SITUACAO, USUARIO_CRIACAO, CASE WHEN DATA_CRIACAO IS NULL THEN 0 ELSE 1 END, "
        "USUARIO_ALTERACAO, CASE WHEN DATA_ALTERACAO IS NULL THEN 0 ELSE 1 END FROM TALVO_MAT.MATERIAL "
        "WHERE CODIGO_MATERIAL IN (5001, 5002, 1001) ORDER BY CODIGO_MATERIAL";
    // Expected values follow from the steps in order. For 1001 only three changes are logged:
    // setting OBSERVACAO to itself and changing DATA_VISTO leave no row. The history entry of type
    // 'B' turns material 5001 from D to B, which also stamps ANA as the one who changed it.
    // Without that entry 5001 would carry only its creation stamp. In the next case each statement
    // breaks a single rule, so that the error can name only that one.
    Compara(
         {{"carimbos e histórico do material",
           {
               U("ANA"),
               // Inserted without anything: completed and stamped as created, not as changed.
               S("INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME) VALUES (5001, 'NOVO')"),
               // Inserted with its creation date and no situation: completed, and (as on the embedded
               // file) stamped as changed with the situation logged.
               S("INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, SITUACAO, DATA_CRIACAO) "
                 "VALUES (5002, 'COPIA', NULL, :A1)",
                 {D(45658)}),
               S("UPDATE TALVO_MAT.MATERIAL SET NOME = 'CAIXA NOVA', CODIGO_UNIDADE_MEDIDA = 'CX', "
                 "OBSERVACAO = OBSERVACAO, PRECO_VISTA = 4.50, DATA_VISTO = :A1 WHERE CODIGO_MATERIAL = 1001",
                 {D(46000)}),
               S("INSERT INTO TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, "
                 "DATA, TIPO) VALUES (900, 5001, :A1, 'B')",
                 {D(46000.5)}),
               L(carimbos, "1001|D|TALVO|1|ANA|1;5001|B|ANA|1|ANA|1;5002|D|ANA|1|ANA|1;"),
               L(log,
                 "1001|CODIGO_UNIDADE_MEDIDA|UN|CX|ANA;1001|NOME|CAIXA PAPELAO ONDULADO 40X30X20|CAIXA NOVA|ANA;"
                 "1001|PRECO_VISTA|0|4.5|ANA;5001|SITUACAO|D|B|ANA;5002|SITUACAO|nulo|D|ANA;"),
               S("INSERT INTO TALVO_MAT.OBSERVACAO_MATERIAL (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, OBSERVACAO) "
                 "VALUES (900, 5001, 'NOVA')"),
               L("SELECT USUARIO, CASE WHEN DATA IS NULL THEN 0 ELSE 1 END FROM TALVO_MAT.OBSERVACAO_MATERIAL "
                 "WHERE ID_OBSERVACAO_MATERIAL = 900",
                 "ANA|1;"),
               // A material whose stock has movements stays.
               S("DELETE FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1003",
                 {}, "erro: ORA-20010: Este material não pode ser excluído! O estoque dele tem movimentações."),
               S("DELETE FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 5002"),
           }},
          {"restrições com os nomes declarados",
           {
               V("INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'X')",
                 "ORA-00001: unique constraint (TALVO_MAT.PK_UNIDADE_MEDIDA)"),
               V("INSERT INTO TALVO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO_TIPO_EFD, DESCRICAO) VALUES (99, '00', 'X')",
                 "ORA-00001: unique constraint (TALVO_FIS.UK_TIPO_ITEM_EFD)"),
               V("INSERT INTO TALVO_MAT.TIPO_DEVOLUCAO (ID_TIPO_DEVOLUCAO, CODIGO_EMPRESA, CODIGO_TIPO_DEVOLUCAO, "
                 "DESCRICAO) VALUES (99, 1, 1, 'X')",
                 "ORA-00001: unique constraint (TALVO_MAT.UK_TIPO_DEVOLUCAO)"),
               V("INSERT INTO TALVO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 77)",
                 "ORA-02291: integrity constraint (TALVO_FIS.FK_FILIAL_EMPRESA_2)"),
               // (A row that several keys refer to may be named by any of them, on either side.)
               V("DELETE FROM TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = 2",
                 "ORA-02292: integrity constraint (TALVO_MAT.FK_HISTORICO_BLOQUEIO_MATERIAL_MOTIVO_BLOQUEIO_MATERIAL)"),
               V("UPDATE TALVO_MAT.FORNECEDOR SET ID_ENTIDADE = 77 WHERE CODIGO_FORNECEDOR = 1",
                 "ORA-02291: integrity constraint (TALVO_MAT.FK_FORNECEDOR_ENTIDADE)"),
               V("INSERT INTO TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) "
                 "VALUES (99, 'X', 'X')",
                 "ORA-02290: check constraint (TALVO_MAT.CK_MOTIVO_BLOQUEIO_MATERIAL)"),
               V("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (99, NULL)",
                 "ORA-01400: cannot insert NULL into (\"TALVO_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\")"),
               // A number column refuses a text that is no number.
               V("UPDATE TALVO_MAT.MATERIAL SET PESO_LIQUIDO = 'abc' WHERE CODIGO_MATERIAL = 1001", "ORA-01722: invalid number"),
               V("INSERT INTO TALVO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
                 "VALUES (99, 77, 'X')",
                 "ORA-02291: integrity constraint (TALVO_MAT.FK_INTEGRACAO_RECURSO_INTEGRACAO_API)"),
           }},
          {"DUAL tem uma só linha",
           {
               S("UPDATE DUAL SET DUMMY = DUMMY"),
               S("INSERT INTO DUAL (DUMMY) VALUES ('Y')", {},
                 "erro: ORA-01031: privilégios insuficientes (DUAL tem uma só linha)"),
               S("DELETE FROM DUAL", {}, "erro: ORA-01031: privilégios insuficientes (DUAL tem uma só linha)"),
               L("SELECT DUMMY FROM DUAL", "X;"),
           }}});
}

// ------------------------------------------------------------------ the column checks

TEST_F(RotinasDoServidor, TamanhoEPrecisaoNomeiamAColunaComoNoArquivoEmbutido) {
    // One character over the limit of 60, while x60 sits exactly on it, so the pair shows that the
    // limit itself is still accepted.
    const std::string x61(61, 'X');
    const std::string x60(60, 'X');
    // É and Ç take two bytes each in UTF-8: 59 + 2 characters, 59 + 4 bytes. The error must say
    // 61, so a check that counted bytes would be caught by its message.
    const std::string e61 = std::string(59, 'X') + "ÉÇ";   // 61 characters, 63 bytes
    // Unlike the size error, this text does not name the column, so the same constant serves
    // several columns.
    const char* const estouro = "erro: ORA-01438: value larger than specified precision allowed for this column";
    // A number is rounded to its decimal places before its size is judged. NUMBER(12,3) leaves 12
    // - 3 = 9 digits before the point: 999999999.9994 becomes 999999999.999 and fits, while
    // 999999999.9996 becomes 1000000000 and is refused. The sign does not count, so -1000000000 is
    // refused too.
    Compara(
         {{"textos e números",
           {
               S("UPDATE TALVO_FIS.EMPRESA SET RAZAO_SOCIAL = :A1 WHERE CODIGO_EMPRESA = 1", {T(x60.c_str())}),
               S("UPDATE TALVO_FIS.EMPRESA SET RAZAO_SOCIAL = :A1 WHERE CODIGO_EMPRESA = 1", {T(x61.c_str())},
                 "erro: ORA-12899: value too large for column \"TALVO_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\" "
                 "(actual: 61, maximum: 60)"),
               S("UPDATE TALVO_FIS.EMPRESA SET NOME_FANTASIA = :A1 WHERE CODIGO_EMPRESA = 1", {T(e61.c_str())},
                 "erro: ORA-12899: value too large for column \"TALVO_FIS\".\"EMPRESA\".\"NOME_FANTASIA\" "
                 "(actual: 61, maximum: 60)"),   // characters, not bytes
               S("INSERT INTO TALVO.USUARIO (USUARIO, NOME) VALUES ('ZE', :A1)", {T(x61.c_str())},
                 "erro: ORA-12899: value too large for column \"TALVO\".\"USUARIO\".\"NOME\" (actual: 61, maximum: 60)"),
               // A table of the embedded side file, and a column that a later step added.
               S("INSERT INTO TALVO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (9, :A1)", {T(x61.c_str())},
                 "erro: ORA-12899: value too large for column \"TALVO_MAT\".\"INTEGRACAO_API\".\"NOME\" "
                 "(actual: 61, maximum: 60)"),
               S("UPDATE TALVO_PEC.PROPRIEDADE_RURAL SET CNPJ = '1234567890123456789'", {},
                 "erro: ORA-12899: value too large for column \"TALVO_PEC\".\"PROPRIEDADE_RURAL\".\"CNPJ\" "
                 "(actual: 19, maximum: 18)"),
               // NUMBER(12,3): below 10^9 once rounded to three places.
               S("UPDATE TALVO_MAT.MATERIAL SET PESO_LIQUIDO = 999999999.9994 WHERE CODIGO_MATERIAL = 1001"),
               S("UPDATE TALVO_MAT.MATERIAL SET PESO_LIQUIDO = 999999999.9996 WHERE CODIGO_MATERIAL = 1001", {}, estouro),
               S("UPDATE TALVO_MAT.MATERIAL SET PESO_LIQUIDO = -1000000000 WHERE CODIGO_MATERIAL = 1001", {}, estouro),
               // NUMBER(5): 99999 fits, 99999.5 rounds to 100000.
               S("UPDATE TALVO_FIS.EMPRESA SET CODIGO_EMPRESA_MATRIZ = 99999 WHERE CODIGO_EMPRESA = 1"),
               S("UPDATE TALVO_FIS.EMPRESA SET CODIGO_EMPRESA_MATRIZ = 99999.5 WHERE CODIGO_EMPRESA = 1", {}, estouro),
               S("INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('ABCDEFG', 'X')", {},
                 "erro: ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"CODIGO_UNIDADE_MEDIDA\" "
                 "(actual: 7, maximum: 6)"),
           }}});
}

// ------------------------------------------------------------------ read-only

// Arguments for calling each state-changing routine.
std::map<std::string, std::vector<Arg>> ArgumentosDeProva() {
    // The keys must be spelled as in ServerRoutineList. The values are chosen to leave a trace if
    // a call were let through: SET_EMPRESA gets 5 while the test has company 1 in force. A new
    // routine that changes state needs an entry here.
    return {
        {"TALVO.PKG_TALVO.SET_EMPRESA", {N(5)}},
        {"TALVO.PKG_TALVO.SET_PROGRAMA", {N(9)}},
        {"TALVO.SET_NLS_PARAMETERS", {}},
        {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {}},
        {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {}},
        {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", {D(46000), N(2), T("a"), T("b"), T("c")}},
        {"TALVO_VEN.PKG_PRODUTO.SETAR_PARAMETROS_INCIAIS", {N(1002)}},
    };
}

// Runs the routines marked as changing state through the path for a user's own query, and expects
// the same refusal text from both databases.
TEST_F(RotinasDoServidor, RotinasQueMudamEstadoRecusamLeituraSomente) {
    const auto args = ArgumentosDeProva();
    auto embutido = Embutido();
    auto servidor = NoServidor();
    // Gives both sessions a known company by the permitted path. The loop checks after each
    // refused call that it is still 1.
    embutido->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); END;", {});
    servidor->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); END;", {});
    int provadas = 0;
    for (const ServerRoutine& r : ServerRoutineList()) {
        if (!r.changesState) continue;
        SCOPED_TRACE(r.oracleName);
        // Stops the test when a routine that changes state has no arguments here, so one added
        // later cannot go untested by being forgotten. It also makes the at() below find its key.
        ASSERT_TRUE(args.count(r.oracleName)) << "rotina que muda estado sem argumentos de prova";
        const std::vector<Arg>& a = args.at(r.oracleName);
        db::ParamValues params;
        std::string lista;
        for (size_t i = 0; i < a.size(); ++i) {
            params.push_back({"A" + std::to_string(i + 1), a[i].valor, a[i].data});
            lista += (i ? ", :A" : ":A") + std::to_string(i + 1);
        }
        // A user's text (QueryReadOnly) on each database.
        for (db::Connection* c : {static_cast<db::Connection*>(embutido.get()), servidor.get()}) {
            // Stays in place when no error is raised, so a call that was let through fails the
            // comparison with a readable word and not with an empty text.
            std::string erro = "(aceito)";
            try {
                auto cur = c->QueryReadOnly(
                    "SELECT " + r.oracleName + (a.empty() ? "" : "(" + lista + ")") + " FROM DUAL", params);
                // Reads to the last row, so that a refusal raised only while rows are being
                // fetched is caught as well.
                while (cur->Next()) {
                }
            } catch (const EDatabaseError& e) {
                erro = e.TechnicalText();
            }
            EXPECT_EQ(erro, db::kReadOnlyRefusal) << c->Describe();
            // The refusal alone is not enough: a routine could change the session first and raise
            // its error afterwards.
            EXPECT_EQ(c->Session().company, 1.0) << c->Describe();   // nothing changed
        }
        ++provadas;
    }
    // Together with the check for missing arguments, this makes the two lists cover each other: an
    // entry that matches no state-changing routine would leave the count too low.
    EXPECT_EQ(provadas, int(args.size()));
    // And where the driver is not in the way: a read-only transaction.
    Pg().Exec("SET TRANSACTION READ ONLY");
    // Sent straight over the test's own connection, without QueryReadOnly. The refusal must
    // therefore come from the server's routine itself, with the same text that the driver uses.
    EXPECT_EQ(Pg().Consulta("SELECT talvo.pkg_talvo__set_empresa(5)").erro, db::kReadOnlyRefusal);
}

// The translator finds every routine and session table where the server has it.
TEST_F(RotinasDoServidor, OTradutorAchaCadaRotinaETabelaDeSessao) {
    // Called before the registry is asked about any routine or session table.
    InstallServerRoutines();
    for (const ServerRoutine& r : ServerRoutineList()) {
        SCOPED_TRACE(r.oracleName);
        EXPECT_TRUE(db::translator::RoutineRegistry::IsRegistered(r.oracleName));
        // The number of arguments passed must lie between those without a default and all of them.
        // REGISTRA_INCONSISTENCIA is called with five and has a sixth with a default: 6 - 1 <= 5
        // <= 6. Name and count go as parameters, so neither needs quoting.
        Servidor::Resultado f = Pg().Consulta(
            "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname || '.' || p.proname = $1 AND p.pronargs - p.pronargdefaults <= $2 AND p.pronargs >= $2",
            {db::translator::RoutineRegistry::ServerFunctionName(r.oracleName), std::to_string(r.arguments)});
        ASSERT_EQ(f.erro, "");
        // The count arrives as text, so it is compared with "0". More than one match is accepted.
        EXPECT_NE(f.linhas[0][0], "0");
    }
    // The full list in its order, so adding a session table means adding it here as well.
    EXPECT_EQ(SessionTableNames(), (std::vector<std::string>{"TALVO.TALVO_SESSION", "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO"}));
    for (const std::string& t : SessionTableNames()) {
        EXPECT_TRUE(db::translator::SessionTableRegistry::IsRegistered(t)) << t;
        // Whether the query runs is all that matters; the rows are not looked at. It fails if the
        // translated name points to no table on this connection.
        EXPECT_EQ(Pg().Consulta("SELECT * FROM " + db::translator::SessionTableRegistry::ServerTableName(t)).erro, "") << t;
    }
}

// Every setting that a routine reads or writes is one that the driver keeps.
TEST_F(RotinasDoServidor, ConfiguracoesDaSessaoSaoAsDasRotinas) {
    // Searches the source of the routines for quoted names such as 'talvo.empresa'. The tripled
    // quotes are one quote inside an SQL string, and the 'g' flag returns each match in a body and
    // not just the first. Only names in lower case are found.
    Servidor::Resultado r = Pg().Consulta(
        "SELECT DISTINCT m[1] FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace, "
        "LATERAL regexp_matches(p.prosrc, '''(talvo\\.[a-z0-9_.]+)''', 'g') m "
        "WHERE n.nspname ~ '^talvo(_[a-z]+)?$' ORDER BY 1");
    ASSERT_EQ(r.erro, "");
    std::set<std::string> usadas;
    for (const auto& l : r.linhas) usadas.insert(*l[0]);
    const std::vector<std::string> declaradas = ServerSessionSettings();
    // Checked in one direction only: a name used in a routine must be declared, while a declared
    // name that no routine mentions is accepted.
    for (const std::string& u : usadas)
        EXPECT_NE(std::find(declaradas.begin(), declaradas.end(), u), declaradas.end()) << u;
    // Without a lower limit, a pattern that stopped matching would find no names and the loop
    // above would pass without checking anything.
    EXPECT_GE(usadas.size(), 9u);
}

// Tries each call directly as the server role, inside a read-only transaction like the one a
// user's query gets. The point is that the role lacks the privilege, so the refusal does not
// depend on the driver.
TEST_F(RotinasDoServidor, OPapelNaoAlcancaOQueOTextoDoUsuarioNaoPode) {
    // PostgreSQL skips privilege checks for a superuser, so with such a role the calls below could
    // not be refused for lack of permission and the results would mean nothing.
    ASSERT_FALSE(superusuario_) << "os testes do servidor devem rodar com um papel que não é superusuário";
    struct Prova {
        const char* sql;
        // Shown when the check fails, to tell what the call would make possible.
        const char* motivo;
    } provas[] = {
        {"SELECT set_config('talvo.empresa', '5', false)", "mudaria a empresa sem a rotina"},
        {"SELECT set_config('qk.clock_offset', '30', false)", "mudaria o relógio da sessão"},
        {"SELECT pg_advisory_lock(1)", "trava que sobrevive à transação"},
        {"SELECT pg_try_advisory_lock(1, 2)", "trava que sobrevive à transação"},
        {"SELECT pg_advisory_xact_lock(1)", "trava da transação"},
        {"SELECT pg_notify('quirmak', 'x')", "avisaria as outras sessões"},
        {"SELECT dbms_pipe.pack_message('x')", "pipes do orafce"},
        {"SELECT dbms_pipe.send_message('quirmak')", "pipes do orafce"},
        {"SELECT dbms_alert.signal('quirmak', 'x')", "alertas do orafce"},
        {"SELECT utl_file.is_open(1)", "arquivos do orafce"},
        {"SELECT pg_terminate_backend(1)", "encerraria sessões do mesmo papel"},
        {"SELECT pg_cancel_backend(1)", "cancelaria comandos de outras sessões"},
    };
    // The routines' own writer refuses a read-only transaction, whoever calls it.
    Pg().Exec("SAVEPOINT leitura; SET TRANSACTION READ ONLY");
    // This function is the one through which the routines write settings, and the role may call
    // it. It has to refuse by itself, so its own text is expected here and not "permission
    // denied".
    EXPECT_EQ(Pg().Consulta("SELECT talvo.qk_define('talvo.empresa', '5')").erro, db::kReadOnlyRefusal);
    // Clears the error, after which PostgreSQL would reject further statements in the transaction,
    // and also takes back the READ ONLY set after the savepoint.
    Pg().Exec("ROLLBACK TO SAVEPOINT leitura");
    for (const Prova& p : provas) {
        SCOPED_TRACE(p.sql);
        // Each call gets its own savepoint, because a refused call leaves the transaction unusable
        // until it is rolled back.
        Pg().Exec("SAVEPOINT leitura; SET TRANSACTION READ ONLY");
        Servidor::Resultado r = Pg().Consulta(p.sql);
        Pg().Exec("ROLLBACK TO SAVEPOINT leitura");
        // Looks for the reason and not just for an error. A function that does not exist, or a
        // refusal because the transaction is read-only, has another text and fails the check. The
        // failure message adds the script that an administrator must run to take the privileges
        // away.
        EXPECT_NE(r.erro.find("permission denied"), std::string::npos)
            << p.motivo << "; resposta: " << (r.erro.empty() ? "(aceito)" : r.erro)
            << "\nO administrador roda, como superusuário, no banco:\n" << ServerAdministratorScript();
    }
    // The routines still write the session's settings.
    Servidor::Resultado r = Pg().Consulta("SELECT talvo.pkg_talvo__set_empresa(3), talvo.pkg_talvo__get_empresa()");
    ASSERT_EQ(r.erro, "");
    // The other half of the rule: what the role may not do with set_config, it can still do
    // through the routine. The second column is the value read back in the same query, after the
    // first has set it to 3.
    EXPECT_EQ(r.linhas[0][1], "3");
}

} // namespace
} // namespace qk::embedded_db::testing
