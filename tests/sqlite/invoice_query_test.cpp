// The invoice layouts' standard header and item statements, run as written
// on a small schema: outer joins through a chain (property → postal code →
// city), server functions in a join condition, a correlated sub-select, and
// the Oracle text rules of NULL concatenation, DECODE, TO_CHAR and TRANSLATE.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "platform/core/errors.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/sqlite_connection.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::sqlite;

namespace {

// The statement of data/statements.sql that begins with the given text.
std::string StatementStarting(const std::string& start) {
    // QK_SOURCE_DIR comes from the build and gives the default path. The QUIRMAK_SOURCE_DIR
    // variable replaces it at run time, but only when the data file exists below that directory,
    // so a stale value falls back to the default.
    std::filesystem::path file = std::filesystem::path(QK_SOURCE_DIR) / "tests/sqlite/data/statements.sql";
    if (const char* src = std::getenv("QUIRMAK_SOURCE_DIR"))
        if (std::filesystem::exists(std::filesystem::path(src) / "tests/sqlite/data/statements.sql"))
            file = std::filesystem::path(src) / "tests/sqlite/data/statements.sql";
    // A file that does not open makes the loop below end at once, and the result is an empty
    // string, the same as when no statement matches.
    std::ifstream in(file);
    std::string line, cur;
    while (std::getline(in, line)) {
        // A separator counts only when the whole line equals it; with a trailing space it would
        // join two statements into one text.
        if (line == "--;;") {
            // Searching backwards from position 0 can match only at position 0, so this is a
            // prefix test. The first statement with the prefix wins.
            if (cur.rfind(start, 0) == 0) return cur;
            cur.clear();
        } else {
            // getline drops the line end. It is put back so that a -- comment inside a statement
            // does not swallow the line after it.
            cur += line + "\n";
        }
    }
    // The last statement of the file may lack a closing separator, so what remains is tested too.
    return cur.rfind(start, 0) == 0 ? cur : std::string();
}

// Both prefixes include the comment after SELECT, and only the text behind it tells the two
// statements apart. Changing the opening of either statement in the data file breaks its lookup.
const char* kHeader = "SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,";
const char* kItems = "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,";

// Registers a function of exactly one argument on this connection; a call with another number of
// arguments would not resolve to it. ASSERT needs a void function and leaves only this helper, so
// SetUp goes on after a failure, which is still recorded.
void Fn(sqlite3* db, const char* name, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
    ASSERT_EQ(sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8, nullptr, f, nullptr, nullptr, nullptr), SQLITE_OK);
}

