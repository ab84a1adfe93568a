// The server routines, the database's rules and the column checks against the
// embedded file's: the same calls with the same inputs give the same results
// and the same error texts on both; every routine that changes state refuses
// to act inside a read-only transaction; and on the server the role cannot
// reach what a user's text must not (settings, locks, notifications, pipes,
// other sessions).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "servidor_teste.h"

namespace qk::embedded::testing {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ------------------------------------------------------------------ values on both sides

struct Arg {
    Variant valor;
    bool data = false;   // a DATE: a day count since 1899-12-30
};
Arg N(double v) { return {Variant(v)}; }
Arg T(const char* v) { return {Variant(std::string(v))}; }
Arg D(double dia) { return {Variant::FromDateTime(dia), true}; }
Arg Nulo() { return {Variant()}; }

// Results are compared to 12 significant digits.
std::string Numero12(double v) { return Numero(v, 12); }

std::string DoEmbutido(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Null: return "nulo";
    case Variant::Type::Integer:
    case Variant::Type::Float:
    case Variant::Type::Boolean: return Numero12(v.AsFloat());
    case Variant::Type::DateTime: return Data(v.AsDateTime());
    default: return v.AsString();
    }
}
std::string DoServidor(const std::optional<std::string>& v, Oid tipo) {
    if (!v) return "nulo";
    if (tipo == kOidNumeric || tipo == 20 || tipo == 21 || tipo == 23 || tipo == 701) return Numero12(std::stod(*v));
    return *v;
}

// A parameter as the driver binds it: text of unknown type, '' and NULL as
// NULL, a date as a timestamp text.
std::optional<std::string> Parametro(const Arg& a) {
    if (a.valor.IsNull()) return std::nullopt;
    if (a.data) return Data(a.valor.AsDateTime());
    if (a.valor.type() == Variant::Type::Text) {
        if (a.valor.AsString().empty()) return std::nullopt;
        return a.valor.AsString();
    }
    return Numero(a.valor.AsFloat());   // the shortest text that reads back as the same number
}

// TALVO.PKG_TALVO.GET_EMPRESA → talvo.pkg_talvo__get_empresa.
std::string NomeNoServidor(const std::string& oracle) {
    std::string n = Lower(oracle);
    size_t primeiro = n.find('.');
    size_t segundo = n.find('.', primeiro + 1);
    if (segundo != std::string::npos) n.replace(segundo, 1, "__");
    return n;
}

// ------------------------------------------------------------------ steps

enum class Tipo {
    Funcao,         // a function's result
    Procedimento,   // a procedure: "ok" or the error
    Usuario,        // the session's user becomes `texto`
    Sql,            // a statement (the same text on both; :A1… are the arguments)
    Leitura,        // the rows of a query (`servidor`: the server's text when it differs)
    Estado,         // a session variable (Session().vars[NAME] / talvo.<name>)
};

struct Passo {
    Tipo tipo;
    std::string texto;   // routine, user, statement or variable
    std::vector<Arg> args = {};
    const char* esperado = nullptr;   // worked out by hand, where given
    std::string servidor = {};
};
Passo F(std::string r, std::vector<Arg> a = {}, const char* e = nullptr) { return {Tipo::Funcao, r, a, e}; }
Passo P(std::string r, std::vector<Arg> a = {}, const char* e = "ok") { return {Tipo::Procedimento, r, a, e}; }
Passo U(std::string u) { return {Tipo::Usuario, u}; }
Passo S(std::string sql, std::vector<Arg> a = {}, const char* e = "ok") { return {Tipo::Sql, sql, a, e}; }
Passo L(std::string sql, const char* e = nullptr, std::string servidor = {}) {
    return {Tipo::Leitura, sql, {}, e, servidor};
}
Passo E(std::string var, const char* e = nullptr) { return {Tipo::Estado, var, {}, e}; }

struct Caso {
    const char* nome;
    std::vector<Passo> passos;
};

std::string Marcadores(const std::string& sql) {
    static const std::regex arg(":A(\\d+)");
    return std::regex_replace(sql, arg, "$$$1");
}

class Execucao {
public:
    Execucao(db::SqliteConnection& c, Servidor& pg) : c_(c), pg_(pg) {}

    std::string Embutido(const Passo& p) {
        db::ParamValues params;
        for (size_t i = 0; i < p.args.size(); ++i)
            params.push_back({"A" + std::to_string(i + 1), p.args[i].valor, p.args[i].data});
        std::string lista;
        for (size_t i = 0; i < p.args.size(); ++i) lista += (i ? ", :A" : ":A") + std::to_string(i + 1);
        try {
            switch (p.tipo) {
            case Tipo::Funcao: {
                auto cur = c_.Query("SELECT " + p.texto + (p.args.empty() ? "" : "(" + lista + ")") + " FROM DUAL", params);
                return cur->Next() ? DoEmbutido(cur->Value(0)) : "sem linha";
            }
            case Tipo::Procedimento:
                c_.Execute("BEGIN " + p.texto + (p.args.empty() ? "" : "(" + lista + ")") + "; END;", params);
                return "ok";
            case Tipo::Usuario: c_.Session().user = p.texto; return "ok";
            case Tipo::Sql: c_.Execute(p.texto, params); return "ok";
            case Tipo::Leitura: {
                auto cur = c_.Query(p.texto, params);
                std::string out;
                while (cur->Next()) {
                    for (size_t i = 0; i < cur->Columns().size(); ++i) out += (i ? "|" : "") + DoEmbutido(cur->Value(i));
                    out += ";";
                }
                return out;
            }
            case Tipo::Estado: {
                auto& s = c_.Session();
                if (p.texto == "EMPRESA") return s.empresa == 0 ? "nulo" : Numero12(s.empresa);
                auto it = s.vars.find(p.texto);
                return it == s.vars.end() ? "nulo" : it->second;
            }
            }
        } catch (const EDatabaseError& e) {
            return std::string("erro: ") + e.what();
        }
        return "?";
    }

    std::string NoServidor(const Passo& p) {
        std::vector<std::optional<std::string>> params;
        std::vector<Oid> tipos;
        std::string lista;
        for (size_t i = 0; i < p.args.size(); ++i) {
            params.push_back(Parametro(p.args[i]));
            tipos.push_back(p.args[i].data ? kOidTimestamp : 0);
            lista += (i ? ", $" : "$") + std::to_string(i + 1);
        }
        auto erro = [](const std::string& e) { return "erro: " + e; };
        switch (p.tipo) {
        case Tipo::Funcao:
        case Tipo::Procedimento: {
            Servidor::Resultado r = pg_.Consulta("SELECT " + NomeNoServidor(p.texto) + "(" + lista + ")", params, tipos);
            if (!r.erro.empty()) return erro(r.erro);
            if (p.tipo == Tipo::Procedimento) return "ok";
            return r.linhas.empty() ? "sem linha" : DoServidor(r.linhas[0][0], r.tipos[0]);
        }
        case Tipo::Usuario: pg_.Exec("SET \"talvo.user\" = '" + p.texto + "'"); return "ok";
        case Tipo::Sql: {
            Servidor::Resultado r = pg_.Consulta(Marcadores(p.texto), params, tipos);
            return r.erro.empty() ? "ok" : erro(r.erro);
        }
        case Tipo::Leitura: {
            Servidor::Resultado r = pg_.Consulta(Marcadores(p.servidor.empty() ? p.texto : p.servidor), params, tipos);
            if (!r.erro.empty()) return erro(r.erro);
            std::string out;
            for (const auto& l : r.linhas) {
                for (size_t i = 0; i < l.size(); ++i) out += (i ? "|" : "") + DoServidor(l[i], r.tipos[i]);
                out += ";";
            }
            return out;
        }
        case Tipo::Estado: {
            const std::string nome = p.texto == "EMPRESA" ? "talvo.empresa" : "talvo." + Lower(p.texto);
            Servidor::Resultado r = pg_.Consulta("SELECT NULLIF(current_setting($1, true), '')", {nome});
            if (!r.erro.empty()) return erro(r.erro);
            if (!r.linhas[0][0]) return "nulo";
            if (p.texto == "EMPRESA") return *r.linhas[0][0] == "0" ? "nulo" : Numero12(std::stod(*r.linhas[0][0]));
            return *r.linhas[0][0];
        }
        }
        return "?";
    }

private:
    db::SqliteConnection& c_;
    Servidor& pg_;
};