// GoogleTest builds a new fixture for each test, so each one gets its own in-memory database and
// no test sees another's changes.
class InvoiceQueries : public ::testing::Test {
protected:
    void SetUp() override {
        db = SqliteConnection::Open(":memory:");
        // Dates are stored as day numbers with the time as a fraction: 45001.5 is noon of the day
        // after 45000. The property's BAIRRO is NULL while its other fields are filled, so that
        // the fallback to the entity can be seen column by column. Its CEP leads to city 50, in
        // another state than the entity's.
        db->ExecNative(R"(
CREATE TABLE TALVO_MAT__NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA NUMBER, NOTA_ENTRADA NUMBER, CODIGO_FORNECEDOR NUMBER,
  CODIGO_EMPRESA NUMBER, ESPECIE VARCHAR2(5), SERIE VARCHAR2(3), DATA_EMISSAO DATE, DATA_ENTRADA DATE,
  TOTAL_PRODUTOS NUMBER, VALOR_TOTAL NUMBER, FRETE NUMBER, OBSERVACOES VARCHAR2(200), DESCONTOS NUMBER,
  DESPESAS_ACESSORIAS NUMBER, USO_INTERNO VARCHAR2(1), PLACA_VEICULO VARCHAR2(8), ESPECIE_VOLUMES VARCHAR2(20),
  PESO_BRUTO NUMBER, PESO_LIQUIDO NUMBER, SEQUENCIAL_CATEGORIA_ENTRADA NUMBER, ID_PROPRIEDADE_RURAL NUMBER,
  SEQUENCIAL_TRANSPORTADORA NUMBER);
CREATE TABLE TALVO_FIS__EMPRESA(CODIGO_EMPRESA NUMBER, RAZAO_SOCIAL VARCHAR2(60));
CREATE TABLE TALVO_MAT__CATEGORIA_NOTA_ENTRADA(SEQUENCIAL_CATEGORIA_ENTRADA NUMBER, DESCRICAO VARCHAR2(80), FRETE NUMBER);
CREATE TABLE TALVO_VEN__ENTIDADE(ID_ENTIDADE NUMBER, TIPO_ENTIDADE VARCHAR2(1), CODIGO_ENTIDADE NUMBER, NOME VARCHAR2(60),
  CPF_CNPJ VARCHAR2(20), RG_INSCRICAO VARCHAR2(20), ENDERECO VARCHAR2(60), NUMERO VARCHAR2(10), BAIRRO VARCHAR2(40),
  CIDADE VARCHAR2(40), CEP VARCHAR2(9), FONE VARCHAR2(20), UF VARCHAR2(2), REGIME_ESPECIAL VARCHAR2(1));
CREATE TABLE TALVO_PEC__PROPRIEDADE_RURAL(ID_PROPRIEDADE_RURAL NUMBER, INSCRICAO_PRODUTOR VARCHAR2(20),
  DESCRICAO VARCHAR2(60), BAIRRO VARCHAR2(40), CEP VARCHAR2(9));
CREATE TABLE TALVO_FIN__CIDADE(ID_CIDADE NUMBER, DESCRICAO VARCHAR2(40), UF VARCHAR2(2));
CREATE TABLE TALVO_FIN__CEP(CEP VARCHAR2(9), CODIGO_CIDADE NUMBER);
CREATE TABLE TALVO_MAT__FORNECEDOR(CODIGO_FORNECEDOR NUMBER, ID_ENTIDADE NUMBER);
CREATE TABLE TALVO_VEN__TRANSPORTADORA(SEQUENCIAL_TRANSPORTADORA NUMBER, RAZAO_SOCIAL VARCHAR2(60), CGC VARCHAR2(18),
  INSCRICAO_ESTADUAL VARCHAR2(20), ENDERECO VARCHAR2(60), NUMERO VARCHAR2(10), BAIRRO VARCHAR2(40), CIDADE VARCHAR2(40),
  UF VARCHAR2(2), PLACA_VEICULO VARCHAR2(8));
CREATE TABLE TALVO_MAT__NATUREZA_OPERACAO(CODIGO_NATUREZA_OPERACAO VARCHAR2(10), NOME VARCHAR2(60));
CREATE TABLE TALVO_MAT__ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA NUMBER, CODIGO_MATERIAL NUMBER, QUANTIDADE_UND NUMBER,
  UNIDADE_ENTRADA VARCHAR2(3), VALOR_UNITARIO_ITEM NUMBER, VALOR_TOTAL NUMBER, DETALHES VARCHAR2(60),
  CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(3), ICMS NUMBER);
CREATE TABLE TALVO_MAT__MATERIAL(CODIGO_MATERIAL NUMBER, NOME VARCHAR2(60), ID_CLASSIFICACAO_FISCAL NUMBER);
CREATE TABLE TALVO_FIS__CLASSIFICACAO_FISCAL(ID_CLASSIFICACAO_FISCAL NUMBER, CODIGO_NCM VARCHAR2(10));

INSERT INTO TALVO_FIS__EMPRESA VALUES (1, 'EMPRESA UM');
INSERT INTO TALVO_MAT__CATEGORIA_NOTA_ENTRADA VALUES (3, 'COMPRA DE INSUMOS PARA A PRODUCAO DE RACAO ANIMAL', 0);
INSERT INTO TALVO_VEN__ENTIDADE VALUES (30, 'J', 123, 'FORNECEDOR X', '12.345.678/0001-90', 'RG-1', 'RUA A', '10',
  'CENTRO', 'CIDADE E', '01000-000', '1133334444', 'SP', 'N');
INSERT INTO TALVO_MAT__FORNECEDOR VALUES (20, 30);
INSERT INTO TALVO_PEC__PROPRIEDADE_RURAL VALUES (40, 'PR-999', 'SITIO BOA VISTA', NULL, '02000-000');
INSERT INTO TALVO_FIN__CEP VALUES ('02000-000', 50);
INSERT INTO TALVO_FIN__CIDADE VALUES (50, 'CAMPINAS', 'MG');
INSERT INTO TALVO_VEN__TRANSPORTADORA VALUES (60, 'PROPRIO', '11.111.111/0001-11', 'IE-T', 'AV B', '200', 'PORTO',
  'SANTOS', 'SP', 'ABC1234');
INSERT INTO TALVO_MAT__NATUREZA_OPERACAO VALUES ('1.202', 'DEVOLUCAO');
-- Invoice 7: rural property, no carrier. Invoice 8: no property, own carrier.
INSERT INTO TALVO_MAT__NOTA_ENTRADA VALUES (7, 1001, 20, 1, 'NF', '1', 45000, 45001.5, 100, 110, 10, NULL, 0, 0, NULL,
  NULL, 'CAIXA', 50, 48, 3, 40, NULL);
INSERT INTO TALVO_MAT__NOTA_ENTRADA VALUES (8, 1002, 20, 1, 'NF', '1', 45000, 45000, 100, 100, 0, NULL, 0, 0, NULL,
  'XYZ9999', 'CAIXA', 50, 48, 3, NULL, 60);
INSERT INTO TALVO_MAT__ITEM_ENTRADA VALUES (7, 900, 3, 'UN', 10, 30, NULL, '000', 12);
INSERT INTO TALVO_MAT__ITEM_ENTRADA VALUES (7, 901, 4.5, 'KG', 10, 45, 'DETALHE PROPRIO', '000', 12);
INSERT INTO TALVO_MAT__MATERIAL VALUES (900, 'PARAFUSO', 70);
INSERT INTO TALVO_MAT__MATERIAL VALUES (901, 'ARRUELA', NULL);
INSERT INTO TALVO_FIS__CLASSIFICACAO_FISCAL VALUES (70, '7318.15.00');
)");
        sqlite3* h = db->Handle();
        Fn(h, "TALVO_MAT__F_NATUREZA_OPERACAO", [](sqlite3_context* c, int, sqlite3_value**) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds here
            // because a string literal lives as long as the program.
            sqlite3_result_text(c, "1.102", -1, SQLITE_STATIC);
        });
        Fn(h, "TALVO_MAT__F_BASE_ICMS", [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_double(c, 100); });
        Fn(h, "TALVO_MAT__F_VALOR_ICMS", [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_double(c, 12); });
        Fn(h, "TALVO_MAT__F_VALOR_IPI", [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_double(c, 0); });
        // Invoice 8 is a return of nature 1.202; invoice 7 has none.
        Fn(h, "TALVO_MAT__NATUREZA_DEVOLUCAO", [](sqlite3_context* c, int, sqlite3_value** v) {
            // The 1.202 returned here has a row in TALVO_MAT__NATUREZA_OPERACAO and so leads to a
            // description. The NULL for other invoices matches no row, which tests that the join
            // keeps the invoice.
            if (sqlite3_value_int(v[0]) == 8) sqlite3_result_text(c, "1.202", -1, SQLITE_STATIC);
            else sqlite3_result_null(c);
        });
    }

    // Returns the single row as column name to text, or an empty map when the query finds nothing.
    // Columns that share a name would leave only the last value.
    std::map<std::string, std::string> Row(const std::string& sql, double invoice) {
        auto cur = db->Query(sql, {{"SEQUENCIAL_NOTA_ENTRADA", Variant(invoice)}});
        std::map<std::string, std::string> out;
        if (!cur->Next()) return out;
        for (size_t i = 0; i < cur->Columns().size(); ++i) {
            Variant v = cur->Value(i);
            // NULL gets a marker of its own so that a test can tell it from empty text. Numbers go
            // through the Oracle formatting, so 7.5 compares as "7.5" and 1001 as "1001".
            std::string s = v.IsNull() ? "<null>"
                            : (v.type() == Variant::Type::Text ? v.AsString() : OracleNumberText(v.AsFloat()));
            out[cur->Columns()[i].name] = s;
        }
        // A join that multiplies rows, for example by the two items of invoice 7, fails here.
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        EXPECT_FALSE(cur->Next()) << "one row per invoice";
        return out;
    }

    std::unique_ptr<SqliteConnection> db;
};