void Roda(db::SqliteConnection& c, Servidor& pg, const std::vector<Caso>& casos) {
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        c.StartTransaction();
        pg.Exec("SAVEPOINT caso");
        Execucao x(c, pg);
        for (size_t i = 0; i < caso.passos.size(); ++i) {
            const Passo& p = caso.passos[i];
            // Each statement in a savepoint of its own, as the driver runs them in a transaction:
            // an error undoes the statement, not the transaction.
            const std::string embutido = x.Embutido(p);
            pg.Exec("SAVEPOINT passo");
            const std::string servidor = x.NoServidor(p);
            pg.Exec(servidor.rfind("erro: ", 0) == 0 ? "ROLLBACK TO SAVEPOINT passo" : "RELEASE SAVEPOINT passo");
            EXPECT_EQ(servidor, embutido) << "passo " << i + 1 << ": " << p.texto;
            if (p.esperado) EXPECT_EQ(embutido, p.esperado) << "passo " << i + 1 << ": " << p.texto;
        }
        c.Rollback();
        pg.Exec("ROLLBACK TO SAVEPOINT caso");
        c.Session() = db::SessionState{};
        pg.Exec("RESET \"talvo.user\"; RESET \"talvo.empresa\"; RESET \"talvo.pkg_talvo.programa\"");
    }
}

using RotinasDoServidor = ServidorTalvoTest;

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