TEST_F(InvoiceQueries, HeaderWithRuralPropertyAndNoCarrier) {
    const std::string header = StatementStarting(kHeader);
    ASSERT_FALSE(header.empty());
    auto r = Row(header, 7);
    // Stops on an empty map, since r[...] below would insert an empty string for each missing name
    // and report a long list of misleading differences.
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r["NOTA_ENTRADA"], "1001");
    EXPECT_EQ(r["DATA_EMISSAO"], "15/03/2023");   // day 45000
    // The stored 45001.5 loses its half day and is not rounded up to the 17th.
    EXPECT_EQ(r["DATA_ENTRADA"], "16/03/2023");
    // TO_CHAR(123, '00000000') keeps the sign position: " 00000123".
    EXPECT_EQ(r["RAZAO_SOCIAL_FORNECEDOR"], " 00000123 - FORNECEDOR X");
    EXPECT_EQ(r["CGC_FORNECEDOR"], "12345678000190");
    // The property takes the entity's place where it has a value.
    EXPECT_EQ(r["IE_FORNECEDOR"], "PR-999");
    EXPECT_EQ(r["ENDERECO_FORNECEDOR"], "SITIO BOA VISTA");
    // The property has no BAIRRO, so the entity's value shows even though the lines around it come
    // from the property.
    EXPECT_EQ(r["BAIRRO_FORNECEDOR"], "CENTRO");
    EXPECT_EQ(r["CEP_FORNECEDOR"], "02000-000");
    // Property → postal code → city, all outer joins.
    EXPECT_EQ(r["CIDADE_FORNECEDOR"], "CAMPINAS");
    // The entity's own state is SP; MG can only have come through the property's postal code.
    EXPECT_EQ(r["UF_FORNECEDOR"], "MG");
    EXPECT_EQ(r["RAZAO_SOCIAL_EMPRESA"], "EMPRESA UM");
    EXPECT_EQ(r["NOME_CATEGORIA"], "COMPRA DE INSUMOS PARA A PRODUCAO DE RAC");   // first 40 characters
    // Invoice 7 names no carrier and no row of the schema holds this text, so the statement itself
    // supplies it.
    EXPECT_EQ(r["RAZAO_SOCIAL_TRANSPORTADORA"], "O Mesmo");
    EXPECT_EQ(r["ENDERECO_TRANSPORTADORA"], " ");   // NULL || ' ' || NULL
    EXPECT_EQ(r["CGC_TRANSPORTADORA"], "<null>");
    EXPECT_EQ(r["QUANTIDADE_VOLUMES"], "7.5");      // 3 + 4.5
    EXPECT_EQ(r["PLACA_CAMINHAO"], "DVS");
    EXPECT_EQ(r["TIPO_FRETE"], "2");
    EXPECT_EQ(r["CODIGO_NATUREZA_OPERACAO"], "1.102");
    // The return nature is NULL for this invoice, so the description finds no match and the row
    // must survive without it.
    EXPECT_EQ(r["DESCRICAO_NATUREZA_OPERACAO"], "<null>");
    EXPECT_EQ(r["BASE_CALCULO_ICMS"], "100");
}

TEST_F(InvoiceQueries, HeaderWithoutPropertyAndOwnCarrier) {
    auto r = Row(StatementStarting(kHeader), 8);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r["IE_FORNECEDOR"], "RG-1");
    EXPECT_EQ(r["ENDERECO_FORNECEDOR"], "RUA A 10");
    EXPECT_EQ(r["CIDADE_FORNECEDOR"], "CIDADE E");
    EXPECT_EQ(r["UF_FORNECEDOR"], "SP");
    EXPECT_EQ(r["RAZAO_SOCIAL_TRANSPORTADORA"], "PROPRIO");
    EXPECT_EQ(r["ENDERECO_TRANSPORTADORA"], "AV B 200");
    // Invoice 8 has a plate of its own, XYZ9999, yet the carrier's plate takes precedence.
    EXPECT_EQ(r["PLACA_CAMINHAO"], "ABC1234");
    EXPECT_EQ(r["TIPO_FRETE"], "1");
    // The sum over no rows is NULL, not 0.
    EXPECT_EQ(r["QUANTIDADE_VOLUMES"], "<null>");   // no items
    EXPECT_EQ(r["DESCRICAO_NATUREZA_OPERACAO"], "DEVOLUCAO");
}

// No invoice 99 exists, so the outer joins and the sub-select must not produce a row of NULLs on
// their own.
TEST_F(InvoiceQueries, UnknownInvoiceGivesNoRow) { EXPECT_TRUE(Row(StatementStarting(kHeader), 99).empty()); }

TEST_F(InvoiceQueries, ItemsWithOptionalClassification) {
    const std::string items = StatementStarting(kItems);
    ASSERT_FALSE(items.empty());
    // The values are read by position, counted from 0, so the order of the statement's select list
    // matters: 5 is the item's text and 6 its NCM code.
    auto cur = db->Query(items, {{"SEQUENCIAL_NOTA_ENTRADA", Variant(7.0)}});
    std::vector<std::string> lines;
    while (cur->Next())
        lines.push_back(cur->Value(5).AsString() + "|" + (cur->Value(6).IsNull() ? "<null>" : cur->Value(6).AsString()));
    // Ordered by material name: ARRUELA (901, own detail text, no NCM), PARAFUSO (900).
    EXPECT_EQ(lines, (std::vector<std::string>{"DETALHE PROPRIO|<null>", "PARAFUSO|7318.15.00"}));
}

} // namespace