TEST_F(RotinasDoServidor, DaSessaoComoNoArquivoEmbutido) {
    auto c = Embutido();
    Roda(*c, Pg(),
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

TEST_F(RotinasDoServidor, MensagemDeErroComoNoArquivoEmbutido) {
    const char* const unico = "Registro já cadastrado! Já existe um registro com esta identificação.";
    auto c = Embutido();
    Roda(*c, Pg(),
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
const char* const kLista =
    "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM %s ORDER BY DATA, CHAVE";

std::string Lista(const char* tabela) {
    char buf[256];
    std::snprintf(buf, sizeof buf, kLista, tabela);
    return buf;
}

TEST_F(RotinasDoServidor, InconsistenciasContabeisComoNoArquivoEmbutido) {
    auto c = Embutido();
    const std::string embutida = Lista("TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO");
    const std::string servidor = Lista("pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO");
    Roda(*c, Pg(),
         {{"registradas, gravadas e zeradas",
           {
               P(kSetEmpresa, {N(1)}),
               // 46001 = 2025-12-10, 46000 = 2025-12-09.
               P(kRegistra, {D(46001), N(20), T("NFE"), T("NF 20"), T("Conta contábil não informada")}),
               P(kRegistra, {D(46000), N(10), T("NFS"), T(""), T("Centro de custo inválido")}),
               P(kRegistra, {Nulo(), Nulo(), Nulo(), Nulo(), Nulo()}),   // no key: 0
               L(embutida, "", servidor),   // nothing in the table before grava
               P(kGrava),
               L(embutida,
                 "1|2025-12-09 00:00:00|10|NFS|nulo|Centro de custo inválido;"
                 "1|2025-12-10 00:00:00|20|NFE|NF 20|Conta contábil não informada;"
                 "1|nulo|0|nulo|nulo|nulo;",   // nulls last, as on the server
                 servidor),
               P(kGrava),   // nothing pending any more
               L("SELECT COUNT(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO", "3;",
                 "SELECT COUNT(*) FROM pg_temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO"),
               P(kRegistra, {D(46002), N(30), T("NFE"), T("x"), T("ainda não gravada")}),
               P(kZera),
               L(embutida, "", servidor),
               P(kGrava),   // the pending one was forgotten too
               L(embutida, "", servidor),
               P(kSetEmpresa, {N(0)}),
               P(kRegistra, {D(46000), N(1), T("NFE"), T("1"), T("sem empresa")}),
               P(kGrava),
               L(embutida, "nulo|2025-12-09 00:00:00|1|NFE|1|sem empresa;", servidor),
           }}});
}

// ------------------------------------------------------------------ stock, invoices, requests, accounts, products

TEST_F(RotinasDoServidor, DeEstoqueNotasSolicitacoesContasEProdutosComoNoArquivoEmbutido) {
    auto c = Embutido();
    // Material 1001 in warehouse 1 (company 1): receipts 500 (1150,00) on 45670.4 = 2025-01-13 09:36,
    // 300 (720,00) on 45690.4, 100 (260,00) on 46359.4 = 2026-12-03 09:36; issue 350 on 45700.6.
    Roda(*c, Pg(),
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
    auto c = Embutido();
    const char* const log =
        "SELECT CHAVE_TABELA, NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, USUARIO FROM TALVO.PARAMETRO_LOG "
        "WHERE CHAVE_TABELA IN ('5001', '5002', '1001') ORDER BY CHAVE_TABELA, NOME_CAMPO";
    const char* const carimbos =
        "SELECT CODIGO_MATERIAL, SITUACAO, USUARIO_CRIACAO, CASE WHEN DATA_CRIACAO IS NULL THEN 0 ELSE 1 END, "
        "USUARIO_ALTERACAO, CASE WHEN DATA_ALTERACAO IS NULL THEN 0 ELSE 1 END FROM TALVO_MAT.MATERIAL "
        "WHERE CODIGO_MATERIAL IN (5001, 5002, 1001) ORDER BY CODIGO_MATERIAL";
    Roda(*c, Pg(),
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
    auto c = Embutido();
    const std::string x61(61, 'X');
    const std::string x60(60, 'X');
    const std::string e61 = std::string(59, 'X') + "ÉÇ";   // 61 characters, 63 bytes
    const char* const estouro = "erro: ORA-01438: value larger than specified precision allowed for this column";
    Roda(*c, Pg(),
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

TEST_F(RotinasDoServidor, RotinasQueMudamEstadoRecusamLeituraSomente) {
    auto c = Embutido();
    const auto args = ArgumentosDeProva();
    Execucao x(*c, Pg());
    int provadas = 0;
    for (const ServerRoutine& r : ServerRoutineList()) {
        if (!r.changesState) continue;
        SCOPED_TRACE(r.oracleName);
        ASSERT_TRUE(args.count(r.oracleName)) << "rotina que muda estado sem argumentos de prova";
        const std::vector<Arg>& a = args.at(r.oracleName);
        // The embedded file: the user's text runs through QueryReadOnly.
        db::ParamValues params;
        std::string lista;
        for (size_t i = 0; i < a.size(); ++i) {
            params.push_back({"A" + std::to_string(i + 1), a[i].valor, a[i].data});
            lista += (i ? ", :A" : ":A") + std::to_string(i + 1);
        }
        std::string erro = "(aceito)";
        try {
            auto cur = c->QueryReadOnly("SELECT " + r.oracleName + (a.empty() ? "" : "(" + lista + ")") + " FROM DUAL",
                                        params);
            while (cur->Next()) {
            }
        } catch (const EDatabaseError& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, db::kReadOnlyRefusal) << "arquivo embutido";
        // The server: inside a read-only savepoint, as the driver runs a user's text.
        Pg().Exec("SAVEPOINT leitura; SET TRANSACTION READ ONLY");
        Passo p = F(r.oracleName, a);
        EXPECT_EQ(x.NoServidor(p), std::string("erro: ") + db::kReadOnlyRefusal) << "servidor";
        Pg().Exec("ROLLBACK TO SAVEPOINT leitura");
        ++provadas;
    }
    EXPECT_EQ(provadas, int(args.size()));
    // Nothing changed on either side.
    EXPECT_EQ(c->Session().empresa, 0.0);
    EXPECT_EQ(Pg().Valor("SELECT COALESCE(current_setting('talvo.empresa', true), '')"), "");
}

TEST_F(RotinasDoServidor, OPapelNaoAlcancaOQueOTextoDoUsuarioNaoPode) {
    ASSERT_FALSE(superusuario_) << "os testes do servidor devem rodar com um papel que não é superusuário";
    struct Prova {
        const char* sql;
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
    for (const Prova& p : provas) {
        SCOPED_TRACE(p.sql);
        Pg().Exec("SAVEPOINT leitura; SET TRANSACTION READ ONLY");
        Servidor::Resultado r = Pg().Consulta(p.sql);
        Pg().Exec("ROLLBACK TO SAVEPOINT leitura");
        EXPECT_NE(r.erro.find("permission denied"), std::string::npos)
            << p.motivo << "; resposta: " << (r.erro.empty() ? "(aceito)" : r.erro)
            << "\nO administrador roda, como superusuário, no banco:\n" << ServerAdministratorScript();
    }
    // The routines still write the session's settings.
    Servidor::Resultado r = Pg().Consulta("SELECT talvo.pkg_talvo__set_empresa(3), talvo.pkg_talvo__get_empresa()");
    ASSERT_EQ(r.erro, "");
    EXPECT_EQ(r.linhas[0][1], "3");
}

} // namespace
} // namespace qk::embedded::testing
